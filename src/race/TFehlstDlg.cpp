/*
 * Builds a fixed-size, frameless false-start dialog: a title, eight lane captions over eight
 * coloured indicator panels, and a restart and a cancel button wired to accept and reject. Execute
 * stores the false-start bitmask, the number of lanes in use and the per-lane active flags, then
 * runs the dialog modally. showEvent recolours the panels from those stored inputs through
 * FormShow before the dialog appears, so the inputs must be set before it is shown. All texts come
 * from retranslate, which runs at construction and again on each language change.
 */
#include "TFehlstDlg.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {
// Lane i's panel starts at IndicatorLeft + i * IndicatorStep, so lane 7 sits at 20 + 7 * 56 = 412
// and, being 53 wide, ends at 465, inside the bevel's right edge at 8 + 469 = 477.
constexpr int IndicatorLeft = 20;
constexpr int IndicatorStep = 56;
constexpr int IndicatorTop = 80;

// Without auto-fill the widget does not paint its Window colour, so the palette change alone would
// not show; IndicatorShown later reads back the same palette entry.
void fillBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
} // namespace

TFehlstDlg::TFehlstDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FehlstDlg"));
    setFixedSize(484, 163);
    fillBackground(this, QColor(128, 128, 0)); // olive

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 469, 105);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(29);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(16, 14, 453, 38);

    for (int lane = 0; lane < LaneCount; ++lane) {
        const int left = IndicatorLeft + lane * IndicatorStep;
        QLabel* label = new QLabel(this);
        // The title already holds Label1, so the lane captions are Label2 to Label9, while the
        // panels are Panel1 to Panel8.
        label->setObjectName(QStringLiteral("Label%1").arg(lane + 2));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // The caption is 4 pixels wider than its panel and starts 2 pixels left of it, so the text
        // centres over the panel and ends 2 pixels above it.
        label->setGeometry(left - 2, IndicatorTop - 20, 57, 18);
        LaneLabels[lane] = label;

        QFrame* panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(lane + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setGeometry(left, IndicatorTop, 53, 21);
        // Panels start gray; FormShow gives them their real colours on every showing.
        fillBackground(panel, Gray());
        Panels[lane] = panel;
    }

    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(150, 124, 88, 30);
    // As the default button, OKBtn is what ENTER presses, so ENTER restarts the sequence.
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(246, 124, 88, 30);
    // ENTER restarts even when the focus is on this button; ESC cancels.
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    retranslate();
}

bool TFehlstDlg::Execute(uint8_t falseStartLanes, int lanesInUse,
                         const std::array<bool, LaneCount>& laneAktiv) {
    FalseStartLanes = falseStartLanes;
    LanesInUse = lanesInUse;
    LaneAktiv = laneAktiv;
    // The result is true only when OKBtn accepted; Cancel and ESC both end in reject and give
    // false.
    return exec() == QDialog::Accepted;
}

// Example: falseStartLanes 0b00000101 with 4 lanes in use, all active, gives red for lanes 0 and
// 2, silver for lanes 1 and 3, and gray for lanes 4 to 7; an inactive or out-of-range lane is gray
// whatever its bit.
QColor TFehlstDlg::IndicatorColour(int lane, uint8_t falseStartLanes, int lanesInUse, bool aktiv) {
    if (lane < 0 || lane >= LaneCount || lane >= lanesInUse || !aktiv)
        return Gray();
    return (falseStartLanes >> lane) & 1 ? Red() : Silver();
}

void TFehlstDlg::FormShow() {
    for (int lane = 0; lane < LaneCount; ++lane)
        fillBackground(Panels[lane],
                       IndicatorColour(lane, FalseStartLanes, LanesInUse, LaneAktiv[lane]));
}

QColor TFehlstDlg::IndicatorShown(int lane) const {
    // std::array::at throws for a lane outside 0 to 7.
    return Panels.at(lane)->palette().color(QPalette::Window);
}

void TFehlstDlg::showEvent(QShowEvent* event) {
    // Colours are set before the base show, so the dialog never appears with the previous run's
    // indicators; focus goes to OKBtn each time.
    FormShow();
    OKBtn->setFocus();
    QDialog::showEvent(event);
}

void TFehlstDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TFehlstDlg::retranslate() {
    setWindowTitle(tr("Fehlstart"));
    Label1->setText(tr("Fehlstart"));
    for (int lane = 0; lane < LaneCount; ++lane)
        LaneLabels[lane]->setText(tr("Bahn %1").arg(lane + 1));
    OKBtn->setText(tr("Neustart"));
    CancelBtn->setText(tr("Abbrechen"));
}
