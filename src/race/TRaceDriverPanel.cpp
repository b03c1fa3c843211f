/*
 * Builds a lane panel out of nested frames and labels and lets a lane drive it through the
 * LaneDisplay overrides: ShowText and ShowColor route each field to its own child widget, and
 * ShowLayout changes the track-label font and the AutoSize mode. Resize runs from every
 * resizeEvent and on a layout change. It lets FollowWidth pick the size, then places every child
 * with layOut. Measures scale with the height and fonts with the width, so the children always
 * match the panel's current size.
 */
#include "TRaceDriverPanel.h"

#include "PanelStyle.h"
#include "TRaceDriverA.h"
#include "TimeTexts.h"

#include <QLabel>

namespace {
// Background of the whole panel, behind the driver and lap-time labels.
const QColor Silver(192, 192, 192);

// Width over height of the design size 94 x 148.
constexpr double AspectRatio = 0.6351351;
// Without AutoSize the panel keeps this size.
constexpr int FixedWidth = 104;
// Equals DesignHeight. Only the width differs: 104 here against the design width of 94.
constexpr int FixedHeight = 148;
// Fonts scale with a 104-wide panel, the size the fonts were chosen for.
constexpr int FontReferenceWidth = 104;

// Plain text, so a driver name containing markup characters is shown literally and never parsed as
// rich text.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setTextFormat(Qt::PlainText);
    SetPaletteColour(l, QPalette::WindowText, colour);
    return l;
}
} // namespace

TRaceDriverPanel::TRaceDriverPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    SetPaletteColour(this, QPalette::Window, Silver);

    m_colourBar = new QFrame(this);
    m_colourBar->setObjectName(QStringLiteral("ColourBar"));
    m_colourBar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_colourBar->setLineWidth(1);
    m_colourBar->setAutoFillBackground(true);
    SetPaletteColour(m_colourBar, QPalette::Window, Qt::yellow);

    m_driver = makeLabel(this, "Driver", QString(), Qt::black);

    m_lapsBox = new QFrame(this);
    m_lapsBox->setObjectName(QStringLiteral("LapsBox"));
    m_lapsBox->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    m_lapsBox->setAutoFillBackground(true);
    SetPaletteColour(m_lapsBox, QPalette::Window, Qt::black);

    // The laps box is this label's parent, so its geometry in layOut is relative to that box, not
    // to the panel.
    m_bigFigure = makeLabel(m_lapsBox, "BigFigure", TRaceDriverA::LapFigure(0), QColor(0, 255, 0));
    m_trackLabel = makeLabel(m_lapsBox, "TrackLabel", QStringLiteral("Bahn 1"), Qt::yellow);
    m_lastLap = makeLabel(this, "LastLap", LapTimeText(0), Qt::black);
    m_bestLap = makeLabel(this, "BestLap", LapTimeText(0), QColor(128, 0, 0));

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // At the design size the fonts come out slightly below their nominal points, e.g. font(24)
    // gives 24*94/104 = 21.
    layOut(DesignWidth, DesignHeight);
    resize(DesignWidth, DesignHeight);
}

// Delegates so that every child exists before SetDisplay pushes the lane's shown texts and colours
// into them. A null lane leaves the panel unbound.
TRaceDriverPanel::TRaceDriverPanel(TRaceDriverA* lane, QWidget* parent) : TRaceDriverPanel(parent) {
    if (lane)
        lane->SetDisplay(this);
}

int TRaceDriverPanel::heightForWidth(int width) const {
    return HeightForWidth(width, AspectRatio);
}

void TRaceDriverPanel::Resize() {
    const QSize s = FollowWidth(this, m_autoSize, QSize(FixedWidth, FixedHeight), AspectRatio);
    if (s.isValid())
        layOut(s.width(), s.height());
}

void TRaceDriverPanel::layOut(int w, int h) {
    // Every measure scales with the height, every font with the width, each
    // product truncated (integer division does that exactly).
    auto fy = [h](int design) { return design * h / DesignHeight; };
    // Example at width 52 and height 74: fy(9) = 4 (4.5 truncated) and font(24) = 12.
    auto font = [w](int points) { return PanelFont(points * w / FontReferenceWidth); };

    const int b = frameWidth();
    const int inner = w - 2 * b;
    int top = b;
    m_colourBar->setGeometry(b, top, inner, fy(9));
    top += fy(9);
    m_driver->setGeometry(b, top, inner, fy(22));
    m_driver->setFont(font(11));
    top += fy(22);
    // The box starts below the bar and the driver label and is 62 design units tall. At design
    // height it spans 31 to 93, leaving a gap before the last lap at 98.
    m_lapsBox->setGeometry(b, top, inner, fy(62));

    m_bigFigure->setGeometry(0, fy(4), inner, fy(35));
    m_bigFigure->setFont(font(24));
    m_trackLabel->setGeometry(0, fy(40), inner, fy(22));
    m_trackLabel->setFont(font(m_viewTotal ? 10 : 14));
    // The last and best lap labels span the full width from x = 0, not the frame-inset width used
    // above.
    m_lastLap->setGeometry(0, fy(98), w, fy(22));
    m_lastLap->setFont(font(18));
    m_bestLap->setGeometry(0, fy(121), w, fy(22));
    m_bestLap->setFont(font(18));
}

void TRaceDriverPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Resize();
}

// Returns null for ColourBar, which is a plain frame and not a label, so ShowText ignores that
// field.
QLabel* TRaceDriverPanel::label(Field field) const {
    switch (field) {
    case Field::Driver:
        return m_driver;
    case Field::BigFigure:
        return m_bigFigure;
    case Field::TrackLabel:
        return m_trackLabel;
    case Field::LastLap:
        return m_lastLap;
    case Field::BestLap:
        return m_bestLap;
    case Field::ColourBar:
        break;
    }
    return nullptr;
}

void TRaceDriverPanel::ShowText(Field field, const QString& text) {
    if (QLabel* l = label(field))
        l->setText(text);
}

void TRaceDriverPanel::ShowColor(Field field, const QColor& color) {
    // The bar shows its colour as the Window background, while the labels take it as the
    // WindowText colour.
    if (field == Field::ColourBar)
        SetPaletteColour(m_colourBar, QPalette::Window, color);
    else if (QLabel* l = label(field))
        SetPaletteColour(l, QPalette::WindowText, color);
}

void TRaceDriverPanel::ShowLayout(bool viewTotal, bool autoSize) {
    // Repeated calls with unchanged flags skip the relayout. The flags also feed hasHeightForWidth
    // and the track-label font size.
    if (viewTotal == m_viewTotal && autoSize == m_autoSize)
        return;
    m_viewTotal = viewTotal;
    m_autoSize = autoSize;
    Resize();
}
