#include "RaceState.h"

#include <Qt>

RaceState::KeyAction RaceState::KeyDown(int key, bool timerRunning, bool boxSilent) {
    LastKey = key;
    // While a roll-out counts, the key that began it is still being handled;
    // a second pause or an abort prompt nested inside it would stack up.
    if (RolloutSeconds != 0)
        return KeyAction::None;
    // The timer also runs for the link's check, with no run timed; the race
    // keys belong to a timed run alone.
    if (timerRunning && RaceRunning) {
        if (key == Qt::Key_Escape) {
            // In a pause ESC waits for P, unless the box is silent: then P
            // would only bring the next pause, and ESC is the way out.
            if (PromptActive || (PauseCountdown != 0 && !boxSilent))
                return KeyAction::None;
            return KeyAction::AskAbort;
        }
        if (key == Qt::Key_P || key == Qt::Key_F1) {
            if (PromptActive)
                return KeyAction::None;
            return PauseCountdown != 0 ? KeyAction::Resume : KeyAction::Pause;
        }
        return KeyAction::None;
    }
    if (TrainingActive && key == Qt::Key_Escape)
        return KeyAction::AskCancelTraining;
    return KeyAction::None;
}

int RaceState::PromptAnswer(int key) {
    if (key == Qt::Key_J || key == Qt::Key_Y)
        return 1;
    if (key == Qt::Key_N)
        return 0;
    return -1;
}

void RaceState::TickCountdowns() {
    if (RolloutSeconds > 0)
        --RolloutSeconds;
    if (PauseCountdown > 1)
        --PauseCountdown;
    if (StoreWaitSeconds > 0)
        --StoreWaitSeconds;
}
