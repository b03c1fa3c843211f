/*
 * Carries out the run sequence's requests on the main window, mostly as one-line forwards to its
 * labels, clock, sound player and dialogs. ShowLineUp and ShowSegmentDialog write what the
 * operator accepted into the window as well as into the caller's values. ShowRunResult pins the
 * table a result belongs to. ShowSegmentDialog reads the correction book last given by
 * SetRunCorrections. A dialog that is not accepted leaves every output untouched and returns
 * false.
 */
#include "MainRunHost.h"

#include "MainAmpelHost.h"
#include "TAmpel.h"
#include "TDlgTraining.h"
#include "TDlgZeit.h"
#include "TForm1.h"
#include "TRaceTime.h"
#include "CorrectionBook.h"
#include "TSegmentDlg.h"
#include "TSoundPlayer.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

void MainRunHost::SetInfoText(const QString& text) {
    m_form.Info->setText(text);
}

void MainRunHost::SetRaceInfoText(const QString& text) {
    m_form.RaceInfo->setText(text);
}

void MainRunHost::SetHelpText(const QString& text) {
    m_form.HilfePanel->setText(text);
}

void MainRunHost::SetMenusEnabled(bool on) {
    m_form.SetMenusEnabled(on);
}

void MainRunHost::SetPowerButtonEnabled(bool enabled) {
    m_form.Power->setEnabled(enabled);
}

void MainRunHost::ClockStart() {
    m_form.RaceTime->Start();
}

void MainRunHost::ClockStop() {
    m_form.RaceTime->Stop();
}

void MainRunHost::ClockPause() {
    m_form.RaceTime->Pause();
}

void MainRunHost::ClockContinue() {
    m_form.RaceTime->Continue();
}

void MainRunHost::ClockRefresh() {
    m_form.RaceTime->Set();
}

void MainRunHost::ClockShow(int32_t hours, int32_t minutes, int32_t seconds,
                            int32_t milliseconds) {
    m_form.RaceTime->SetTime(hours, minutes, seconds, milliseconds);
}

void MainRunHost::ClockReset() {
    m_form.RaceTime->Reset();
}

int32_t MainRunHost::ClockShownMs() const {
    const TRaceTime& t = *m_form.RaceTime;
    // The clock keeps hundredths in HND, hence the factor of 10: 0:01:02.35 gives 60000 + 2000 +
    // 350 = 62350 ms.
    return t.STD * 3600000 + t.MIN * 60000 + t.SEC * 1000 + t.HND * 10;
}

void MainRunHost::ClearStandings() {
    m_form.ClearStandings();
}

void MainRunHost::ShowStandings(const StandingsUpdate& update) {
    m_form.ShowStandings(update);
}

void MainRunHost::PlayCue(Cue cue) {
    switch (cue) {
    case Cue::Training:
        m_form.MediaPlayer1->PlayCue(TSoundPlayer::Cue::Training);
        break;
    case Cue::LeaderChange:
        // The standings have checked its switch already.
        m_form.MediaPlayer1->PlaySound(TSoundPlayer::CueFile(TSoundPlayer::Cue::LeaderChange));
        break;
    case Cue::LastTenSeconds:
        m_form.MediaPlayer1->PlayCue(TSoundPlayer::Cue::LastTenSeconds);
        break;
    }
}

void MainRunHost::RestartTick() {
    m_form.RestartTick();
}

bool MainRunHost::ShowTrainingDialog(int32_t& minutes, int32_t& pauseSeconds) {
    if (m_form.DlgTraining->exec() != QDialog::Accepted)
        return false;
    minutes = m_form.DlgTraining->TrainingMinutes();
    pauseSeconds = m_form.DlgTraining->TrainingPauseSeconds();
    return true;
}

// Filled from the window's active table at the time of the call; later changes to the window do
// not reach the returned value.
TRunHost::ActiveTable MainRunHost::Active() const {
    ActiveTable t;
    t.TourID = m_form.ActiveTourID;
    t.TabID = m_form.ActiveTabID;
    t.RaceTime = m_form.ActiveRaceTime;
    t.RaceInfo = m_form.ActiveRaceInfo;
    return t;
}

QDateTime MainRunHost::Now() const {
    return m_form.Now();
}

void MainRunHost::SetHeatCounterText(const QString& text) {
    m_form.BW_Info->setText(text);
}

bool MainRunHost::ShowLineUp(LineUp& lineUp) {
    TDlgZeit& dialog = *m_form.DlgZeit;
    // The dialog is filled from the active table each time it opens, so it never shows a former
    // table's names or time.
    dialog.SetActiveTable(m_form.ActiveTourID, m_form.ActiveTabID);
    dialog.Turnier->setText(m_form.ActiveTourName);
    dialog.Rennen->setText(QStringLiteral("    ") + m_form.ActiveTabName);
    dialog.Zeit->setText(m_form.ActiveRaceTime);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const StartLineUp::Duration duration = dialog.RunDuration();
    // The accepted duration is kept on the window as HeatHours, HeatMinutes and HeatSeconds, and
    // is also returned in lineUp.
    m_form.HeatHours = lineUp.Hours = duration.Hours;
    m_form.HeatMinutes = lineUp.Minutes = duration.Minutes;
    m_form.HeatSeconds = lineUp.Seconds = duration.Seconds;
    lineUp.RestartCountdown = dialog.RestartCountdown();
    return true;
}

bool MainRunHost::ShowStartLights(int32_t countdownSeconds) {
    TAmpel* bar = m_form.StartLights->Ampel();
    // Set before exec so that the bar opens with this run's countdown.
    bar->CountdownSeconds = countdownSeconds;
    return bar->exec() == QDialog::Accepted;
}

bool MainRunHost::ShowSegmentDialog(std::array<int32_t, 8>& segments) {
    CorrectionBook* book = m_corrections;
    // The audit button only gets a handler when a book is set and holds passes; the handler
    // captures the book pointer.
    if (book && !book->Passes().empty())
        m_form.SegmentDlg->SetAuditHandler([this, book] { m_form.ShowLapAudit(*book); });
    else
        m_form.SegmentDlg->SetAuditHandler({});
    const int answer = m_form.SegmentDlg->exec();
    // Cleared after the dialog closes, so the dialog keeps no handler pointing at the book once
    // this run has moved on.
    m_form.SegmentDlg->SetAuditHandler({});
    if (answer != QDialog::Accepted)
        return false;
    segments = m_form.SegmentDlg->LaneSegments();
    // Copied into the window's LaneSegments as well as into the caller's array.
    m_form.LaneSegments = segments;
    return true;
}

TRunHost::UnfinishedChoice MainRunHost::AskUnfinishedRun(const QString& description) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kartello"),
                    TForm1::tr("Dieser Start wurde nicht beendet:") + QLatin1Char('\n') +
                        description + QLatin1Char('\n') +
                        TForm1::tr("Mit dem nächsten Lauf fortsetzen (gleiche Aufstellung, die "
                                   "gespeicherten Läufe zählen) oder ganz verwerfen? Bis dahin "
                                   "beginnt auf diesem Rennen kein anderer Start."),
                    QMessageBox::NoButton, &m_form);
    QPushButton* resume = box.addButton(TForm1::tr("Fortsetzen"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(TForm1::tr("Verwerfen"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(TForm1::tr("Später"), QMessageBox::RejectRole);
    box.setDefaultButton(resume);
    // Escape counts as Später, and so does closing the box; any click other than Fortsetzen or
    // Verwerfen gives Later.
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == resume)
        return UnfinishedChoice::Continue;
    if (box.clickedButton() == discard)
        return UnfinishedChoice::Discard;
    return UnfinishedChoice::Later;
}

void MainRunHost::ShowRunResult(bool stored) {
    // The run just recorded raced for the active table: its result keeps
    // that table when another one is made active later.
    m_form.ResultTourID = m_form.ActiveTourID;
    m_form.ResultTabID = m_form.ActiveTabID;
    m_form.ShowRunResult(stored);
}

void MainRunHost::ShowRecordText(const QString& text) {
    m_form.RecordPanel->setText(text);
}
