#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// Proportional scaling of a window's controls: every registered control has
// a design geometry (relative to its parent, in pixels of the design client
// area) and, optionally, a design font size; whenever the client widget is
// resized they are moved, sized and their fonts scaled to match. Controls
// that lay out their own inside (lane panels, the race clock) are registered
// without a font. AfterResize is raised after every scaling.
class TElasticForm : public QObject {
    Q_OBJECT
public:
    TElasticForm(QWidget* client, QSize designClient, QObject* parent = nullptr);

    // Registers a control with its design rectangle; with `scaleFont` its
    // current font pixel size is the design size of its font.
    void Add(QWidget* control, const QRect& design, bool scaleFont = true);
    // Changes the design font size of a registered control.
    void SetDesignFontSize(QWidget* control, int pixelSize);

    // Scales everything to the client's current size and raises AfterResize.
    void Rescale();

    double ScaleX() const { return m_sx; }
    double ScaleY() const { return m_sy; }
    // Fonts follow the smaller of the two scales so texts never outgrow
    // their boxes on a wide screen.
    double FontScale() const { return qMin(m_sx, m_sy); }
    // A design font size at the current scale (at least 1 pixel).
    int FontPixels(int designPixels) const;
    QSize DesignClient() const { return m_design; }

signals:
    void AfterResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect design;
        int fontPixels = 0; // 0: font not scaled
    };
    QWidget* m_client;
    QSize m_design;
    QHash<QWidget*, Entry> m_entries;
    QList<QWidget*> m_order;
    double m_sx = 1.0;
    double m_sy = 1.0;
};
