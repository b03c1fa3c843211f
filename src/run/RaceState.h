#pragma once

#include <cstdint>

// The race state of a run: flags that carry requests between the nested
// waits of a training run or heat (the run's loop, prompts, roll-outs, the
// one-second tick) and the decisions the race keys make from them. Plain
// data and rules; the run sequence (TRunSequence) owns it and acts on it.
class RaceState {
public:
    bool RaceRunning = false;    // a training run's or heat's loop is turning
    bool TrainingActive = false; // a training is in progress, pauses included
    int32_t PauseCountdown = 0;  // 0 not paused; 4 when a pause begins, settles at 1
    int32_t RolloutSeconds = 0;  // roll-out seconds left
    int32_t RolloutTicks = 0;    // race time frozen when the roll-out began (ms)
    bool PromptActive = false;   // a yes/no prompt waits in the info line
    bool CancelRequested = false;
    bool AbortRequested = false;
    int LastKey = 0; // Qt key code of the last key pressed in the main window
    bool StandingsDirty = false;
    int32_t StoreWaitSeconds = 0; // seconds until a failed store is tried again

    enum class KeyAction {
        None,
        AskAbort,          // ESC while timed: ask, then stop the clock on yes
        AskCancelTraining, // ESC in a training between runs: ask, then cancel on yes
        Pause,
        Resume,
    };

    // Records the key and decides what it asks for. `timerRunning` is the
    // millisecond timer's Running flag (true while paused as well); ESC, P
    // and F1 are race keys only while a run is timed (RaceRunning too).
    // `boxSilent`: the box has stopped answering; ESC in a pause then asks
    // too, since resuming only pauses again and the run could not be ended.
    KeyAction KeyDown(int key, bool timerRunning, bool boxSilent = false);

    // Answer of a prompt to a key: 1 yes (J or Y), 0 no (N), -1 not an answer.
    static int PromptAnswer(int key);

    // The countdowns of the one-second tick: the roll-out runs down to 0, a
    // pause settles at 1.
    void TickCountdowns();

    // The link has fallen silent: a running, unpaused race pauses itself.
    bool WantsAutoPause() const { return RaceRunning && PauseCountdown == 0; }
};
