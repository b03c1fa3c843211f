#pragma once

#include <QString>
#include <cstdint>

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
};
