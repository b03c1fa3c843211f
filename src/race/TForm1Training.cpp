#include "TForm1.h"

#include "TDlgTraining.h"
#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TRaceTime.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

// Training: free running on the lanes named in the training dialog, timed by
// the race clock, with an optional time limit per training run and an
// optional pause after which the next run starts by itself. Nothing is
// stored; the lap log and the position list of the last run stay on show.

QString TForm1::TrainingInfoText(int32_t minutes) {
    if (minutes == 0)
        return tr("Training");
    return tr("Training %1 min.").arg(minutes);
}

QString TForm1::TrainingPauseText(int32_t seconds) {
    return tr("Pause %1 sec.").arg(seconds);
}

void TForm1::Training1Click() {
    if (DlgTraining->exec() != QDialog::Accepted)
        return;
    // The dialog has named the lanes, set their activity and reset the
    // race display.
    TrainingMinutes = DlgTraining->TrainingMinutes();
    TrainingPauseSeconds = DlgTraining->TrainingPauseSeconds();
    if (!Link->AskSimulationBeforeRace())
        return;

    // The dialog keeps the minutes within what the timer's reading can hold.
    const int32_t limitMs = TrainingMinutes * 60000;
    RaceInfo->setText(TrainingInfoText(TrainingMinutes));
    HilfePanel->setText(KeysTrainingText());
    SetMenusEnabled(false);
    TrainingActive = true;
    CancelRequested = false;

    for (;;) {
        InitHeatResult();
        ResetRaceDisplay(true); // hides both markers, clears laps and best laps
        Live.ClearMarkers();
        PlayEvent(TSoundPlayer::Cue::Training);
        Live.LapLog.clear();

        // Track power belongs to the clock while it runs, as in a heat and
        // after a resumed pause; in the pauses it is the operator's again.
        Power->setEnabled(false);
        RaceTime->Start();
        Link->RelaysOn(8);
        RaceRunning = true;
        const bool limitReached = RunTrainingClock(limitMs);
        RaceTime->Stop();
        if (limitReached) {
            // The loop noticed the limit a moment after it passed; show the
            // run as long as it was meant to be.
            RaceTime->SetTime(limitMs / 3600000, limitMs / 60000 % 60, limitMs / 1000 % 60, 0);
        }
        Link->RelaysOff(8);
        Power->setEnabled(true);
        RaceRunning = false;
        CancelInline();
        if (StandingsDirty)
            UpdateStandings();

        if (CancelRequested || TrainingPauseSeconds == 0)
            break;
        if (!TrainingRestartPause())
            break;
    }

    CancelInline();
    TrainingActive = false;
    PauseCountdown = 0; // idle: no countdown left over from a cancelled pause
    RaceTime->Stop();
    Link->RelaysOff(8);
    Info->clear();
    Power->setEnabled(true);
    SetMenusEnabled(true);
    RaceInfo->setText(IdleText());
    HilfePanel->setText(SelectModeText());
}

bool TForm1::RunTrainingClock(int32_t limitMs) {
    // Besides the regular refresh of the clock, a timer set for the time
    // left wakes the loop when the limit is due, so the run ends on time.
    // While a prompt waits at that moment, the prompt gives way: the run
    // does not go on past its limit while nobody answers.
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    limitTimer.setTimerType(Qt::PreciseTimer);
    auto armLimit = [&] {
        if (limitMs == 0 || !Timer->Running() || Timer->Paused()) {
            limitTimer.stop();
            return false;
        }
        const int32_t left = limitMs - Timer->GetTicks();
        if (left <= 0)
            return true;
        limitTimer.start(left);
        return false;
    };
    connect(&limitTimer, &QTimer::timeout, this, [&] {
        if (armLimit() && PromptActive)
            CancelInline();
        WakeWaits();
    });

    bool reached = false;
    WaitWhile([&] {
        if (!Timer->Running())
            return false;
        RaceTime->Set();
        if (limitMs != 0 && Timer->GetTicks() >= limitMs) {
            reached = true;
            return false;
        }
        ProcessNewLaps();
        // A pause stops the limit's timer, the turn after it sets it again.
        if (armLimit()) {
            reached = true;
            return false;
        }
        return Timer->Running();
    });
    return reached;
}

bool TForm1::TrainingRestartPause() {
    // The one-second tick counts the pause down to 1.
    PauseCountdown = TrainingPauseSeconds + 1;
    RestartTick();
    QString line;
    WaitWhile([&] {
        if (CancelRequested || PauseCountdown <= 1)
            return false;
        // A prompt takes the line for a while; the countdown comes back
        // when it is answered.
        if (!PromptActive) {
            const QString now = TrainingPauseText(PauseCountdown - 1);
            if (now != line || Info->text() != now) {
                line = now;
                Info->setText(now);
            }
        }
        return true;
    });
    Info->clear();
    return !CancelRequested;
}
