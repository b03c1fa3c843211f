/*
 * Asks the operator for each lane's segments as a two-digit masked field, beside the lane's label
 * and a colour swatch. Each show that the program itself starts resets every field to "00",
 * enables only the lanes taking part and puts the focus on the first of them. OK stores each
 * field's value in m_segments and accepts. Cancel, Escape and closing the window all reject the
 * run only after a yes/no question. An optional handler behind the hidden audit button is shown
 * only once SetAuditHandler gets a non-empty one.
 */
#include "TSegmentDlg.h"

#include "EditValues.h"
#include "MessageBoxes.h"
#include "TMAEditEx.h"
#include "TRaceDriverA.h"
#include "TSettings.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Fills both required positions of the "99" mask, so an untouched field can still be left without
// TMAEditEx refusing the focus change.
const QString NoSegments = QStringLiteral("00");
} // namespace

TSegmentDlg::TSegmentDlg(QWidget* parent) : TDialogBase(parent) {
    auto* grid = new QGridLayout;
    QFont digits(QStringLiteral("Arial"));
    digits.setPixelSize(13);
    digits.setBold(true);
    for (int i = 0; i < LaneCount; ++i) {
        TrackLabel[i] = new QLabel(this);
        C[i] = new QFrame(this);
        C[i]->setFrameStyle(QFrame::Panel | QFrame::Raised);
        C[i]->setFixedSize(18, 18);
        C[i]->setAutoFillBackground(true);
        S[i] = new TMAEditEx(this);
        // Both digits are required: a field holding only one cannot be left for another field of
        // this dialog.
        S[i]->SetEditMask(QStringLiteral("99"));
        // The focus does not jump on after two digits; Enter or cursor down (AutoDown) moves it
        // on.
        S[i]->SetAutoTab(false);
        S[i]->setFont(digits);
        S[i]->setAutoFillBackground(true);
        S[i]->setText(NoSegments);
        // Wide enough for four zeros plus a margin, though the field holds two digits.
        S[i]->setMaximumWidth(S[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        TrackLabel[i]->setBuddy(S[i]);
        grid->addWidget(TrackLabel[i], i, 0);
        grid->addWidget(C[i], i, 1);
        grid->addWidget(S[i], i, 2);
    }
    grid->setColumnStretch(3, 1);

    AuditBtn = new QPushButton(this);
    // Stays hidden until SetAuditHandler gets a non-empty handler.
    AuditBtn->setVisible(false);
    OKBtn = new QPushButton(this);
    OKBtn->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    CancelBtn = new QPushButton(this);
    CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    // Enter moves from field to field; it never presses a button by itself.
    for (QPushButton* b : {AuditBtn, OKBtn, CancelBtn}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AuditBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The fields lane after lane, then OK: Enter on the last field lands on OK.
    for (int i = 1; i < LaneCount; ++i)
        setTabOrder(S[i - 1], S[i]);
    setTabOrder(S[LaneCount - 1], OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    // The audit button comes last, after Cancel, so Tab reaches it only past both buttons.
    setTabOrder(CancelBtn, AuditBtn);

    connect(AuditBtn, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw std::bad_function_call, hence the check.
        if (m_audit)
            m_audit();
    });
    connect(OKBtn, &QPushButton::clicked, this, &TSegmentDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TSegmentDlg::CancelBtnClick);

    RetranslateUi();
}

void TSegmentDlg::RetranslateUi() {
    setWindowTitle(tr("Segmente"));
    for (int i = 0; i < LaneCount; ++i)
        TrackLabel[i]->setText(tr("Bahn%1:").arg(i + 1));
    OKBtn->setText(tr("OK"));
    CancelBtn->setText(tr("Lauf Ungültig"));
    AuditBtn->setText(tr("&Runden prüfen"));
}

void TSegmentDlg::SetAuditHandler(std::function<void()> audit) {
    m_audit = std::move(audit);
    // An empty handler hides the button again.
    AuditBtn->setVisible(bool(m_audit));
}

bool TSegmentDlg::laneTakesPart(int lane) const {
    // ActiveTracks is clamped to 1..LaneCount, so a stored 0 still leaves lane 0 in use; without
    // settings every lane counts.
    const int inUse = m_settings ? std::clamp(int(m_settings->ActiveTracks), 1, LaneCount)
                                 : LaneCount;
    // A lane takes part only if its index is below that count and it has a driver whose Aktiv() is
    // true.
    const TRaceDriverA* driver = m_lanes[size_t(lane)];
    return lane < inUse && driver && driver->Aktiv();
}

void TSegmentDlg::showEvent(QShowEvent* event) {
    // Shows from the window system, such as restoring a minimised window, are spontaneous and keep
    // what was typed.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TSegmentDlg::FormShow() {
    TMAEditEx* first = nullptr;
    for (int i = 0; i < LaneCount; ++i) {
        // Every shown field starts from "00", also on lanes left disabled.
        S[i]->setText(NoSegments);
        const bool active = laneTakesPart(i);
        S[i]->setEnabled(active);
        QPalette field = S[i]->palette();
        field.setColor(QPalette::Base, active ? QColor(Qt::white) : QColor(Qt::lightGray));
        S[i]->setPalette(field);
        QPalette swatch = C[i]->palette();
        // Lanes not taking part, or any lane without settings, get the button colour instead of
        // the track colour.
        swatch.setColor(QPalette::Window,
                        active && m_settings
                            ? TSettings::FromWinColor(m_settings->TrackColor[size_t(i)])
                            : palette().color(QPalette::Button));
        C[i]->setPalette(swatch);
        if (active && !first)
            first = S[i];
    }
    // When no lane takes part, no field gets the focus.
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

void TSegmentDlg::OKBtnClick() {
    for (int i = 0; i < LaneCount; ++i)
        m_segments[size_t(i)] = S[i]->isEnabled() ? IntegerValueOfText(S[i]->text()) : 0;
    accept();
}

bool TSegmentDlg::askDiscard() {
    return AskYesNo(tr("Lauf wirklich ungültig?"));
}

void TSegmentDlg::CancelBtnClick() {
    // On "no" the dialog stays open with its values.
    if (askDiscard())
        reject();
}

void TSegmentDlg::keyPressEvent(QKeyEvent* event) {
    // Plain Escape goes through the same question instead of rejecting straight away.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelBtnClick();
        return;
    }
    // The buttons are no default buttons (Enter in a field only moves on), so
    // Enter on the button that has the focus presses it: the operator types
    // the segments and presses Enter once more on OK, hands on the keyboard.
    if (EnterPressesFocusedButton(event))
        return;
    TDialogBase::keyPressEvent(event);
}

void TSegmentDlg::closeEvent(QCloseEvent* event) {
    // On "no" the close event is ignored and the window stays open.
    if (askDiscard())
        TDialogBase::closeEvent(event); // closes with Cancel
    else
        event->ignore();
}
