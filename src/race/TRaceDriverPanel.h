#pragma once

#include <QFrame>

#include "LaneDisplay.h"

class QLabel;

// The lane panel: shows one TRaceDriverA (bind it with
// TRaceDriverA::SetDisplay or the second constructor). Top to bottom: colour
// bar, driver, black laps box with the big lap figure and the track label,
// last lap, best lap. With AutoSize the height follows the width and every
// element and font scales with it; without, the panel is forced to 104 x 148.
// The children are named ColourBar, Driver, LapsBox, BigFigure, TrackLabel,
// LastLap and BestLap.
class TRaceDriverPanel : public QFrame, public LaneDisplay {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 94;
    static constexpr int DesignHeight = 148;

    explicit TRaceDriverPanel(QWidget* parent = nullptr);
    // Binds `lane` at once; the panel does not own it.
    explicit TRaceDriverPanel(TRaceDriverA* lane, QWidget* parent = nullptr);

    using LaneDisplay::Lane;

    // Lays the panel out for its current width (see the class comment).
    void Resize();

    void ShowText(Field field, const QString& text) override;
    void ShowColor(Field field, const QColor& color) override;
    void ShowLayout(bool viewTotal, bool autoSize) override;

    bool hasHeightForWidth() const override { return m_autoSize; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return QSize(DesignWidth, DesignHeight); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* label(Field field) const;
    void layOut(int width, int height);

    QFrame* m_colourBar;
    QLabel* m_driver;
    QFrame* m_lapsBox;
    QLabel* m_bigFigure;
    QLabel* m_trackLabel;
    QLabel* m_lastLap;
    QLabel* m_bestLap;
    bool m_viewTotal = false;
    bool m_autoSize = true;
};
