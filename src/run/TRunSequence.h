#pragma once

#include "AuditSettings.h"
#include "PassLog.h"
#include "CorrectionBook.h"
#include "RaceState.h"
#include "RunAnnouncer.h"
#include "TRunHost.h"
#include "TrackRecordKeeper.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

class QEventLoop;
class Standings;
class TDatabase;
class THresTimer;
class TInterfaceLink;
class TRaceDriverA;
struct LaneStanding;
struct TSettings;
struct UnfinishedRun;

// The run sequence: a training (and, with organised races, a run of heats)
// from its start to its end, with the race state it keeps on the way, the
// race keys, the inline yes/no prompt, the roll-out and pause, and the live
// standings its laps feed.
//
// Owned by the main window, which hands it the long-lived objects it works
// on (race timer, link, lanes, standings, settings) and carries out what it
// asks through TRunHost. Runs on the GUI thread. A run is written as the
// sequence of steps it is: each wait is a nested event loop (WaitWhile) that
// wakes on a key, a pass, a tick, a cancelled prompt or a 10 ms poll, so that
// keys, passes, prompts, the roll-out, the pause and modal dialogs all nest
// inside the run in the order they happen, and a run's abort and restart
// paths are plain returns and loop steps.
class TRunSequence : public QObject, public RaceState {
    Q_OBJECT
public:
    static constexpr int LaneCount = 8;
    using Lanes = std::array<TRaceDriverA*, LaneCount>;

    TRunSequence(TRunHost& host, THresTimer& timer, TInterfaceLink& link, const Lanes& lanes,
                 Standings& live, const TSettings& settings, QObject* parent = nullptr);
    ~TRunSequence() override;

    // All loops over lanes run 0 .. LanesInUse - 1; the window keeps this
    // equal to the settings' lanes in use.
    int LanesInUse = 4;

    // Training: minutes per training run (0 = no limit) and the pause
    // before the next run starts by itself (0 = no restart), as the set-up
    // dialog last gave them.
    int32_t TrainingMinutes = 0;
    int32_t TrainingPauseSeconds = 0;

    // The whole training: the set-up dialog, the training runs with their
    // restart pauses, back to idle. Returns when the training is over.
    void Training1Click();

    // ---- The heat run of an organised race.
    // Where runs are recorded; without a database nothing is written.
    void SetDatabase(TDatabase* db) { m_db = db; }
    // The whole run: line-up, one heat per lane in use (or one when the lane
    // change is off) with start lights, lane change and recording between
    // heats, segments, the run's result. Returns when the run is over.
    void NeuerStart1Click();
    // RaceID of the run being recorded; 0 until the first heat is stored.
    // Kept after the run for its report.
    int32_t CurrentRaceID = 0;
    // Start of the run: short date, three blanks, "hh:mm h".
    QString HeatStartText;
    // The last ten seconds of the current heat have been announced.
    bool LastTenSeconds = false;
    // Segments of the unfinished lap per lane, entered at the end of a run.
    std::array<int32_t, LaneCount> LaneSegments{};
    // ---- Corrections before the result is stored.
    // The run's log (the heats stored, read back, and the heat just driven
    // from Passes) and the corrections the race director makes on it from
    // the segment dialog; applied to the lanes before the places are found
    // and stored with the result, in its transaction.
    PendingRunBook PendingCorrections;
    // The heat duration of the run, as the line-up dialog set it.
    int32_t HeatHours = 0;
    int32_t HeatMinutes = 0;
    int32_t HeatSeconds = 0;

    // A key pressed in the main window (Qt key code): the race keys ESC, P
    // and F1, and the answers to a waiting prompt.
    void KeyDown(int key);
    // A yes/no question in the info line, answered with J or Y and N; the
    // race goes on while it waits. A second prompt returns its default.
    bool AskInline(const QString& question, bool defaultAnswer);
    // Ends a waiting prompt with its default answer.
    void CancelInline();
    // Clears the position list, the clock and the markers, and resets the
    // lanes with the minimum lap time (totals too when `clearTotals`).
    void ResetRaceDisplay(bool clearTotals);
    // Three seconds in which cars coasting over the line still count,
    // stamped with the time the clock showed at its start.
    void Rollout();
    // Logs every lane's new lap and rebuilds the standings.
    void ProcessNewLaps();
    void LogLap(int lane);
    void UpdateStandings();
    void InitHeatResult();
    // The countdowns of the one-second tick (roll-out, pause).
    void Tick() { TickCountdowns(); }

    // Waits in a nested event loop while `keepWaiting` holds, running `turn`
    // on every wake-up: a key, a tick, a pass, a cancelled prompt, or the
    // poll that keeps the race clock and the lanes fresh.
    void WaitWhile(const std::function<bool()>& keepWaiting,
                   const std::function<void()>& turn = {});
    // Wakes the innermost wait so that it looks at its condition again.
    void WakeWaits();
    // A wait is turning (the program must not end under it).
    bool Waiting() const { return m_wakeLoop != nullptr; }
    // Nothing runs: no clock, no training (pauses included), no wait.
    bool Idle() const;
    // A training or a heat run is in progress, from its first dialog to its
    // last, modal stages included (the start lights before a heat, the
    // segment dialog, the result): the program must not end under it.
    bool InRun() const { return m_inRun; }
    // The program is to end (the system asked it to): a run in progress ends
    // at once as a whole, as ESC and J end it (the heats stored so far are
    // discarded, a training stops), and no later run starts. The host closes
    // its modal dialogs as given up; the run returns when it has unwound.
    void EndForExit();
    bool ExitRequested() const { return m_exitRequested; }

    // ---- Track records and announcements.
    // The record decision of the running mode; loaded from the database at
    // the start of every training run and heat run, stored at the end of a
    // training run and with a recorded run (a discarded run sets none).
    TrackRecordKeeper Records;
    // What the run says aloud; the window gives it the announcer and the
    // switches.
    RunAnnouncer Announcer;
    // A false start on the lanes of the bit mask (bit 0 = lane 1), as the
    // start lights found it.
    void AnnounceFalseStart(uint8_t lanes);
    // The line the host shows for the records ("Bahnrekord 0:07.412 ABC (Bahn 3)").
    QString RecordText() const;

    // ---- The lap audit.
    // Every contact of the heat (or training run) being driven, or last
    // driven, with what the counter made of it; stored with each heat.
    PassLog Passes;
    // The seq of the contact that ended each line of the standings' lap log
    // (0 where none is known), kept beside the lines.
    std::vector<int32_t> LapLineSeqs;
    // When the audit calls a lap doubtful; the window sets it from its
    // settings.
    AuditThresholds Audit;
    // The lap log with the doubtful laps of the current heat marked
    // ("  ? zu kurz"); the lines as they are when the seqs are unknown.
    QStringList MarkedLapLog() const;
    // Why the last lap of lane index `lane` is doubtful ("zu kurz", ...),
    // empty when it is not; judged as the laps come.
    QString LaneDoubt(int lane) const { return m_laneDoubt[size_t(lane)]; }

    // ---- Texts of the active language.
    static QString IdleText();       // "Leerlauf"
    static QString SelectModeText(); // the help line while idle
    static QString KeysTrainingText();
    static QString TrainingInfoText(int32_t minutes);  // "Training 10 min." / "Training"
    static QString TrainingPauseText(int32_t seconds); // "Pause 5 sec."
    static QString PauseText();                        // "Pause (P = Weiter)"
    static QString AbortQuestionText();                // "Wirklich abbrechen?"
    static QString PromptText(const QString& question); // "<question> (J/N)"
    static QString RaceXYText(int heat, int heats);    // "Lauf 1 von 4"
    static QString NewLineUpText();                    // "Neue Aufstellung!"
    // P in a pause while the box is silent, and the port cannot be opened.
    static QString LinkDownText();
    // A heat's rows or the run's result could not be stored: the question
    // whether to try again, with the engine's reason.
    static QString HeatNotStoredText(int heat, const QString& reason);
    static QString ResultNotStoredText(const QString& reason);
    // Another station holds the database: the wait, with the seconds left.
    static QString LockWaitText(int seconds);
    // How long a store waits for another station's lock before it asks.
    static constexpr int LockWaitSeconds = 30;

private:
    std::vector<LaneStanding> LaneStandings(int count) const;
    // A contact of a lane as the counter judged it: into the pass log, and
    // the lane's doubt looked at again where it may have changed.
    void LogPass(int lane, int32_t ticks, PassKind made);
    // Starts the pass log and the lap lines of a heat (0: a training run).
    void BeginPassLog(int heat);
    int32_t MinimumLapMs() const;
    // A lap just counted on a lane: its log line, then what it means for the
    // records and the announcements.
    void LapCounted(int lane);
    // The records of a mode for the track now set, from the database.
    void BeginRecords(TrackRecords::Mode mode);
    // Stores the laps that set a record; false when the database refused.
    bool StoreRecords(int32_t tourID, int32_t tabID, int32_t raceID);
    std::vector<LapPasses::Row> RunPassLog(int32_t tourID, int32_t tabID) const;
    void ApplyPendingCorrections();
    void StorePendingCorrections(int32_t tourID, int32_t tabID, int32_t raceID);
    void StrikePendingRecords(int32_t tourID, int32_t tabID, int32_t raceID);
    // The name the announcements use for a lane's driver.
    QString SpokenName(int lane) const;
    // One training run's timed loop; true when it ended at the time limit
    // (`limitMs` 0: none).
    bool RunTrainingClock(int32_t limitMs);
    // The pause before the next training run; false when the operator
    // ended the training in it.
    bool TrainingRestartPause();
    // One heat's timed loop until the heat length; ends early when the
    // clock is stopped (ESC confirmed).
    void RunHeatClock(int32_t heatLengthMs);
    // Runs `write` until it stores, or until the operator ends the trying
    // (false). A lock held by another station is waited for, visibly, up to
    // LockWaitSeconds, trying again every second; any other failure, and a
    // lock that stays, ask the operator (`question` makes the text from the
    // reason): J tries again, N gives up.
    bool StoreWithRetry(const std::function<QString(const QString& reason)>& question,
                        const std::function<void()>& write);
    // Closes the port and opens it again, as a double click on the link's
    // panel does; true when it is open.
    bool RecheckLink();
    // Puts the drivers of an unfinished run back on the lanes as they stand
    // for its next heat, with the laps of the heats stored.
    void PutBackOnLanes(const UnfinishedRun& run);
    static QString CannotContinueText();
    // Moves the drivers to their next lanes and shows the new line-up.
    void LaneChange();
    // Ranks the run's result rows and sets every active lane's place.
    void BuildHeatResult();
    // Short date, a blank and "hh:mm": the date of a recorded heat.
    QString RecordDateText() const;
    // Back to idle after a run: menus on, idle texts.
    void ShowIdle();
    // The info line.
    void ShowInfo(const QString& text);

    // While a timed loop runs: the race time (ms) at which a prompt nested
    // in it gives way; 0 none.
    class PromptDeadline {
    public:
        PromptDeadline(TRunSequence& run, int32_t ms);
        ~PromptDeadline();
        PromptDeadline(const PromptDeadline&) = delete;
        PromptDeadline& operator=(const PromptDeadline&) = delete;

    private:
        TRunSequence& m_run;
        int32_t m_outer;
    };
    int32_t m_promptDeadlineMs = 0;
    // Marks a run in progress for as long as it lives.
    struct InRunScope {
        bool& flag;
        explicit InRunScope(bool& f) : flag(f) { flag = true; }
        ~InRunScope() { flag = false; }
        InRunScope(const InRunScope&) = delete;
        InRunScope& operator=(const InRunScope&) = delete;
    };
    bool m_inRun = false;
    bool m_exitRequested = false;

    TRunHost& m_host;
    THresTimer& m_timer;
    TInterfaceLink& m_link;
    Lanes m_lanes;
    Standings& m_live;
    const TSettings& m_settings;
    QEventLoop* m_wakeLoop = nullptr;
    int32_t m_heatBestMs = 0; // the best timed lap of the heat so far
    QString m_leaderName;     // the driver last announced (or seen) in the lead
    bool m_inHeat = false;    // a heat run's heat is being timed
    int m_heat = 0;           // number of the heat being timed (0 in training)
    std::array<QString, LaneCount> m_laneDoubt{};
    // A refused contact came after the lane's last counted one.
    std::array<bool, LaneCount> m_refusedSinceCount{};
    TDatabase* m_db = nullptr;
    QPointer<TInterfaceLink> m_linkAlive;
};
