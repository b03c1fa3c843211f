// board: what the live board's web server costs and how fast it is.
//
// A live model and its server on loopback with 100 WebSocket clients (in a
// thread of their own, as separate browsers would be). Figures:
//  - latency from a change reaching the model (a pass counted) to each
//    client having it: p50, p99, max (goal: p99 < 50 ms);
//  - the server thread's CPU and the time it is busy per change during a
//    simulated heat (four lanes, a lap every 1.2 to 2.2 s, the clock every
//    second), with 100 clients;
//  - the resident memory over an hour-long simulated evening (flat?);
//  - bench/lap_timing's figures without clients and with 100 clients fed by
//    a heat in this process meanwhile.
// The server runs in this program's main thread, as it does in the GUI
// thread of the program.
#include "BoardServer.h"
#include "LiveRace.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int Clients = 100;
constexpr int MaxSeq = 1 << 20;

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long RssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// When each change (by its number) was made.
std::vector<std::atomic<int64_t>> Made(MaxSeq);

// The crowd of clients, living in its own thread.
class Crowd : public QObject {
public:
    std::mutex lock;
    std::vector<int64_t> latencies; // ns, one per client and change measured
    std::array<std::atomic<int64_t>, Clients> lastSeq{};
    std::atomic<bool> measuring{false};

    void open(quint16 port) {
        for (int i = 0; i < Clients; ++i) {
            auto* s = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
            lastSeq[size_t(i)] = -1;
            connect(s, &QWebSocket::textMessageReceived, this, [this, i](const QString& m) {
                const int64_t now = NowNs();
                // "seq" is the message's last field or near the front; find it cheaply.
                const qsizetype at = m.lastIndexOf(QLatin1String("\"seq\":"));
                int64_t seq = -1;
                if (at >= 0) {
                    qsizetype end = at + 6;
                    while (end < m.size() && m[end].isDigit())
                        ++end;
                    seq = m.mid(at + 6, end - at - 6).toLongLong();
                }
                lastSeq[size_t(i)] = seq;
                if (measuring && seq > 0 && seq < MaxSeq && Made[size_t(seq)] > 0) {
                    std::lock_guard<std::mutex> g(lock);
                    latencies.push_back(now - Made[size_t(seq)]);
                }
            });
            s->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
        }
    }
    bool allAt(int64_t seq) const {
        for (const auto& s : lastSeq)
            if (s < seq)
                return false;
        return true;
    }
};

// A heat on four lanes: laps at random intervals, the clock every second.
class Heat {
public:
    explicit Heat(LiveRace& model) : m_model(model) {
        for (int i = 0; i < 4; ++i) {
            LiveRace::Lane l;
            l.lane = i + 1;
            l.active = true;
            l.colour = QStringLiteral("#ff0000");
            l.driver = QStringLiteral("DRV%1").arg(i + 1);
            l.name = QStringLiteral("Driver number %1").arg(i + 1);
            m_lanes.push_back(l);
            m_next[size_t(i)] = 1200 + int(QRandomGenerator::global()->bounded(1000));
        }
        m_race.mode = LiveRace::Mode::Heat;
        m_race.title = QStringLiteral("Clubabend");
        m_race.heats = 4;
        m_race.heat = 1;
        m_race.timeLeft = 180;
    }
    // Moves the simulated clock on to `ms`, making each change it brings;
    // `made` sees the time each was made.
    void advanceTo(int64_t ms) {
        while (true) {
            int lane = -1;
            int64_t due = (m_race.elapsed + 1) * 1000;
            for (int i = 0; i < 4; ++i)
                if (m_next[size_t(i)] < due) {
                    due = m_next[size_t(i)];
                    lane = i;
                }
            if (due > ms)
                return;
            if (lane < 0) {
                ++m_race.elapsed;
                m_race.timeLeft = m_race.timeLeft > 0 ? m_race.timeLeft - 1 : 180;
                mark();
                m_model.SetRace(m_race);
            } else {
                LiveRace::Lane& l = m_lanes[size_t(lane)];
                const int32_t lap = 1200 + int32_t(QRandomGenerator::global()->bounded(1000));
                ++l.laps;
                l.last = lap;
                l.best = l.best == 0 ? lap : std::min(l.best, lap);
                l.total += lap;
                m_next[size_t(lane)] += lap;
                // Positions as the model's feed would set them.
                std::vector<LiveRace::Lane*> order;
                for (auto& x : m_lanes)
                    order.push_back(&x);
                std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) {
                    return a->laps != b->laps ? a->laps > b->laps : a->total < b->total;
                });
                for (size_t k = 0; k < order.size(); ++k) {
                    order[k]->position = int(k) + 1;
                    order[k]->gapLaps = order[0]->laps - order[k]->laps;
                    order[k]->gapMs = order[k]->gapLaps ? 0 : order[k]->total - order[0]->total;
                }
                mark();
                const double before = ThreadCpuSeconds();
                m_model.SetLanes(m_lanes);
                busy.push_back((ThreadCpuSeconds() - before) * 1e6);
                ++laps;
            }
        }
    }
    std::vector<double> busy; // µs of the server thread per lap's changes
    int laps = 0;

private:
    void mark() {
        const int64_t seq = m_model.seq() + 1;
        if (seq < MaxSeq)
            Made[size_t(seq)] = NowNs();
    }
    LiveRace& m_model;
    LiveRace::Race m_race;
    std::vector<LiveRace::Lane> m_lanes;
    std::array<int64_t, 4> m_next{};
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Runs the event loop for `ms` while a heat runs in real time.
void RunHeat(Heat& heat, int ms) {
    QElapsedTimer clock;
    clock.start();
    const int64_t start = heat.laps == 0 ? 0 : 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] { heat.advanceTo(start + clock.elapsed()); });
    tick.start(5);
    // Wait in an event loop, not by polling processEvents: a poll returns at
    // once when nothing is due and would count its own spinning as the
    // server's CPU.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString LapTiming(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    QString out;
    while (!p.waitForFinished(50)) {
        out += QString::fromLocal8Bit(p.readAll());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return out + QString::fromLocal8Bit(p.readAll());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Latency, CPU and memory of the board's web server with 100 clients."));
    parser.addHelpOption();
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("Real seconds of the measured heat."),
                                     QStringLiteral("s"), QStringLiteral("30"));
    const QCommandLineOption lapTiming(
        QStringLiteral("lap-timing"), QStringLiteral("The lap_timing program (none: skip)."),
        QStringLiteral("path"),
        QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/lap_timing"))
            .absoluteFilePath());
    const QCommandLineOption lapTimingLaps(QStringLiteral("lap-timing-laps"),
                                           QStringLiteral("Laps per lap_timing condition."),
                                           QStringLiteral("n"), QStringLiteral("200"));
    parser.addOptions({seconds, lapTiming, lapTimingLaps});
    parser.process(app);

    LiveRace model;
    BoardServer server(model);
    const quint16 port = server.Start(QHostAddress::LocalHost, 0);
    if (port == 0) {
        std::fprintf(stderr, "board: cannot listen\n");
        return 1;
    }
    QThread crowdThread;
    crowdThread.start();
    auto* crowd = new Crowd;
    crowd->moveToThread(&crowdThread);
    QMetaObject::invokeMethod(crowd, [crowd, port] { crowd->open(port); });
    QElapsedTimer wait;
    wait.start();
    while (server.Clients() < Clients && wait.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("board: %d WebSocket clients on loopback (server in the main thread)\n",
                server.Clients());

    // 1. A heat in real time: latency and the server thread's cost.
    Heat heat(model);
    crowd->measuring = true;
    const double cpu0 = ThreadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    RunHeat(heat, parser.value(seconds).toInt() * 1000);
    const double cpu = ThreadCpuSeconds() - cpu0;
    const double wallS = double(wall.elapsed()) / 1000;
    crowd->measuring = false;
    // Let the last changes arrive.
    wait.restart();
    while (!crowd->allAt(model.seq()) && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::vector<double> ms;
    {
        std::lock_guard<std::mutex> g(crowd->lock);
        for (int64_t ns : crowd->latencies)
            ms.push_back(double(ns) / 1e6);
    }
    std::printf("\nheat: %.0f s, %d laps, %lld changes; %zu deliveries measured\n", wallS, heat.laps,
                static_cast<long long>(model.seq()), ms.size());
    std::printf("latency change -> client (ms): p50 %.2f  p99 %.2f  max %.2f   goal p99 < 50: %s\n",
                Percentile(ms, 0.5), Percentile(ms, 0.99), Percentile(ms, 1.0),
                Percentile(ms, 0.99) < 50 ? "met" : "MISSED");
    std::printf("server thread: CPU %.2f %% of one core; busy per lap (all changes to %d "
                "clients): p50 %.0f us  p99 %.0f us  max %.0f us\n",
                100 * cpu / wallS, Clients, Percentile(heat.busy, 0.5), Percentile(heat.busy, 0.99),
                Percentile(heat.busy, 1.0));
    std::printf("clients dropped: %d\n", server.Dropped());

    // 2. An hour-long evening as fast as the clients take it.
    std::printf("\nsimulated evening (resident memory, kB):");
    const long rss0 = RssKb();
    int64_t simMs = int64_t(wallS * 1000);
    for (int quarter = 1; quarter <= 4; ++quarter) {
        const int64_t end = simMs + 15 * 60 * 1000;
        while (simMs < end) {
            simMs += 2000;
            heat.advanceTo(simMs);
            // The clients keep up, as browsers on a network do.
            while (!crowd->allAt(model.seq()))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        std::printf("  %d min %ld", quarter * 15, RssKb());
        std::fflush(stdout);
    }
    std::printf("   (start %ld, %lld changes, %d clients, %d dropped)\n", rss0,
                static_cast<long long>(model.seq()), server.Clients(), server.Dropped());

    // 3. lap_timing without and with the clients being fed.
    const QString program = parser.value(lapTiming);
    if (program != QLatin1String("none") && QFileInfo::exists(program)) {
        const QStringList args{QStringLiteral("--laps"), parser.value(lapTimingLaps)};
        QMetaObject::invokeMethod(crowd, [crowd] { crowd->deleteLater(); });
        crowdThread.quit();
        crowdThread.wait();
        while (server.Clients() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::printf("\nlap_timing without clients:\n%s",
                    qPrintable(LapTiming(program, args)));
        QThread again;
        again.start();
        auto* crowd2 = new Crowd;
        crowd2->moveToThread(&again);
        QMetaObject::invokeMethod(crowd2, [crowd2, port] { crowd2->open(port); });
        while (server.Clients() < Clients)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The heat goes on while lap_timing runs.
        QElapsedTimer clock;
        clock.start();
        const int64_t base = simMs;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { heat.advanceTo(base + clock.elapsed()); });
        tick.start(5);
        std::printf("\nlap_timing with %d clients fed by a heat:\n%s", server.Clients(),
                    qPrintable(LapTiming(program, args)));
        tick.stop();
        QMetaObject::invokeMethod(crowd2, [crowd2] { crowd2->deleteLater(); });
        again.quit();
        again.wait();
    } else {
        QMetaObject::invokeMethod(crowd, [crowd] { crowd->deleteLater(); });
        crowdThread.quit();
        crowdThread.wait();
        std::printf("\nlap_timing: not run (%s)\n", qPrintable(program));
    }
    return 0;
}
