#pragma once

#include "LiveRace.h"
#include "TRunHost.h"

#include <array>
#include <cstdint>

class TDatabase;
class THresTimer;
class TRaceDriverA;
class TRunSequence;

// Feeds the live model from what the run shows: it stands between the run
// sequence and the window's host, passes every call on unchanged, and after
// each one that changes the race display reads the run's state, the lanes
// and the clock into the model. So the model changes exactly when the lane
// panels and the position list do, on the GUI thread, and the run sequence
// knows nothing of it. The start lights' lit pairs and false starts come
// from the start-light host (StartLights, FalseStart); the race table's
// standings from the database after each run.
//
// Owned by the main window with the run; GUI thread.
class LiveRunHost : public TRunHost {
public:
    LiveRunHost(TRunHost& inner, LiveRace& model, THresTimer& timer,
                const std::array<TRaceDriverA*, 8>& lanes);

    // The run whose state is read (set once it exists) and where the race
    // table's standings are read from (null: none).
    void SetRun(const TRunSequence* run) { m_run = run; }
    void SetDatabase(const TDatabase* db) { m_db = db; }

    // The start lights: red pairs lit (0 to 5); a false start of the lanes
    // in `mask` (bit i = lane i + 1).
    void StartLights(int litPairs);
    void FalseStart(uint8_t mask);
    // Reads the race table's standings again (after a change outside a run).
    void RefreshTable();
    // Reads the lanes and the state again (at start-up, after the settings
    // changed the lanes).
    void Refresh() { refresh(true); }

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
    void SetRunCorrections(CorrectionBook* book) override { m_inner.SetRunCorrections(book); }
    UnfinishedChoice AskUnfinishedRun(const QString& description) override;
    void ShowRunResult(bool stored) override;
    void ShowRecordText(const QString& text) override;

private:
    // The mode, heat and clock; with `lanes` the lanes too.
    void refresh(bool lanes);
    void readOrder();

    TRunHost& m_inner;
    LiveRace& m_model;
    THresTimer& m_timer;
    std::array<TRaceDriverA*, 8> m_lanes;
    const TRunSequence* m_run = nullptr;
    const TDatabase* m_db = nullptr;
    QString m_title;
    bool m_inRun = false;      // between the line-up and the end of a run
    bool m_lightsShowing = false;
    bool m_segmentsShowing = false;
    int m_lit = 0;
    int m_heat = 0;
    int m_heats = 0;
    int32_t m_bestOverall = 0; // the fastest lap of the heat or training run so far
};
