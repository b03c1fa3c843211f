/*
 * Sets up a training run: a run time in minutes, a pause in seconds and, for each of up to eight
 * lanes, a driver name and an active tick. Every showing started by the program calls FormShow,
 * which opens the lanes in use from the m_activeTracks callback, clamped to 1 to 8, and gives
 * empty lanes a default name. OKBtnClick checks both times, then writes the trimmed name and
 * active flag into each lane object and requires at least one tick. It then resets the race
 * display through its callback and keeps both times in members before accepting.
 */
#include "TDlgTraining.h"

#include "DialogIcons.h"
#include "EditValues.h"
#include "LaneRows.h"
#include "MessageBoxes.h"
#include "TMAEditEx.h"
#include "TRaceDriverA.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Numeric field starting at "0", wide enough for eight zeros plus 12 pixels.
TMAEditEx* numberField(QWidget* parent) {
    auto* field = new TMAEditEx(parent);
    field->SetEditType(etNumeric);
    field->SetAutoTab(false);
    field->SetAutoUp(false);
    field->setText(QStringLiteral("0"));
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
    return field;
}
} // namespace

TDlgTraining::TDlgTraining(QWidget* parent) : TDialogBase(parent) {
    Typ = new QLabel(this);
    Zeit = numberField(this);
    Label10 = new QLabel(this);
    Label12 = new QLabel(this);
    Pause = numberField(this);
    Label13 = new QLabel(this);
    Typ->setBuddy(Zeit);
    Label12->setBuddy(Pause);

    auto* times = new QGridLayout;
    times->addWidget(Typ, 0, 0);
    times->addWidget(Zeit, 0, 1);
    times->addWidget(Label10, 0, 2);
    times->addWidget(Label12, 1, 0);
    times->addWidget(Pause, 1, 1);
    times->addWidget(Label13, 1, 2);
    times->setColumnStretch(2, 1);

    GroupBox1 = new QGroupBox(this);
    BuildLaneRows(GroupBox1, Label9, Label11, TrackLabel, Edit, Aktiv);

    ClearEdit = new QToolButton(this);
    ClearEdit->setIcon(ClearFieldsIcon());
    ClearEdit->setAutoRaise(true);
    OKBtn = new QPushButton(this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ClearEdit);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(times);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);


    // Tab order: the two times, then lane by lane name and tick, then buttons.
    setTabOrder(Zeit, Pause);
    QWidget* previous = Pause;
    for (int i = 0; i < LaneCount; ++i) {
        setTabOrder(previous, Edit[i]);
        setTabOrder(Edit[i], Aktiv[i]);
        previous = Aktiv[i];
    }
    setTabOrder(previous, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    // The clear button comes last in the tab chain, after Cancel.
    setTabOrder(CancelBtn, ClearEdit);

    connect(ClearEdit, &QToolButton::clicked, this, &TDlgTraining::ClearEditClick);
    connect(OKBtn, &QPushButton::clicked, this, &TDlgTraining::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    RetranslateUi();
}

void TDlgTraining::RetranslateUi() {
    setWindowTitle(tr("Training"));
    Typ->setText(tr("Laufzeit:"));
    Label10->setText(tr("min. (0 = Ohne Limit)"));
    Label12->setText(tr("Pause:"));
    Label13->setText(tr("sec. (0 = Kein Neustart)"));
    GroupBox1->setTitle(tr("Fahrer"));
    Label9->setText(tr("Name"));
    Label11->setText(tr("Aktiv"));
    for (int i = 0; i < LaneCount; ++i)
        TrackLabel[i]->setText(tr("Bahn%1:").arg(i + 1));
    ClearEdit->setToolTip(tr("Eingabefelder löschen"));
    OKBtn->setText(tr("OK"));
    CancelBtn->setText(tr("Abbrechen"));
}

int TDlgTraining::lanesInUse() const {
    // No callback means all eight lanes. A callback giving 0 yields 1 and one giving 12 yields 8.
    const int n = m_activeTracks ? m_activeTracks() : LaneCount;
    return std::clamp(n, 1, LaneCount);
}

void TDlgTraining::showEvent(QShowEvent* event) {
    // Only shows started by the program reload the lanes, so a window restore keeps what was
    // typed.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TDlgTraining::FormShow() {
    const int inUse = lanesInUse();
    for (int i = 0; i < LaneCount; ++i) {
        const bool used = i < inUse;
        ShowLaneInUse(Edit[i], Aktiv[i], used, palette().color(QPalette::Window));
        if (used) {
            Edit[i]->setReadOnly(false);
            // A lane that already has a name keeps it and its tick.
            if (Edit[i]->text().isEmpty()) {
                // The default name is the group title plus the lane number, "Fahrer3" for the
                // third lane with the German texts.
                Edit[i]->setText(GroupBox1->title() + QString::number(i + 1));
                Aktiv[i]->setChecked(true);
            }
        } else {
            // Lanes beyond the count in use are emptied and unticked at every showing.
            Edit[i]->clear();
            Aktiv[i]->setChecked(false);
        }
    }
    Zeit->setFocus(Qt::OtherFocusReason);
}

void TDlgTraining::ClearEditClick() {
    // Clears all eight lanes, including those not in use; the next showing fills default names
    // into the lanes in use again.
    for (int i = 0; i < LaneCount; ++i) {
        Edit[i]->clear();
        Aktiv[i]->setChecked(false);
    }
}

void TDlgTraining::refuse(TMAEditEx* field, const QString& message) {
    QApplication::beep();
    ShowNotice(message);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void TDlgTraining::OKBtnClick() {
    // The times first: a refused entry leaves the lanes as they were.
    const int32_t minutes = IntegerValueOfText(Zeit->text());
    const int32_t pause = IntegerValueOfText(Pause->text());
    // The upper limits are MaxTrainingMinutes and MaxTrainingPauseSeconds; 0 is allowed for both.
    if (minutes < 0 || minutes > MaxTrainingMinutes) {
        refuse(Zeit,
               tr("Die Laufzeit muss zwischen 0 und %1 Minuten liegen.").arg(MaxTrainingMinutes));
        return;
    }
    if (pause < 0 || pause > MaxTrainingPauseSeconds) {
        refuse(
            Pause,
            tr("Die Pause muss zwischen 0 und %1 Sekunden liegen.").arg(MaxTrainingPauseSeconds));
        return;
    }

    const int inUse = lanesInUse();
    // The trimmed names are written back into the fields, so the operator sees what was stored.
    for (int i = 0; i < inUse; ++i)
        Edit[i]->setText(Edit[i]->text().trimmed());

    int ticked = 0;
    for (int i = 0; i < inUse; ++i) {
        const bool active = Aktiv[i]->isChecked();
        if (active)
            ++ticked;
        // Lanes without an object are skipped. An unticked lane gets an empty name and is set
        // inactive.
        if (TRaceDriverA* lane = m_lanes[i]) {
            lane->SetDriverName(active ? Edit[i]->text() : QString());
            lane->SetAktiv(active);
        }
    }
    // The lanes have already been written at this point. With no tick they stay cleared and
    // inactive while the dialog stays open with the focus on the first tick.
    if (ticked == 0) {
        QApplication::beep();
        Aktiv[0]->setFocus(Qt::OtherFocusReason);
        return;
    }

    // Called with true before the times are kept, and only when set.
    if (m_resetRaceDisplay)
        m_resetRaceDisplay(true);
    m_trainingMinutes = minutes;
    m_trainingPauseSeconds = pause;
    accept();
}
