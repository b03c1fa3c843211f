// lap_timing: how exactly the link times laps, and what it costs.
//
// The box emulator streams on a pseudo-terminal and lets cars pass at known
// times; the link reads the stream as in a race and hands each pass to a
// lane. Every counted lap time is compared with the true one (from the box's
// own record), for the link's stamping (the byte's arrival, recorded by the
// reader thread) and, side by side, for the naive method (the race time when
// the GUI thread handles the byte). Three conditions: bytes one by one, in
// 16 ms bursts as a USB adapter delivers them, and with the GUI thread
// blocked for 50 ms every 200 ms.
//
// Beside the timing it prints what the link costs: the CPU of the whole
// program and of its GUI thread, and how often the GUI thread is woken,
// while the box streams with nothing racing and while racing (each counted
// pass goes through a lane's lap counter, the lap log and the position
// list, as in a training). Last, whether a byte or a lap costs more once
// many laps have been made.
#include "AnnouncementSettings.h"
#include "BoxSimulator.h"
#include "QtSpeechSink.h"
#include "RunAnnouncer.h"
#include "TSpeechAnnouncer.h"
#include "HresCounter.h"
#include "Standings.h"
#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TRaceDriverA.h"
#include "TSerialCommunication.h"
#include "ThreadPriority.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

struct Condition {
    const char* name;
    int burstMs;
    bool blockGui;
};

struct Stats {
    int laps = 0;
    double median = 0, p99 = 0, max = 0;
};

// CPU used over a stretch of wall time, in % of one core.
struct Load {
    double all = 0;   // the program, the box emulator's thread excluded
    double gui = 0;   // the GUI thread alone
    double wakes = 0; // the port's announcements to the GUI thread per second
};

struct Result {
    Stats arrival, naive;
    int phantoms = 0;         // counted, with no box pass near it
    int misTimed = 0;         // a box pass, counted more than 5 ms off
    double worstMisTimed = 0; // ms, counted minus true
    int missed = 0;           // box passes never counted
    Load idle, racing;
    std::array<double, 4> quarters{}; // CPU (all) in each quarter of the laps
    double seconds = 0;
};

struct Counted {
    int lane;
    int32_t ticks; // stamped at the byte's arrival
    int32_t naive; // race time when the GUI thread handled it
};

int64_t processCpuNs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ns = [](const timeval& t) {
        return int64_t(t.tv_sec) * 1000000000 + t.tv_usec * 1000;
    };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

int64_t threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A point to measure CPU from; call on the GUI thread.
struct CpuMark {
    int64_t all, gui, wall, wakes;
    static CpuMark Now(const BoxSimulator& box, int64_t wakes) {
        return {processCpuNs() - box.ThreadCpuNs(), threadCpuNs(), BoxSimulator::NowNs(), wakes};
    }
    Load Since(const CpuMark& from) const {
        const double wallNs = double(std::max<int64_t>(1, wall - from.wall));
        return {double(all - from.all) / wallNs * 100, double(gui - from.gui) / wallNs * 100,
                double(wakes - from.wakes) / wallNs * 1e9};
    }
};

// The announcements, when asked for: the run's texts spoken by the real
// engine from its own queue, every kind switched on.
struct Voice {
    AnnouncementSettings switches;
    TSpeechAnnouncer speech{std::make_unique<QtSpeechSink>()};
    RunAnnouncer words;
    Voice() {
        words.SetAnnouncer(&speech);
        words.SetSwitches(&switches);
        words.SetLanguage([] { return 1; });
    }
};
Voice* g_voice = nullptr;

// Eight lanes as a training keeps them: lap counters, lap log, position list
// (and, with --announce, the best lap and the leader called out).
struct Lanes {
    std::array<std::unique_ptr<TRaceDriverA>, 8> lane;
    Standings live;
    int used;
    int32_t best = 0;
    explicit Lanes(int lanes) : used(lanes) {
        for (int i = 0; i < 8; ++i) {
            lane[size_t(i)] = std::make_unique<TRaceDriverA>();
            lane[size_t(i)]->SetDriverName(QStringLiteral("Lane %1").arg(i + 1));
            lane[size_t(i)]->Reset(0, true);
            lane[size_t(i)]->SetAktiv(i < lanes);
        }
    }
    // What the run does with a pass: count it, and for a new lap log it and
    // order the lanes.
    void Pass(int i, int32_t ticks) {
        TRaceDriverA& l = *lane[size_t(i)];
        l.AddLap(ticks);
        if (!l.NewLap)
            return;
        l.NewLap = false;
        live.LogLap(i, l.DriverName(), l.Laps(), l.TicksLap(), 10.0);
        std::vector<LaneStanding> standings;
        for (int k = 0; k < used; ++k) {
            const TRaceDriverA& o = *lane[size_t(k)];
            standings.push_back(
                {k, o.Aktiv(), o.DriverName(), o.LapsTotal(), o.TicksTotal(), o.TicksBest()});
        }
        const StandingsUpdate update = live.Update(standings, true, false);
        if (g_voice) {
            if (l.LastLapTimed && l.TicksLap() > 0 && (best == 0 || l.TicksLap() < best)) {
                best = l.TicksLap();
                g_voice->words.BestLap(l.DriverName(), best);
            }
            if (update.LeaderMoved && live.LeaderLane >= 0)
                g_voice->words.LeaderChange(lane[size_t(live.LeaderLane)]->DriverName());
        }
    }
};

Stats statsOf(std::vector<double> errors) {
    Stats s;
    s.laps = static_cast<int>(errors.size());
    if (errors.empty())
        return s;
    for (double& e : errors)
        e = std::abs(e);
    std::sort(errors.begin(), errors.end());
    const auto at = [&](double q) {
        const size_t i = static_cast<size_t>(std::ceil(q * errors.size())) - 1;
        return errors[std::min(i, errors.size() - 1)];
    };
    s.median = at(0.5);
    s.p99 = at(0.99);
    s.max = errors.back();
    return s;
}

struct Settings {
    int laps = 500;
    int lanes = 8;
    double meanLap = 1.0;
    double spread = 0.25;
    uint32_t seed = 1;
    bool sensorTruth = false;
    int idleMs = 3000;
    bool wakeEveryRead = false;
    int growthLaps = 100000;
};

Result run(const Condition& condition, const Settings& settings) {
    Result result;
    BoxSimulator box;
    BoxSimulator::Options options;
    options.BurstMs = condition.burstMs;
    options.HoldBytes = 8;
    QString error;
    // Raised as the program raises its window's thread (the reader thread
    // is higher still); the emulator's thread inherits this one's priority
    // and is starved less on a loaded machine. A byte it writes more than
    // 50 ms late reads as a stream that stopped and began again, and a pass
    // in it is timed late (counted below as off the box's pass).
    RaiseThreadPriority(-10);
    if (!box.Start(options, &error)) {
        std::fprintf(stderr, "lap_timing: box emulator: %s\n", qPrintable(error));
        std::exit(1);
    }
    qputenv("KARTELLO_COM1", box.DevicePath().toLocal8Bit());

    THresTimer timer;
    TSerialCommunication port;
    TInterfaceLink link(port, timer);
    link.ComPort = 0;
    link.ActiveTracks = settings.lanes;
    if (settings.wakeEveryRead)
        port.SetQuietByte(-1, 0);
    link.SetRaceView([] {
        TLinkRaceView view;
        view.RaceRunning = true;
        return view;
    });
    port.SetCOMPort(cpCOM1);
    port.SetParity(parOdd);
    port.Open();

    QEventLoop loop;
    std::vector<Counted> counted;
    std::vector<int32_t> lastPass(8, -100000);
    int lanesStarted = 0;
    Lanes lanes(settings.lanes);
    int64_t wakes = 0;
    QObject::connect(&port, &TSerialCommunication::OnReceiveData, [&wakes] { ++wakes; });
    std::vector<CpuMark> marks;
    // The lane takes the first byte of a pass; the car's further bytes fall
    // inside its minimum lap time.
    link.SetPassHandler([&](int lane, int32_t ticks) {
        const int32_t naive = timer.GetTicks();
        if (ticks - lastPass[lane] < 300)
            return;
        if (lastPass[lane] < 0)
            ++lanesStarted;
        lastPass[lane] = ticks;
        lanes.Pass(lane, ticks);
        counted.push_back({lane, ticks, naive});
        const int laps = static_cast<int>(counted.size()) - lanesStarted;
        if (laps > 0 && laps % std::max(1, settings.laps / 4) == 0 && marks.size() < 5)
            marks.push_back(CpuMark::Now(box, wakes));
        if (laps >= settings.laps)
            loop.quit();
    });

    QTimer blocker;
    if (condition.blockGui) {
        QObject::connect(&blocker, &QTimer::timeout,
                         [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
        blocker.start(200);
    }
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    giveUp.start(static_cast<int>(
        (settings.laps * settings.meanLap / settings.lanes + settings.meanLap) * 3000 + 10000));

    // Let the stream settle; the box streams with nothing racing; then race.
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    if (settings.idleMs > 0) {
        const CpuMark idleStart = CpuMark::Now(box, wakes);
        QTimer::singleShot(settings.idleMs, &loop, &QEventLoop::quit);
        loop.exec();
        result.idle = CpuMark::Now(box, wakes).Since(idleStart);
    }
    const CpuMark raceStart = CpuMark::Now(box, wakes);
    marks.push_back(raceStart);
    timer.Start();
    box.StartRandomLaps(settings.lanes, settings.meanLap, settings.spread, settings.seed,
                        BoxSimulator::NowNs() + 200'000'000);
    loop.exec();
    const CpuMark raceEnd = CpuMark::Now(box, wakes);
    result.racing = raceEnd.Since(raceStart);
    result.seconds = double(raceEnd.wall - raceStart.wall) / 1e9;
    for (size_t q = 0; q + 1 < marks.size() && q < 4; ++q)
        result.quarters[q] = marks[q + 1].Since(marks[q]).all;
    box.StopRandomLaps();
    blocker.stop();

    // Match each counted pass with the box's record of it, lane by lane: the
    // box pass nearest to it. Within 5 ms it is timed right; further off, but
    // nearer than any other lap could be, it is that pass timed wrong (not a
    // pass the box never sent); beyond that it is a phantom. A box pass no
    // counted pass came near was missed.
    const int64_t start = timer.StartCount(); // steady-clock ns, like the box's times
    const auto passes = box.Passes();
    const double sameLap = settings.meanLap * 1000 / 4; // ms: laps are longer than 3/4 of the mean
    std::vector<double> arrivalErrors, naiveErrors;
    for (int lane = 0; lane < settings.lanes; ++lane) {
        std::vector<double> truth; // ms of race time, in order
        for (const auto& p : passes)
            if (p.Lane == lane)
                truth.push_back(double((settings.sensorTruth ? p.Ns : p.ByteNs) - start) / 1e6);
        std::vector<bool> seen(truth.size(), false);
        int previousIndex = -1;
        const Counted* previous = nullptr;
        for (const Counted& c : counted) {
            if (c.lane != lane)
                continue;
            const auto after = std::lower_bound(truth.begin(), truth.end(), double(c.ticks));
            int j = -1;
            if (after != truth.end())
                j = static_cast<int>(after - truth.begin());
            if (after != truth.begin() &&
                (j < 0 || std::abs(*(after - 1) - c.ticks) < std::abs(*after - c.ticks)))
                j = static_cast<int>(after - truth.begin()) - 1;
            const double off = j < 0 ? 1e9 : double(c.ticks) - truth[size_t(j)];
            if (std::abs(off) > 5.0) {
                previous = nullptr;
                if (std::abs(off) > sameLap) {
                    ++result.phantoms;
                } else {
                    seen[size_t(j)] = true;
                    ++result.misTimed;
                    if (std::abs(off) > std::abs(result.worstMisTimed))
                        result.worstMisTimed = off;
                }
                continue;
            }
            seen[size_t(j)] = true;
            if (previous && previousIndex == j - 1) {
                const double trueLap = truth[size_t(j)] - truth[size_t(j) - 1];
                arrivalErrors.push_back(double(c.ticks - previous->ticks) - trueLap);
                naiveErrors.push_back(double(c.naive - previous->naive) - trueLap);
            }
            previous = &c;
            previousIndex = j;
        }
        // The race ends with the last lap counted; passes after it are not missed.
        const int32_t last = counted.empty() ? 0 : counted.back().ticks;
        for (size_t k = 0; k < truth.size(); ++k)
            if (!seen[k] && truth[k] < last - sameLap && truth[k] > 0)
                ++result.missed;
    }
    result.arrival = statsOf(arrivalErrors);
    result.naive = statsOf(naiveErrors);
    port.Close();
    box.Stop();
    return result;
}

// What a byte and a lap cost once `made` laps have been made: the link's
// handling of a byte that shows no car, and of a pass through the lap
// counter, the lap log and the position list. The bytes are handed to the
// link directly on a clock of its own, so only the work is timed.
void growth(const Settings& settings) {
    ManualCounter clock(1'000'000);
    THresTimer timer(nullptr, &clock);
    TSerialCommunication port; // closed: the bytes do not come from a line
    TInterfaceLink link(port, timer);
    link.ActiveTracks = settings.lanes;
    link.SetRaceView([] {
        TLinkRaceView view;
        view.RaceRunning = true;
        return view;
    });
    Lanes lanes(settings.lanes);
    link.SetPassHandler([&](int lane, int32_t ticks) { lanes.Pass(lane, ticks); });
    timer.Start();
    int made = 0;
    int next = 0;
    const auto pass = [&] {
        clock.advanceMs(1000 / settings.lanes + 1);
        link.DispatchStatus(static_cast<uint8_t>(~(1u << (next % settings.lanes))), clock.now());
        ++next;
    };
    const auto nsPer = [](int n, const std::function<void()>& work) {
        const auto from = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i)
            work();
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - from)
                   .count() /
               n;
    };
    std::printf("\ncost after laps made (ns, %d lanes; lap: lap counter, lap log, position "
                "list)\n%10s %12s %12s\n",
                settings.lanes, "laps made", "per byte", "per lap");
    for (const int at : {0, 1000, 10000, 100000, 1000000}) {
        if (at > settings.growthLaps)
            break;
        while (made < at) {
            pass();
            ++made;
        }
        const double byte = nsPer(20000, [&] { link.DispatchStatus(0xFF, clock.now()); });
        const double lap = nsPer(2000, pass);
        made += 2000;
        std::printf("%10d %12.0f %12.0f\n", at, byte, lap);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lap-time error and CPU use of the track interface link, fed by the box emulator."));
    parser.addHelpOption();
    const QCommandLineOption laps(QStringLiteral("laps"), QStringLiteral("Laps per condition."),
                                  QStringLiteral("n"), QStringLiteral("500"));
    const QCommandLineOption lanes(QStringLiteral("lanes"), QStringLiteral("Lanes racing (1-8)."),
                                   QStringLiteral("n"), QStringLiteral("8"));
    const QCommandLineOption mean(QStringLiteral("mean"), QStringLiteral("Mean lap time in s."),
                                  QStringLiteral("s"), QStringLiteral("1.0"));
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("Run one condition: bytes, bursts or blocked."),
                                  QStringLiteral("name"));
    const QCommandLineOption sensor(
        QStringLiteral("sensor-truth"),
        QStringLiteral("Compare with the instants the cars reached the sensors rather than with "
                       "the box's bytes (adds the box's own resolution of one character)."));
    const QCommandLineOption idle(QStringLiteral("idle"),
                                  QStringLiteral("Seconds the box streams before each race with "
                                                 "nothing racing (0: none)."),
                                  QStringLiteral("s"), QStringLiteral("3"));
    const QCommandLineOption growthLaps(
        QStringLiteral("growth"),
        QStringLiteral("Laps up to which the cost of a byte and a lap is followed (0: not)."),
        QStringLiteral("n"), QStringLiteral("100000"));
    const QCommandLineOption everyRead(
        QStringLiteral("wake-every-read"),
        QStringLiteral("Tell the GUI thread of every read, quiet bytes too (for comparison)."));
    const QCommandLineOption announce(
        QStringLiteral("announce"),
        QStringLiteral("Call out every new best lap and change of leader through the speech "
                       "engine while racing, as the run does with all announcements on."));
    parser.addOptions({laps, lanes, mean, only, sensor, idle, growthLaps, everyRead, announce});
    parser.process(app);
    std::unique_ptr<Voice> voice;
    if (parser.isSet(announce)) {
        voice = std::make_unique<Voice>();
        g_voice = voice.get();
        // The engine starts in the background; give it its moment, as the
        // program has it long before the first race.
        for (int i = 0; i < 300 && !voice->speech.Available(); ++i) {
            QEventLoop loop;
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
        }
        std::printf("announcements: %s\n",
                    voice->speech.Available()
                        ? "on, speech engine ready"
                        : qPrintable(QStringLiteral("on, but no engine: ") + voice->speech.Problem()));
    }

    Settings settings;
    settings.laps = std::max(10, parser.value(laps).toInt());
    settings.lanes = std::clamp(parser.value(lanes).toInt(), 1, 8);
    settings.meanLap = std::max(0.4, parser.value(mean).toDouble());
    settings.spread = settings.meanLap / 4;
    settings.sensorTruth = parser.isSet(sensor);
    settings.idleMs = std::max(0, static_cast<int>(parser.value(idle).toDouble() * 1000));
    settings.growthLaps = std::max(0, parser.value(growthLaps).toInt());
    settings.wakeEveryRead = parser.isSet(everyRead);

    const Condition conditions[] = {
        {"bytes one by one", 0, false},
        {"16 ms bursts", 16, false},
        {"GUI blocked 50 ms / 200 ms", 0, true},
    };
    const char* keys[] = {"bytes", "bursts", "blocked"};

    std::printf("lap_timing: %d lanes, laps of %.2f s +- %.2f s, %d laps per condition\n",
                settings.lanes, settings.meanLap, settings.spread, settings.laps);
    std::printf("lap-time error |counted - true| in ms, true = %s\n\n",
                settings.sensorTruth ? "when the car reached the sensor"
                                     : "when the box's first byte showing the pass was complete");
    std::printf("%-28s %-8s %5s %8s %8s %8s %9s %9s %8s\n", "condition", "method", "laps", "median",
                "p99", "max", "CPU", "GUI thr.", "wakes/s");
    bool goalMet = true;
    for (size_t i = 0; i < sizeof conditions / sizeof conditions[0]; ++i) {
        if (parser.isSet(only) && parser.value(only) != QLatin1String(keys[i]))
            continue;
        const Result r = run(conditions[i], settings);
        std::printf("%-28s %-8s %5d %8.3f %8.3f %8.3f %7.2f %% %7.2f %% %8.0f\n",
                    conditions[i].name, "arrival", r.arrival.laps, r.arrival.median, r.arrival.p99,
                    r.arrival.max, r.racing.all, r.racing.gui, r.racing.wakes);
        std::printf("%-28s %-8s %5d %8.3f %8.3f %8.3f\n", "", "naive", r.naive.laps, r.naive.median,
                    r.naive.p99, r.naive.max);
        if (settings.idleMs > 0)
            std::printf("%-28s streaming, nothing racing: CPU %.2f %%, GUI thread %.2f %%, "
                        "%.0f wakes/s\n",
                        "", r.idle.all, r.idle.gui, r.idle.wakes);
        std::printf("%-28s CPU in each quarter of the laps: %.2f %.2f %.2f %.2f %%\n", "",
                    r.quarters[0], r.quarters[1], r.quarters[2], r.quarters[3]);
        if (r.phantoms > 0)
            std::printf("%-28s %d counted passes the box never sent (phantoms)\n", "", r.phantoms);
        if (r.misTimed > 0)
            std::printf("%-28s %d passes counted more than 5 ms off the box's (worst %+.1f ms)\n",
                        "", r.misTimed, r.worstMisTimed);
        if (r.missed > 0)
            std::printf("%-28s %d box passes not counted\n", "", r.missed);
        std::fflush(stdout);
        goalMet = goalMet && r.arrival.p99 <= 1.2 && r.racing.all < 5 && r.arrival.laps > 0;
    }
    std::printf("\ngoal: p99 <= 1.200 ms and CPU < 5 %% of one core (arrival): %s\n",
                goalMet ? "met" : "NOT met");
    std::printf("CPU: the program's own use per second of wall time, the box emulator's thread "
                "excluded; wakes/s: how often the GUI thread was told of bytes.\n");
    if (voice)
        std::printf("announcements: %d spoken, %d dropped as stale or replaced\n",
                    voice->speech.Spoken(), voice->speech.Dropped());
    g_voice = nullptr;
    if (settings.growthLaps > 0)
        growth(settings);
    return 0;
}
