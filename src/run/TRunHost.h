#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

class CorrectionBook;
struct StandingsUpdate;

// Everything the run sequence needs from the window it runs in: the lines
// of the race display, the race clock's display, the position list and its
// markers, the menus and the power button, the sounds, the one-second tick
// and the training set-up dialog. The main window implements it
// (MainRunHost); tests use a recorder. Called on the GUI thread only.
class TRunHost {
public:
    // The sounds a run asks for; the host checks their switches.
    enum class Cue {
        Training,     // a training run starts
        LeaderChange, // a new leader in a heat (the standings decided it is wanted)
        LastTenSeconds, // the last ten seconds of a heat begin
    };

    // The active tournament and race table a heat run races for: their
    // numbers, the heat duration "hh:mm:ss" and the run description.
    struct ActiveTable {
        int32_t TourID = 0;
        int32_t TabID = 0;
        QString RaceTime;
        QString RaceInfo;
    };

    // What the line-up dialog decided: the heat duration and the seconds of
    // the automatic restart before heats 2 and later (0 = wait for ENTER).
    struct LineUp {
        int32_t Hours = 0;
        int32_t Minutes = 0;
        int32_t Seconds = 0;
        int32_t RestartCountdown = 0;
    };

    virtual ~TRunHost() = default;

    // The info line (messages, prompts, countdowns), the mode line of the
    // race panel and the help line at the bottom. A wait sets its line on
    // every turn; setting the text a line already shows changes nothing.
    virtual void SetInfoText(const QString& text) = 0;
    virtual void SetRaceInfoText(const QString& text) = 0;
    virtual void SetHelpText(const QString& text) = 0;

    // The menu bar is locked while a run is timed; the power button (F4
    // and "Fahrstrom an" work only while it is enabled).
    virtual void SetMenusEnabled(bool on) = 0;
    virtual void SetPowerButtonEnabled(bool enabled) = 0;

    // The race clock, which operates the race timer and shows it:
    // start from 0, stop, pause, continue, refresh from the running timer,
    // show a fixed time (only while stopped), zero the digits and stop.
    virtual void ClockStart() = 0;
    virtual void ClockStop() = 0;
    virtual void ClockPause() = 0;
    virtual void ClockContinue() = 0;
    virtual void ClockRefresh() = 0;
    virtual void ClockShow(int32_t hours, int32_t minutes, int32_t seconds,
                           int32_t milliseconds) = 0;
    virtual void ClockReset() = 0;
    // The time the clock shows now, in ms (to the hundredth it shows).
    virtual int32_t ClockShownMs() const = 0;

    // The position list and the markers: cleared and hidden, or rebuilt.
    virtual void ClearStandings() = 0;
    virtual void ShowStandings(const StandingsUpdate& update) = 0;

    virtual void PlayCue(Cue cue) = 0;

    // Starts the one-second tick's second afresh, so that a countdown
    // beginning now shows its first number for a whole second.
    virtual void RestartTick() = 0;

    // The training set-up dialog, modal. On OK it has named the lanes, set
    // their activity and reset the race display; `minutes` (0 = no limit)
    // and `pauseSeconds` (0 = no restart) are its times.
    virtual bool ShowTrainingDialog(int32_t& minutes, int32_t& pauseSeconds) = 0;

    // ---- The heat run.
    virtual ActiveTable Active() const = 0;
    // The local date and time (the status bar's clock).
    virtual QDateTime Now() const = 0;
    // The heat counter of the race panel ("Lauf 2 von 4").
    virtual void SetHeatCounterText(const QString& text) = 0;
    // The line-up dialog, modal. On OK it has put the drivers on the lanes
    // (names, activity, start lane, full name, car) and reset the race
    // display with totals cleared.
    virtual bool ShowLineUp(LineUp& lineUp) = 0;
    // The start lights, modal; true when the heat was started, false when
    // the start was given up. `countdownSeconds` 0 waits for ENTER.
    virtual bool ShowStartLights(int32_t countdownSeconds) = 0;
    // The segments of the unfinished lap per lane, modal; false: the run is
    // invalid and is not recorded.
    virtual bool ShowSegmentDialog(std::array<int32_t, 8>& segments) = 0;
    // While the segment dialog shows: the run's pass log and the corrections
    // made on it before the result is stored ("Runden prüfen"); nullptr
    // afterwards. A host without the correction dialog ignores it.
    virtual void SetRunCorrections(CorrectionBook* book) { (void)book; }
    // A run of the active race table was not finished (the program ended
    // without the chance to finish or discard it): continue it with its next
    // heat, discard it whole, or neither for now (then no run starts on this
    // table). `description` names the run and the heats stored.
    enum class UnfinishedChoice { Continue, Discard, Later };
    virtual UnfinishedChoice AskUnfinishedRun(const QString& description) = 0;
    // The run's result report, previewed modally; `stored` false: the
    // result could not be stored, and the preview says so.
    virtual void ShowRunResult(bool stored) = 0;

    // ---- Track records.
    // The records of the running mode and track, one line for the race
    // panel or the status bar (empty: none yet).
    virtual void ShowRecordText(const QString& text) { (void)text; }
};
