#pragma once

#include <QColor>
#include <QString>

class TRaceDriverA;

// What a lane's display is told. The lane object decides every text; a
// display only puts it where it belongs. A lane and its display know each
// other while bound (TRaceDriverA::SetDisplay); whichever goes first unbinds,
// so neither is ever left pointing at the other.
class LaneDisplay {
public:
    enum class Field { ColourBar, Driver, BigFigure, TrackLabel, LastLap, BestLap };

    LaneDisplay() = default;
    LaneDisplay(const LaneDisplay&) = delete;
    LaneDisplay& operator=(const LaneDisplay&) = delete;
    virtual ~LaneDisplay();

    // The text of a field (ColourBar has none and is never given one).
    virtual void ShowText(Field field, const QString& text) = 0;
    // The text colour of a field; for ColourBar its background.
    virtual void ShowColor(Field field, const QColor& color) = 0;
    // The sizing rules changed: the track label's font depends on viewTotal,
    // the height follows the width only with autoSize.
    virtual void ShowLayout(bool viewTotal, bool autoSize) = 0;

protected:
    // The lane this display is bound to, or null.
    TRaceDriverA* Lane() const { return m_lane; }

private:
    friend class TRaceDriverA;
    TRaceDriverA* m_lane = nullptr;
};
