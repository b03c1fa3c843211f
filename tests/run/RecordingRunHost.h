#pragma once

#include "Standings.h"
#include "THresTimer.h"
#include "TRunHost.h"

#include <QStringList>
#include <functional>

// Stands in for the main window: operates the race timer as the race clock
// does and writes down what the run sequence shows.
class RecordingRunHost : public TRunHost {
public:
    explicit RecordingRunHost(THresTimer& timer) : m_timer(timer) {}

    // What the window would show now.
    QString info, raceInfo, help;
    bool menusEnabled = true;
    bool powerButtonEnabled = true;
    int32_t shownMs = 0; // what the clock's digits show
    std::vector<StandingsRow> rows;
    bool leaderShown = false, bestShown = false;
    // What happened, in order.
    QStringList infos; // every text the info line took, blanks left out
    QStringList cues;  // "Training", "LeaderChange"
    int tickRestarts = 0;

    // The training dialog: whether the operator confirms it, its times, and
    // what it does to the lanes on OK.
    bool dialogOk = true;
    int32_t dialogMinutes = 0;
    int32_t dialogPauseSeconds = 0;
    std::function<void()> onDialogOk;
    int dialogsShown = 0;

    void SetInfoText(const QString& text) override {
        if (!text.isEmpty() && text != info)
            infos << text;
        info = text;
    }
    void SetRaceInfoText(const QString& text) override { raceInfo = text; }
    void SetHelpText(const QString& text) override { help = text; }
    void SetMenusEnabled(bool on) override { menusEnabled = on; }
    void SetPowerButtonEnabled(bool enabled) override { powerButtonEnabled = enabled; }

    void ClockStart() override {
        if (!m_timer.Running())
            m_timer.Start();
    }
    void ClockStop() override { m_timer.Stop(); }
    void ClockPause() override { m_timer.Pause(); }
    void ClockContinue() override { m_timer.Continue(); }
    void ClockRefresh() override { shownMs = m_timer.GetTicks() / 10 * 10; }
    void ClockShow(int32_t h, int32_t m, int32_t s, int32_t ms) override {
        shownMs = ((h * 60 + m) * 60 + s) * 1000 + ms / 10 * 10;
    }
    void ClockReset() override {
        shownMs = 0;
        m_timer.Stop();
    }
    int32_t ClockShownMs() const override { return shownMs; }

    void ClearStandings() override {
        rows.clear();
        leaderShown = bestShown = false;
    }
    void ShowStandings(const StandingsUpdate& update) override {
        rows = update.Rows;
        leaderShown = leaderShown || (update.LeaderMoved && update.ShowLeader);
        bestShown = bestShown || update.BestMoved;
    }
    void PlayCue(Cue cue) override {
        cues << (cue == Cue::Training       ? QStringLiteral("Training")
                 : cue == Cue::LeaderChange ? QStringLiteral("LeaderChange")
                                            : QStringLiteral("LastTenSeconds"));
    }
    void RestartTick() override { ++tickRestarts; }
    bool ShowTrainingDialog(int32_t& minutes, int32_t& pauseSeconds) override {
        ++dialogsShown;
        if (!dialogOk)
            return false;
        minutes = dialogMinutes;
        pauseSeconds = dialogPauseSeconds;
        if (onDialogOk)
            onDialogOk();
        return true;
    }

    // ---- The heat run.
    ActiveTable table;
    QDateTime now = QDateTime(QDate(2026, 12, 12), QTime(19, 30));
    QString heatCounter;
    QStringList heatCounters; // every text the counter took, blanks left out
    bool lineUpOk = true;
    LineUp lineUp;
    std::function<void()> onLineUpOk; // puts the drivers on the lanes
    // The start lights of each heat: true starts it. Unlisted heats start.
    QList<bool> startLights;
    QList<int32_t> countdowns; // what each showing of the lights was given
    std::function<void()> onStartLights; // what the lights do to the lanes
    bool segmentsOk = true;
    std::array<int32_t, 8> segments{};
    std::function<void()> onSegmentDialog; // while the dialog shows
    int segmentDialogs = 0;
    int runResults = 0;
    bool resultStored = false; // what the last result preview was told

    ActiveTable Active() const override { return table; }
    QDateTime Now() const override { return now; }
    void SetHeatCounterText(const QString& text) override {
        heatCounter = text;
        if (!text.isEmpty())
            heatCounters << text;
    }
    bool ShowLineUp(LineUp& result) override {
        if (!lineUpOk)
            return false;
        result = lineUp;
        if (onLineUpOk)
            onLineUpOk();
        return true;
    }
    bool ShowStartLights(int32_t countdownSeconds) override {
        const int showing = int(countdowns.size());
        countdowns << countdownSeconds;
        const bool started = startLights.value(showing, true);
        if (started && onStartLights)
            onStartLights();
        return started;
    }
    bool ShowSegmentDialog(std::array<int32_t, 8>& result) override {
        ++segmentDialogs;
        if (onSegmentDialog)
            onSegmentDialog();
        if (segmentsOk)
            result = segments;
        return segmentsOk;
    }
    // The question about an unfinished run of the active table.
    UnfinishedChoice unfinishedChoice = UnfinishedChoice::Later;
    QStringList unfinishedAsked; // what each showing described
    UnfinishedChoice AskUnfinishedRun(const QString& description) override {
        unfinishedAsked << description;
        return unfinishedChoice;
    }
    void ShowRunResult(bool stored) override {
        ++runResults;
        resultStored = stored;
    }

private:
    THresTimer& m_timer;
};
