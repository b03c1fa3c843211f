// Status bytes with arbitrary arrival stamps, in every race state (running,
// paused and settling, rolling out), dispatched to real lanes: no lap time
// below zero, no timed lap under the minimum lap time, no lane time going
// backwards.
#include "FuzzInput.h"

#include "HresCounter.h"
#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TRaceDriverA.h"
#include "TSerialCommunication.h"

#include <QCoreApplication>
#include <array>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_dispatch";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv); // lives to the end
    (void)app;

    FuzzInput in(data, size);
    ManualCounter clock(1'000'000);
    THresTimer timer(nullptr, &clock);
    TSerialCommunication port;
    TInterfaceLink link(port, timer);
    TLinkRaceView race;
    race.RaceRunning = true;
    std::array<std::unique_ptr<TRaceDriverA>, 8> lanes;
    const int32_t minLap = static_cast<int32_t>(in.range(0, 9));
    for (auto& lane : lanes) {
        lane = std::make_unique<TRaceDriverA>();
        lane->Reset(minLap, true);
    }
    link.ActiveTracks = static_cast<int32_t>(in.range(1, 8));
    link.SetRaceView([&] { return race; });
    link.SetPassHandler([&](int lane, int32_t ticks) {
        TRaceDriverA& l = *lanes[size_t(lane)];
        FUZZ_REQUIRE(ticks >= 0);
        const int32_t lapsBefore = l.Laps();
        const int32_t lastBefore = l.TicksLastPass;
        const bool passedBefore = l.HasPassed;
        const int32_t totalBefore = l.TicksTotal();
        const bool untimed = l.CarryOver || l.Resumed;
        l.AddLap(ticks);
        FUZZ_REQUIRE(l.TicksLap() >= 0);
        FUZZ_REQUIRE(l.TicksTotal() >= totalBefore);
        FUZZ_REQUIRE(!passedBefore || l.TicksLastPass >= lastBefore);
        if (l.Laps() != lapsBefore && !untimed)
            FUZZ_REQUIRE(l.TicksLap() > minLap * 1000);
    });
    timer.Start();

    while (!in.empty()) {
        switch (in.byte() % 8) {
        case 0: // time passes
            clock.advance(in.range(0, 2'000'000));
            break;
        case 1: // a byte arriving now or somewhat earlier (stamped by the reader)
            link.DispatchStatus(in.byte(), clock.now() - in.range(0, 50'000));
            break;
        case 2: // a byte with any stamp at all
            link.DispatchStatus(in.byte(), static_cast<int64_t>(in.u32()) - 0x40000000);
            break;
        case 3: // pause, settle, resume
            if (!timer.Paused()) {
                timer.Pause();
                race.PauseCountdown = 4;
            } else if (race.PauseCountdown > 1) {
                --race.PauseCountdown;
            } else {
                race.PauseCountdown = 0;
                timer.Continue();
                for (auto& l : lanes)
                    l->Resumed = true;
            }
            break;
        case 4: // a roll-out begins or ends at the clock shown (lagging the precise time)
            if (race.RolloutSeconds == 0) {
                race.RolloutSeconds = 3;
                race.RolloutTicks =
                    std::max<int32_t>(0, timer.GetTicks() - int32_t(in.range(0, 60)));
            } else {
                race.RolloutSeconds = 0;
            }
            break;
        case 5: // the heat ends: the timer stops, roll-out at the frozen time
            timer.Stop();
            race.RolloutSeconds = 3;
            race.RolloutTicks = static_cast<int32_t>(in.range(0, 100'000));
            break;
        case 6: // a new heat of the run, or a new run
        {
            const bool carry = in.byte() & 1;
            for (auto& l : lanes) {
                l->CarryOver = carry;
                l->Reset(minLap, !carry);
            }
            race = TLinkRaceView{true, 0, 0, 0};
            timer.Stop();
            timer.Start();
            break;
        }
        case 7: // a burst of the same byte, as a car standing on the sensor
        {
            const uint8_t b = in.byte();
            for (int n = static_cast<int>(in.range(1, 50)); n > 0; --n) {
                clock.advance(1146);
                link.DispatchStatus(b, clock.now());
            }
            break;
        }
        }
    }
    return 0;
}
