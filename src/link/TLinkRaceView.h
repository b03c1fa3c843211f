#pragma once

#include <cstdint>

// The race state the link reads when it dispatches a pass and supervises
// the line. The race state owns these; the main window hands the link a
// function that reports them.
struct TLinkRaceView {
    bool RaceRunning = false;   // a training run or heat is running
    int32_t PauseCountdown = 0; // 0 not paused; 4 when a pause begins, settles at 1
    int32_t RolloutSeconds = 0; // roll-out seconds left
    int32_t RolloutTicks = 0;   // race time frozen when the roll-out began (ms)
};
