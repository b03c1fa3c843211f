#pragma once

#include "TRunHost.h"

class TForm1;

// The main window's side of the run sequence: carries out on the window's
// controls, clock, sound player, tick and training dialog what a run asks
// for. Owned by the main window; GUI thread.
class MainRunHost : public TRunHost {
public:
    explicit MainRunHost(TForm1& form) : m_form(form) {}

    void SetInfoText(const QString& text) override;
    void SetRaceInfoText(const QString& text) override;
    void SetHelpText(const QString& text) override;
    void SetMenusEnabled(bool on) override;
    void SetPowerButtonEnabled(bool enabled) override;
    void ClockStart() override;
    void ClockStop() override;
    void ClockPause() override;
    void ClockContinue() override;
    void ClockRefresh() override;
    void ClockShow(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) override;
    void ClockReset() override;
    int32_t ClockShownMs() const override;
    void ClearStandings() override;
    void ShowStandings(const StandingsUpdate& update) override;
    void PlayCue(Cue cue) override;
    void RestartTick() override;
    bool ShowTrainingDialog(int32_t& minutes, int32_t& pauseSeconds) override;
    ActiveTable Active() const override;
    QDateTime Now() const override;
    void SetHeatCounterText(const QString& text) override;
    bool ShowLineUp(LineUp& lineUp) override;
    bool ShowStartLights(int32_t countdownSeconds) override;
    bool ShowSegmentDialog(std::array<int32_t, 8>& segments) override;
    void SetRunCorrections(CorrectionBook* book) override { m_corrections = book; }
    UnfinishedChoice AskUnfinishedRun(const QString& description) override;
    void ShowRunResult(bool stored) override;
    void ShowRecordText(const QString& text) override;

private:
    TForm1& m_form;
    CorrectionBook* m_corrections = nullptr;
};
