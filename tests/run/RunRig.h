#pragma once

#include "HresCounter.h"
#include "RecordingRunHost.h"
#include "Standings.h"
#include "StepScript.h"
#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TRaceDriverA.h"
#include "TRunSequence.h"
#include "TSerialCommunication.h"
#include "TSettings.h"

#include <QStringList>
#include <array>
#include <memory>

// The long-lived objects a run works on, as the main window owns them.
struct Rig {
    ManualCounter clock;
    THresTimer timer;
    TSerialCommunication port;
    TInterfaceLink link{port, timer};
    std::array<std::unique_ptr<TRaceDriverA>, 8> laneObjects;
    TRunSequence::Lanes lanes{};
    Standings live;
    TSettings settings;
    RecordingRunHost host{timer};
    std::unique_ptr<TRunSequence> run;
    int questions = 0;
    bool simulationAnswer = true;

    Rig() {
        timer.SetResolution(1000);
        timer.setCounter(&clock);
        settings.Preset(-1);
        link.ActiveTracks = 4;
        link.ByteCount = 1; // the box is there: no simulation question
        link.SetQuestionHandler([this](const QString&) {
            ++questions;
            return simulationAnswer;
        });
        link.SetNoticeHandler([](const QString&) {});
        for (size_t i = 0; i < 8; ++i) {
            laneObjects[i] = std::make_unique<TRaceDriverA>();
            lanes[i] = laneObjects[i].get();
            lanes[i]->Reset(settings.MinLapTime, true);
        }
        run = std::make_unique<TRunSequence>(host, timer, link, lanes, live, settings);
        run->LanesInUse = 4;
        // The start lights reset the lanes before a heat as the real start
        // lights do: the run's totals stay, each lane's laps and time of the
        // heat begin at 0.
        host.onStartLights = [this] {
            run->ResetRaceDisplay(false);
            for (TRaceDriverA* lane : lanes) {
                lane->SetLaps(0);
                lane->SetTicksTotal(0);
            }
        };
    }

    // The training dialog confirmed with these times and drivers on the
    // first lanes.
    void dialog(int32_t minutes, int32_t pause, const QStringList& names) {
        host.dialogMinutes = minutes;
        host.dialogPauseSeconds = pause;
        host.onDialogOk = [this, names] {
            for (int i = 0; i < 4; ++i) {
                lanes[size_t(i)]->SetDriverName(names.value(i));
                lanes[size_t(i)]->SetAktiv(i < names.size());
            }
            run->ResetRaceDisplay(true);
        };
    }
    bool running() const { return timer.Running() && run->RaceRunning; }
    // Moves the manual clock on until the race timer reads `ms`.
    void at(int32_t ms) {
        clock.advanceMs(ms - timer.GetTicks());
        run->WakeWaits();
    }
    // A sensor pass on a lane, as the box reports it.
    void pass(int lane) { link.DispatchStatus(uint8_t(~(1u << lane)), clock.now()); }
    // The one-second tick, a second later.
    void tick() {
        clock.advanceMs(1000);
        run->Tick();
        run->WakeWaits();
    }
    void key(int k) { run->KeyDown(k); }
};

// The operator's steps (see StepScript); a hanging run is ended.
class Script : public StepScript {
public:
    explicit Script(Rig& rig)
        : StepScript([&rig] {
              TRunSequence& r = *rig.run;
              r.CancelRequested = true;
              r.AbortRequested = true;
              r.RolloutSeconds = 0;
              r.PauseCountdown = 0;
              rig.timer.Stop();
              r.CancelInline();
          }) {}
};
