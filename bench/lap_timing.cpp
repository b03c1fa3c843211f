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
#include "BoxSimulator.h"
#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TSerialCommunication.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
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

struct Result {
    Stats arrival, naive;
    int unmatched = 0;
    double cpuPercent = 0;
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
};

Result run(const Condition& condition, const Settings& settings) {
    Result result;
    BoxSimulator box;
    BoxSimulator::Options options;
    options.BurstMs = condition.burstMs;
    options.HoldBytes = 8;
    QString error;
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
    // The lane takes the first byte of a pass; the car's further bytes fall
    // inside its minimum lap time.
    link.SetPassHandler([&](int lane, int32_t ticks) {
        const int32_t naive = timer.GetTicks();
        if (ticks - lastPass[lane] < 300)
            return;
        if (lastPass[lane] < 0)
            ++lanesStarted;
        lastPass[lane] = ticks;
        counted.push_back({lane, ticks, naive});
        if (static_cast<int>(counted.size()) - lanesStarted >= settings.laps)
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

    // Let the stream settle, then race.
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    const int64_t cpuStart = processCpuNs() - box.ThreadCpuNs();
    const auto wallStart = std::chrono::steady_clock::now();
    timer.Start();
    box.StartRandomLaps(settings.lanes, settings.meanLap, settings.spread, settings.seed,
                        BoxSimulator::NowNs() + 200'000'000);
    loop.exec();
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.cpuPercent =
        double(processCpuNs() - box.ThreadCpuNs() - cpuStart) / 1e9 / result.seconds * 100;
    box.StopRandomLaps();
    blocker.stop();

    // Match each counted pass with the box's record of it, lane by lane.
    const int64_t start = timer.StartCount(); // steady-clock ns, like the box's times
    const auto passes = box.Passes();
    std::vector<double> arrivalErrors, naiveErrors;
    for (int lane = 0; lane < settings.lanes; ++lane) {
        std::vector<double> truth; // ms of race time
        for (const auto& p : passes)
            if (p.Lane == lane)
                truth.push_back(double((settings.sensorTruth ? p.Ns : p.ByteNs) - start) / 1e6);
        int previousIndex = -1;
        const Counted* previous = nullptr;
        size_t j = 0;
        for (const Counted& c : counted) {
            if (c.lane != lane)
                continue;
            while (j + 1 < truth.size() &&
                   std::abs(truth[j + 1] - c.ticks) < std::abs(truth[j] - c.ticks))
                ++j;
            if (j >= truth.size() || std::abs(truth[j] - c.ticks) > 5.0) {
                ++result.unmatched;
                previous = nullptr;
                continue;
            }
            if (previous && previousIndex == static_cast<int>(j) - 1) {
                const double trueLap = truth[j] - truth[j - 1];
                arrivalErrors.push_back(double(c.ticks - previous->ticks) - trueLap);
                naiveErrors.push_back(double(c.naive - previous->naive) - trueLap);
            }
            previous = &c;
            previousIndex = static_cast<int>(j);
        }
    }
    result.arrival = statsOf(arrivalErrors);
    result.naive = statsOf(naiveErrors);
    port.Close();
    box.Stop();
    return result;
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
    parser.addOptions({laps, lanes, mean, only, sensor});
    parser.process(app);

    Settings settings;
    settings.laps = std::max(10, parser.value(laps).toInt());
    settings.lanes = std::clamp(parser.value(lanes).toInt(), 1, 8);
    settings.meanLap = std::max(0.4, parser.value(mean).toDouble());
    settings.spread = settings.meanLap / 4;
    settings.sensorTruth = parser.isSet(sensor);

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
    std::printf("%-28s %-8s %5s %8s %8s %8s %9s\n", "condition", "method", "laps", "median", "p99",
                "max", "CPU");
    bool goalMet = true;
    for (size_t i = 0; i < sizeof conditions / sizeof conditions[0]; ++i) {
        if (parser.isSet(only) && parser.value(only) != QLatin1String(keys[i]))
            continue;
        const Result r = run(conditions[i], settings);
        std::printf("%-28s %-8s %5d %8.3f %8.3f %8.3f %7.2f %%\n", conditions[i].name, "arrival",
                    r.arrival.laps, r.arrival.median, r.arrival.p99, r.arrival.max, r.cpuPercent);
        std::printf("%-28s %-8s %5d %8.3f %8.3f %8.3f\n", "", "naive", r.naive.laps, r.naive.median,
                    r.naive.p99, r.naive.max);
        if (r.unmatched > 0)
            std::printf("%-28s %d counted passes without a matching box pass\n", "", r.unmatched);
        std::fflush(stdout);
        goalMet = goalMet && r.arrival.p99 <= 1.2 && r.cpuPercent < 5 && r.arrival.laps > 0;
    }
    std::printf("\ngoal: p99 <= 1.200 ms and CPU < 5 %% of one core (arrival): %s\n",
                goalMet ? "met" : "NOT met");
    std::printf("CPU: the program's own use per second of racing, the box emulator's thread "
                "excluded.\n");
    return 0;
}
