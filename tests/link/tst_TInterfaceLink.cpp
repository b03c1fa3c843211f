#include "ArrivalQueue.h"
#include "BoxSimulator.h"
#include "HresCounter.h"
#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TSerialCommunication.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

// The link protocol: dispatch rules driven byte by byte with a manual clock,
// the bytes it sends and its checks against the box emulator on a
// pseudo-terminal.
namespace {
constexpr int kWait = 10000; // ms

struct Pass {
    int lane;
    int32_t ticks;
    bool operator==(const Pass& o) const { return lane == o.lane && ticks == o.ticks; }
};

// One link with its timer, port and recorders. The manual clock is used
// unless the test needs real time (waits on real bytes).
struct Rig {
    ManualCounter clock;
    THresTimer timer;
    TSerialCommunication port;
    TInterfaceLink link;
    TLinkRaceView race;
    QList<Pass> passes;
    QList<int> activity;
    QList<QString> notices;
    QList<QString> questions;
    bool answer = false;
    int autoPauses = 0;

    explicit Rig(bool realClock = false)
        : timer(nullptr, realClock ? nullptr : &clock), link(port, timer) {
        link.SetPassHandler([this](int lane, int32_t ticks) { passes.append({lane, ticks}); });
        link.SetRaceView([this] { return race; });
        link.SetLaneActivityHandler([this](int lane) { activity.append(lane); });
        link.SetNoticeHandler([this](const QString& text) { notices.append(text); });
        link.SetQuestionHandler([this](const QString& text) {
            questions.append(text);
            return answer;
        });
        QObject::connect(&link, &TInterfaceLink::AutoPause, [this] { ++autoPauses; });
        link.ComPort = 0;
        port.SetCOMPort(cpCOM1);
    }
    int64_t at(int64_t ms) const { return ms * clock.frequency() / 1000; }
    void feed(int count, uint8_t wire = 0xFF) {
        for (int i = 0; i < count; ++i)
            link.DispatchStatus(wire, clock.now());
    }
    void open() { port.Open(); }
};

QList<int> sent(const BoxSimulator& box) {
    QList<int> bytes;
    for (const auto& c : box.ControlBytes())
        bytes.append(c.Value);
    return bytes;
}

QList<int> wakeUps(int pairs, int controlByte) {
    QList<int> bytes;
    for (int i = 0; i < pairs; ++i)
        bytes << 0x00 << controlByte;
    return bytes;
}
} // namespace

Q_DECLARE_METATYPE(QList<Pass>)
Q_DECLARE_METATYPE(TInterfaceInfo::State)

class tst_TInterfaceLink : public QObject {
    Q_OBJECT
private slots:
    void init();
    void dispatch_data();
    void dispatch();
    void passIsStampedWithItsArrival();
    void receivedBytesReachTheLanes();
    void controlBytes_data();
    void controlBytes();
    void powerDisplayFollowsWithThePortClosed();
    void deactivateLeavesTheTrackPowered();
    void checkDuringRaceOnlyWakesTheBox();
    void checkWithoutUsablePort();
    void checkMeasuresTheRate_data();
    void checkMeasuresTheRate();
    void secondDoubleClickDuringTheCheck();
    void startUpAgainstTheBox();
    void startUpWithSilentBox();
    void supervision_data();
    void supervision();
    void floodIsMeasuredPerSecond_data();
    void floodIsMeasuredPerSecond();
    void silenceIsNotClearedByResumedStream();
    void unpluggedDuringRacePausesIt();
    void simulationSwitch();
    void simulatedPasses_data();
    void simulatedPasses();
    void simulationQuestion_data();
    void simulationQuestion();
    void scanPorts();
    void byteFloodIsTakenInTurns();

private:
    void startBox(bool silent);
    BoxSimulator m_box;
};

void tst_TInterfaceLink::startBox(bool silent) {
    BoxSimulator::Options options;
    options.Silent = silent;
    QVERIFY(m_box.Start(options));
    qputenv("KARTELLO_COM1", m_box.DevicePath().toLocal8Bit());
}

void tst_TInterfaceLink::init() {
    startBox(true);
    qputenv("KARTELLO_COM3", "/nonexistent/port");
}

// --- Dispatch ----------------------------------------------------------------

enum TimerState { Stopped, Running, Paused };

void tst_TInterfaceLink::dispatch_data() {
    QTest::addColumn<int>("wire");
    QTest::addColumn<int>("lanes");
    QTest::addColumn<int>("timer");
    QTest::addColumn<int>("pauseCountdown");
    QTest::addColumn<int>("rolloutSeconds");
    QTest::addColumn<bool>("dialogOpen");
    QTest::addColumn<QList<Pass>>("passes");
    QTest::addColumn<QList<int>>("activity");
    QTest::addColumn<int>("lanesSeen");

    // The timer reads 1234 ms when the byte arrives; a paused timer froze at
    // 1000 ms; the roll-out froze the race at 4321 ms.
    const QList<int> none;
    QTest::newRow("idle byte") << 0xFF << 4 << int(Running) << 0 << 0 << true << QList<Pass>{}
                               << none << 0x00;
    QTest::newRow("lane 1") << 0xFE << 4 << int(Running) << 0 << 0 << false
                            << QList<Pass>{{0, 1234}} << none << 0x01;
    QTest::newRow("two lanes in one byte") << 0xFA << 4 << int(Running) << 0 << 0 << false
                                           << QList<Pass>{{0, 1234}, {2, 1234}} << none << 0x05;
    QTest::newRow("lane 8 not in use")
        << 0x7F << 4 << int(Running) << 0 << 0 << false << QList<Pass>{} << none << 0x80;
    QTest::newRow("lane 8 in use")
        << 0x7F << 8 << int(Running) << 0 << 0 << false << QList<Pass>{{7, 1234}} << none << 0x80;
    QTest::newRow("settled pause ignores the track")
        << 0xFE << 4 << int(Paused) << 1 << 0 << true << QList<Pass>{} << none << 0x00;
    QTest::newRow("settling pause counts at the frozen time")
        << 0xFD << 4 << int(Paused) << 3 << 0 << false << QList<Pass>{{1, 1000}} << none << 0x02;
    QTest::newRow("roll-out after the end, timer stopped")
        << 0xFE << 4 << int(Stopped) << 0 << 2 << false << QList<Pass>{{0, 4321}} << none << 0x01;
    QTest::newRow("roll-out of a pause")
        << 0xF7 << 4 << int(Paused) << 0 << 3 << false << QList<Pass>{{3, 4321}} << none << 0x08;
    QTest::newRow("roll-out counter while settling uses the timer")
        << 0xFE << 4 << int(Paused) << 4 << 1 << false << QList<Pass>{{0, 1000}} << none << 0x01;
    QTest::newRow("idle with the interface dialog open: every lane")
        << 0x7E << 4 << int(Stopped) << 0 << 0 << true << QList<Pass>{} << QList<int>{0, 7} << 0x81;
    QTest::newRow("idle, dialog closed")
        << 0xFE << 4 << int(Stopped) << 0 << 0 << false << QList<Pass>{} << none << 0x01;
}

void tst_TInterfaceLink::dispatch() {
    QFETCH(int, wire);
    QFETCH(int, timer);
    Rig rig;
    QFETCH(int, lanes);
    rig.link.ActiveTracks = lanes;
    QFETCH(int, pauseCountdown);
    QFETCH(int, rolloutSeconds);
    QFETCH(bool, dialogOpen);
    rig.race = {true, pauseCountdown, rolloutSeconds, 4321};
    rig.link.InterfaceTestOpen = dialogOpen;
    if (timer != Stopped) {
        rig.timer.Start();
        rig.clock.advanceMs(1000);
        if (timer == Paused)
            rig.timer.Pause();
        rig.clock.advanceMs(234);
    }
    rig.link.DispatchStatus(uint8_t(wire), rig.clock.now());
    QTEST(rig.passes, "passes");
    QTEST(rig.activity, "activity");
    QTEST(int(rig.link.LanesSeen), "lanesSeen");
    QCOMPARE(rig.link.ByteCount, 1u);
}

// A byte handled late (GUI thread busy) still counts at its arrival; one that
// arrived before the timer started is no pass of the race.
void tst_TInterfaceLink::passIsStampedWithItsArrival() {
    Rig rig;
    rig.race.RaceRunning = true;
    rig.link.InterfaceTestOpen = true;
    rig.clock.advanceMs(100);
    const int64_t beforeStart = rig.clock.now();
    rig.clock.advanceMs(10);
    rig.timer.Start();
    rig.clock.advanceMs(500);
    const int64_t arrived = rig.clock.now();
    rig.clock.advanceMs(300);
    rig.link.DispatchStatus(0xFB, arrived);
    rig.link.DispatchStatus(0xFE, beforeStart);
    QCOMPARE(rig.passes, (QList<Pass>{{2, 500}}));
    QCOMPARE(rig.activity, QList<int>{0});

    // Rolling out while a pause settles: the early byte takes the frozen
    // roll-out time, never a time before the start.
    rig.passes.clear();
    rig.race = {true, 4, 1, 4321};
    rig.link.DispatchStatus(0xFE, beforeStart);
    QCOMPARE(rig.passes, (QList<Pass>{{0, 4321}}));
}

// The whole road: the box's byte is read by the port's reader, announced on
// this thread and dispatched to the lane.
void tst_TInterfaceLink::receivedBytesReachTheLanes() {
    startBox(false);
    Rig rig(true);
    rig.open();
    rig.race.RaceRunning = true;
    rig.timer.Start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.ByteCount > 10, kWait);
    m_box.PassNow(1);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.passes.isEmpty(), kWait);
    QCOMPARE(rig.passes.first().lane, 1);
    QVERIFY(rig.passes.first().ticks >= 0 && rig.passes.first().ticks <= rig.timer.GetTicks());
    QCOMPARE(int(rig.link.LanesSeen), 0x02);
}

// --- Bytes sent ----------------------------------------------------------------

void tst_TInterfaceLink::controlBytes_data() {
    QTest::addColumn<int>("sensitivity");
    QTest::addColumn<int>("relayBits");
    QTest::addColumn<QString>("operations");
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<int>("relayBitsAfter");

    QTest::newRow("power on, sensitivity 3") << 3 << 0 << "on8" << QList<int>{0xBA} << 0x0A;
    QTest::newRow("power on then off") << 3 << 0 << "on8 off8" << QList<int>{0xBA, 0xB4} << 0x04;
    QTest::newRow("heat start, signal off repeated")
        << 0 << 0 << "on9 off1 off1" << QList<int>{0x8B, 0x8A, 0x8A} << 0x0A;
    QTest::newRow("track power off at start-up") << 0 << 0 << "power0" << QList<int>{0x84} << 0x04;
    QTest::newRow("track power on") << 7 << 0x04 << "power1" << QList<int>{0xFA} << 0x0A;
    QTest::newRow("new sensitivity resent unchanged") << 2 << 0 << "on0" << QList<int>{0xA0} << 0;
    QTest::newRow("red light relay alone")
        << 0 << 0x02 << "on4 off4" << QList<int>{0x86, 0x82} << 0x02;
    QTest::newRow("interface switched on in the dialog")
        << 5 << 0x0A << "wake" << QList<int>{0x00, 0xDA} << 0x0A;
}

void tst_TInterfaceLink::controlBytes() {
    Rig rig;
    rig.open();
    QFETCH(int, sensitivity);
    QFETCH(int, relayBits);
    QFETCH(QString, operations);
    rig.link.LinkSensitivity = uint8_t(sensitivity);
    rig.link.RelayBits = uint8_t(relayBits);
    for (const QString& op : operations.split(QLatin1Char(' '))) {
        const auto value = uint8_t(op.mid(op.startsWith(QLatin1String("on"))    ? 2
                                          : op.startsWith(QLatin1String("off")) ? 3
                                                                                : 5)
                                       .toInt());
        if (op.startsWith(QLatin1String("on")))
            rig.link.RelaysOn(value);
        else if (op.startsWith(QLatin1String("off")))
            rig.link.RelaysOff(value);
        else if (op.startsWith(QLatin1String("power")))
            rig.link.SetTrackPower(value != 0);
        else
            rig.link.SendWakeUp();
    }
    QFETCH(QList<int>, bytes);
    QTRY_COMPARE_WITH_TIMEOUT(sent(m_box), bytes, kWait);
    QTEST(int(rig.link.RelayBits), "relayBitsAfter");
}

void tst_TInterfaceLink::powerDisplayFollowsWithThePortClosed() {
    Rig rig;
    QSignalSpy display(&rig.link, &TInterfaceLink::PowerDisplayChanged);
    rig.link.RelaysOn(8);
    QCOMPARE(display.count(), 1);
    QCOMPARE(display.last().at(0).toBool(), true);
    QVERIFY(rig.link.PowerOn());
    rig.link.RelaysOff(9);
    QCOMPARE(display.last().at(0).toBool(), false);
    rig.link.RelaysOn(1); // not the power relay: the display stays
    QCOMPARE(display.count(), 2);
    QCOMPARE(rig.link.RelayBits, uint8_t(0));
    QVERIFY(!rig.link.SendByte(0x80));
    QCOMPARE(TInterfaceLink::PowerInfoText(true), QStringLiteral("Fahrstrom ist an"));
    QCOMPARE(TInterfaceLink::PowerInfoText(false), QStringLiteral("Fahrstrom ist aus"));
}

void tst_TInterfaceLink::deactivateLeavesTheTrackPowered() {
    Rig rig;
    rig.link.DeactivateInterface(); // closed: nothing happens
    QCOMPARE(rig.link.InterfaceInfo().Status, TInterfaceInfo::State::Initial);
    rig.open();
    rig.link.RelaysOff(8);
    rig.link.DeactivateInterface();
    QTRY_COMPARE_WITH_TIMEOUT(sent(m_box), (QList<int>{0x84, 0x8A}), kWait);
    QVERIFY(!rig.port.GetActive());
    const TInterfaceInfo& info = rig.link.InterfaceInfo();
    QCOMPARE(info.Status, TInterfaceInfo::State::Inactive);
    QCOMPARE(info.Caption, QStringLiteral("Interface inaktiv"));
    QCOMPARE(info.Colour, TInterfaceInfo::Red);
    QVERIFY(!info.Hint);
}

// --- Connection check ------------------------------------------------------------

void tst_TInterfaceLink::checkDuringRaceOnlyWakesTheBox() {
    Rig rig;
    rig.race.RaceRunning = true;
    rig.link.RelayBits = 0x0B;
    rig.link.LinkCheck();
    QVERIFY(rig.port.GetActive());
    QVERIFY(!rig.timer.Running()); // no measurement on the race's timer
    QTRY_COMPARE_WITH_TIMEOUT(sent(m_box), (QList<int>{0x00, 0x8B}), kWait);
    const TInterfaceInfo& info = rig.link.InterfaceInfo();
    QCOMPARE(info.Caption, QStringLiteral("Interface OK"));
    QCOMPARE(info.Colour, TInterfaceInfo::Silver);
    QVERIFY(!info.Hint);
}

void tst_TInterfaceLink::checkWithoutUsablePort() {
    Rig rig;
    rig.link.ComPort = -1; // no free port at start-up
    rig.link.LinkCheck();
    QVERIFY(!rig.port.GetActive());
    QCOMPARE(rig.link.InterfaceInfo().Caption, QStringLiteral("Interface ?"));

    rig.link.ComPort = 2;
    rig.port.SetCOMPort(cpCOM3); // its device does not exist
    QString message;
    try {
        rig.link.LinkCheck();
    } catch (const TESerialCommunication& e) {
        message = QString::fromLatin1(e.what());
    }
    QCOMPARE(message, QStringLiteral("Could not open the port."));
    QCOMPARE(rig.link.InterfaceInfo().Caption, QStringLiteral("Interface ?"));
    QVERIFY(rig.link.InterfaceInfo().Hint);
}

// The waits are replaced: each hands the link the bytes the box would have
// sent in that time and moves the clock on.
void tst_TInterfaceLink::checkMeasuresTheRate_data() {
    QTest::addColumn<int>("quietAttempts");
    QTest::addColumn<int>("bytesPerSecond");
    QTest::addColumn<TInterfaceInfo::State>("state");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("hint");
    QTest::addColumn<bool>("staysOpen");

    QTest::newRow("601 bytes") << 0 << 601 << TInterfaceInfo::State::Ok << "Interface OK" << false
                               << true;
    QTest::newRow("600 bytes") << 0 << 600 << TInterfaceInfo::State::LowRate
                               << "Check Port - Rate 600/sec." << true << true;
    QTest::newRow("answers at the fourth attempt")
        << 3 << 872 << TInterfaceInfo::State::Ok << "Interface OK" << false << true;
    QTest::newRow("more than a box can send") << 0 << 5000 << TInterfaceInfo::State::LowRate
                                              << "Check Port - Rate 5000/sec." << true << true;
    QTest::newRow("never answers") << 10 << 0 << TInterfaceInfo::State::NoAnswer
                                   << "Interface antwortet nicht" << true << false;
}

void tst_TInterfaceLink::checkMeasuresTheRate() {
    QFETCH(int, quietAttempts);
    QFETCH(int, bytesPerSecond);
    Rig rig;
    rig.link.LinkSensitivity = 1;
    int attempts = 0;
    rig.link.SetWaitHandler([&](int32_t ms) {
        if (ms == 100 && attempts++ >= quietAttempts)
            rig.feed(1);
        if (ms == 1000)
            rig.feed(bytesPerSecond);
        rig.clock.advanceMs(ms);
    });
    QSignalSpy changed(&rig.link, &TInterfaceLink::InterfaceInfoChanged);
    rig.link.LinkCheck();
    const TInterfaceInfo& info = rig.link.InterfaceInfo();
    QTEST(info.Status, "state");
    QTEST(info.Caption, "caption");
    QTEST(info.Hint, "hint");
    QCOMPARE(info.Colour, info.Status == TInterfaceInfo::State::Ok ? TInterfaceInfo::Silver
                                                                   : TInterfaceInfo::Red);
    QTEST(rig.port.GetActive(), "staysOpen");
    QCOMPARE(changed.count(), 1);
    QVERIFY(!rig.timer.Running());
    QCOMPARE(attempts, std::min(quietAttempts + 1, 10));
    QTRY_COMPARE_WITH_TIMEOUT(sent(m_box), wakeUps(quietAttempts, 0x90), kWait);
}

// The operator double-clicks the panel again while its check still
// measures: the check starts over, and ends with the port open and the
// panel telling the truth, so track power reaches the box.
void tst_TInterfaceLink::secondDoubleClickDuringTheCheck() {
    Rig rig;
    int measurements = 0;
    rig.link.SetWaitHandler([&](int32_t ms) {
        if (ms == 100)
            rig.feed(1);
        if (ms == 1000) {
            rig.feed(872);
            if (measurements++ == 0)
                rig.link.InterfaceInfoDblClick();
        }
        rig.clock.advanceMs(ms);
    });
    rig.link.InterfaceInfoDblClick();
    QCOMPARE(measurements, 2);
    QVERIFY(rig.port.GetActive());
    QCOMPARE(rig.link.InterfaceInfo().Status, TInterfaceInfo::State::Ok);
    rig.link.SetTrackPower(true);
    QTRY_COMPARE_WITH_TIMEOUT(sent(m_box), QList<int>{0x8A}, kWait);
}

// The program's first showing against a healthy box: "Interface OK" and
// track power switched off with the right byte.
void tst_TInterfaceLink::startUpAgainstTheBox() {
    startBox(false);
    Rig rig(true);
    rig.port.SetCOMPort(cpCOM4);
    rig.link.StartLink();
    QCOMPARE(rig.port.COMPort(), cpCOM1);
    QCOMPARE(rig.link.InterfaceInfo().Caption, QStringLiteral("Interface OK"));
    QVERIFY(rig.link.ByteCount > 600);
    QTRY_COMPARE_WITH_TIMEOUT(sent(m_box), QList<int>{0x84}, kWait);
    QVERIFY(!rig.link.PowerOn());
}

// A box that does not answer gets ten wake-up pairs, then the port is closed.
void tst_TInterfaceLink::startUpWithSilentBox() {
    Rig rig(true);
    rig.link.StartLink();
    QVERIFY(!rig.port.GetActive());
    QCOMPARE(rig.link.InterfaceInfo().Caption, QStringLiteral("Interface antwortet nicht"));
    QCOMPARE(rig.link.InterfaceInfo().Colour, TInterfaceInfo::Red);
    QTRY_COMPARE_WITH_TIMEOUT(sent(m_box), wakeUps(10, 0x80), kWait);
}

// --- Supervision -------------------------------------------------------------------

void tst_TInterfaceLink::supervision_data() {
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("racing");
    QTest::addColumn<int>("pauseCountdown");
    QTest::addColumn<int>("rolloutSeconds");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<bool>("simulation");
    QTest::addColumn<bool>("noAnswer");
    QTest::addColumn<int>("autoPauses");

    QTest::newRow("bytes came") << 5 << true << 0 << 0 << true << false << false << 0;
    QTest::newRow("silent while idle") << 0 << false << 0 << 0 << true << false << true << 0;
    QTest::newRow("silent during a race") << 0 << true << 0 << 0 << true << false << true << 1;
    QTest::newRow("silent in a pause") << 0 << true << 3 << 0 << true << false << true << 0;
    QTest::newRow("silent during the pause's roll-out")
        << 0 << true << 0 << 2 << true << false << true << 0;
    QTest::newRow("port closed") << 0 << true << 0 << 0 << false << false << false << 0;
    QTest::newRow("racing on the simulation") << 0 << true << 0 << 0 << true << true << false << 0;
}

void tst_TInterfaceLink::supervision() {
    Rig rig;
    QFETCH(bool, portOpen);
    QFETCH(bool, simulation);
    if (portOpen)
        rig.open();
    if (simulation)
        rig.link.SetSimulation(true);
    rig.feed(3);
    rig.link.Supervise(); // remembers the count
    QFETCH(int, bytes);
    rig.feed(bytes);
    QFETCH(bool, racing);
    QFETCH(int, pauseCountdown);
    QFETCH(int, rolloutSeconds);
    rig.race = {racing, pauseCountdown, rolloutSeconds, 0};
    rig.link.Supervise();
    QFETCH(bool, noAnswer);
    QCOMPARE(rig.link.InterfaceInfo().Status == TInterfaceInfo::State::NoAnswer, noAnswer);
    if (noAnswer) {
        QCOMPARE(rig.link.InterfaceInfo().Caption, QStringLiteral("Interface antwortet nicht"));
        QVERIFY(rig.link.InterfaceInfo().Hint);
    }
    QTEST(rig.autoPauses, "autoPauses");
}

// The rate is what the line delivered, read from the bytes' arrival stamps,
// however late or in whatever lumps the window takes them: the tick comes
// late while the window is busy (a modal start-light bar, a heat being
// recorded), and after the line paused for a moment the bytes of more than
// a second are taken in one tick. None of that is a flood; a device whose
// bytes come closer together than the line can carry is.
void tst_TInterfaceLink::floodIsMeasuredPerSecond_data() {
    QTest::addColumn<int>("untakenMs"); // the line's last ms before the first tick, not yet taken
    QTest::addColumn<int>("elapsedMs"); // from the first tick to the second
    QTest::addColumn<int>("bytes");     // taken in the second tick
    QTest::addColumn<int>("spanMs");    // their stamps, evenly spread, end at the second tick
    QTest::addColumn<int>("rate");      // 0: no flood
    QTest::newRow("healthy box, tick on time") << 0 << 1000 << 872 << 1000 << 0;
    QTest::newRow("healthy box, tick 2 s late") << 0 << 3000 << 2616 << 3000 << 0;
    QTest::newRow("healthy box, a paused line's bytes taken together")
        << 300 << 1000 << 1134 << 1300 << 0;
    QTest::newRow("too fast, tick on time") << 0 << 1000 << 1604 << 1000 << 1604;
    QTest::newRow("too fast, tick late") << 0 << 2000 << 3208 << 2000 << 1604;
    // The arrival clock stamps bytes faster than the line rate no earlier
    // than the one before: they bunch up.
    QTest::newRow("too fast, stamps bunched") << 0 << 1000 << 3000 << 0 << 3000;
}

void tst_TInterfaceLink::floodIsMeasuredPerSecond() {
    QFETCH(int, untakenMs);
    QFETCH(int, elapsedMs);
    QFETCH(int, bytes);
    QFETCH(int, spanMs);
    QFETCH(int, rate);
    Rig rig;
    rig.open();
    // `count` bytes stamped evenly over the `span` ms that end `before` ms
    // before now.
    auto feedSpread = [&rig](int count, int span, int before) {
        const int64_t end = rig.clock.now() - rig.at(before);
        for (int i = 1; i <= count; ++i)
            rig.link.DispatchStatus(0xFF, end - rig.at(span) * (count - i) / count);
    };
    rig.clock.advanceMs(5000);
    feedSpread(900 - untakenMs * 872 / 1000, 1000 - untakenMs, untakenMs);
    rig.link.Supervise(); // remembers the count and the last stamp
    QCOMPARE(rig.link.InterfaceInfo().Status == TInterfaceInfo::State::LowRate, false);
    rig.clock.advanceMs(elapsedMs);
    feedSpread(bytes, spanMs, 0);
    rig.link.Supervise();
    QCOMPARE(rig.link.InterfaceInfo().Status == TInterfaceInfo::State::LowRate, rate != 0);
    if (rate != 0)
        QCOMPARE(rig.link.InterfaceInfo().Caption, QStringLiteral("Check Port - Rate %1/sec.").arg(rate));
}

void tst_TInterfaceLink::silenceIsNotClearedByResumedStream() {
    Rig rig;
    rig.open();
    rig.link.Supervise();
    QCOMPARE(rig.link.InterfaceInfo().Status, TInterfaceInfo::State::NoAnswer);
    rig.feed(900);
    rig.link.Supervise();
    QCOMPARE(rig.link.InterfaceInfo().Status, TInterfaceInfo::State::NoAnswer);
}

void tst_TInterfaceLink::unpluggedDuringRacePausesIt() {
    startBox(false);
    Rig rig(true);
    rig.open();
    rig.race.RaceRunning = true;
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.ByteCount > 10, kWait);
    rig.link.Supervise();
    QCOMPARE(rig.autoPauses, 0);
    m_box.Unplug();
    QTRY_VERIFY_WITH_TIMEOUT(rig.port.LineLost(), kWait);
    rig.link.InterfaceReceiveData();
    rig.link.Supervise();
    rig.link.Supervise(); // certainly a second without bytes now
    QVERIFY(rig.autoPauses >= 1);
    QCOMPARE(rig.link.InterfaceInfo().Caption, QStringLiteral("Interface antwortet nicht"));
    rig.link.SetTrackPower(false); // writes to the lost line fail quietly
}

// --- Simulation --------------------------------------------------------------------

void tst_TInterfaceLink::simulationSwitch() {
    Rig rig;
    rig.open();
    QSignalSpy menu(&rig.link, &TInterfaceLink::SimulationChanged);
    rig.link.SimulationClick();
    QVERIFY(rig.link.Simulation());
    QCOMPARE(menu.last().at(0).toBool(), true);
    QVERIFY(rig.port.GetActive()); // switching on leaves the port open
    QCOMPARE(rig.link.InterfaceInfo().Caption, QStringLiteral("Interface Simulation"));
    QCOMPARE(rig.link.InterfaceInfo().Colour, TInterfaceInfo::Yellow);

    int waits = 0;
    rig.link.SetWaitHandler([&](int32_t ms) {
        ++waits;
        rig.feed(ms == 1000 ? 700 : 1);
        rig.clock.advanceMs(ms);
    });
    rig.link.SimulationClick(); // off: a full check
    QVERIFY(!rig.link.Simulation());
    QCOMPARE(menu.last().at(0).toBool(), false);
    QCOMPARE(waits, 2);
    QCOMPARE(rig.link.InterfaceInfo().Caption, QStringLiteral("Interface OK"));
}

void tst_TInterfaceLink::simulatedPasses_data() {
    QTest::addColumn<double>("trackLength");
    QTest::addColumn<int>("minLapTime");
    QTest::addColumn<int>("shortest");
    QTest::addColumn<int>("longest");
    // Laps of the default 6 s minimum would all be discarded at 5 or 6 s.
    QTest::newRow("10 m, 6 s minimum: 7 to 10 s") << 10.0 << 6 << 7 << 10;
    QTest::newRow("20 m, 6 s minimum: 10 to 13 s") << 20.0 << 6 << 10 << 13;
    QTest::newRow("10 m, four lanes: 5 to 8 s") << 10.0 << 0 << 5 << 8;
    QTest::newRow("3.9 m: half period 1") << 3.9 << 0 << 1 << 4;
    QTest::newRow("under 2 m: at least a second") << 1.5 << 0 << 1 << 3;
}

void tst_TInterfaceLink::simulatedPasses() {
    QFETCH(double, trackLength);
    Rig rig;
    rig.link.SetRandomSeed(42);
    rig.link.TrackLength = trackLength;
    QFETCH(int, minLapTime);
    rig.link.MinLapTime = minLapTime;
    rig.link.SetSimulation(true);
    rig.link.CountSecond();
    rig.link.GenerateSimulatedPasses(); // timer not running: nothing
    QVERIFY(rig.passes.isEmpty());

    rig.timer.Start();
    QMap<int, QList<int>> seconds; // lane -> seconds of its passes
    for (int tick = 0; tick < 200; ++tick) {
        rig.link.CountSecond();
        rig.clock.advanceMs(1000);
        const int before = int(rig.passes.size());
        rig.link.GenerateSimulatedPasses();
        for (int i = before; i < rig.passes.size(); ++i) {
            QCOMPARE(rig.passes[i].ticks, rig.timer.GetTicks());
            seconds[rig.passes[i].lane].append(rig.link.SecondCount);
        }
    }
    QCOMPARE(seconds.keys(), (QList<int>{0, 1, 2, 3}));
    QFETCH(int, shortest);
    QFETCH(int, longest);
    QSet<int> gapsSeen;
    for (const QList<int>& lane : seconds) {
        QCOMPARE(lane.first(), seconds[0].first()); // every lane starts on the first tick
        for (int i = 1; i < lane.size(); ++i) {
            const int gap = lane[i] - lane[i - 1];
            QVERIFY2(gap >= shortest && gap <= longest, qPrintable(QString::number(gap)));
            gapsSeen.insert(gap);
        }
    }
    QCOMPARE(gapsSeen.size(), longest - shortest + 1);

    rig.timer.Stop();
    rig.link.GenerateSimulatedPasses();
    QVERIFY(!rig.link.SimStarted);
}

void tst_TInterfaceLink::simulationQuestion_data() {
    QTest::addColumn<int>("byteCount");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("start");
    QTest::newRow("the last check heard the box") << 870 << false << false << true;
    QTest::newRow("silent box, operator says no") << 0 << false << true << false;
    QTest::newRow("silent box, operator says yes") << 0 << true << true << true;
}

void tst_TInterfaceLink::simulationQuestion() {
    Rig rig;
    QFETCH(int, byteCount);
    QFETCH(bool, answer);
    rig.link.ByteCount = uint32_t(byteCount);
    rig.answer = answer;
    QFETCH(bool, start);
    QCOMPARE(rig.link.AskSimulationBeforeRace(), start);
    QFETCH(bool, asked);
    QCOMPARE(rig.questions.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(rig.questions.first(),
                 QStringLiteral("Interface nicht bereit! Möchten Sie mit Interface-Simulation "
                                "starten?"));
    QCOMPARE(rig.link.Simulation(), asked && answer);
    if (rig.link.Simulation())
        QCOMPARE(rig.link.InterfaceInfo().Colour, TInterfaceInfo::Yellow);
}

// --- Port choice -------------------------------------------------------------------

void tst_TInterfaceLink::scanPorts() {
    for (int n = 1; n <= 4; ++n)
        qputenv(QByteArray("KARTELLO_COM") + QByteArray::number(n), "/nonexistent/port");
    Rig rig;
    rig.link.ScanPorts();
    QCOMPARE(rig.link.FirstFreePort, -1);
    QCOMPARE(rig.notices,
             QList<QString>{QStringLiteral("Es steht kein freier COM-Port zur Verfügung!")});

    qputenv("KARTELLO_COM2", m_box.DevicePath().toLocal8Bit());
    qputenv("KARTELLO_COM4", m_box.DevicePath().toLocal8Bit());
    rig.link.ScanPorts();
    QCOMPARE(rig.link.FirstFreePort, 1);
    QCOMPARE(rig.link.FreePorts, (std::array<bool, 4>{false, true, false, true}));
    QCOMPARE(rig.notices.size(), 1);
}

// A device that sends far faster than the line rate (here a pseudo-terminal
// written as fast as it goes): one receive turn takes only what waits at
// its start, the rest follows in later turns, so the event loop keeps
// turning for keys, the clock and F4; the panel then says the rate is wrong.
void tst_TInterfaceLink::byteFloodIsTakenInTurns() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
    const QByteArray slavePath = ptsname(master);
    const int slave = open(slavePath.constData(), O_RDWR | O_NOCTTY); // keeps the line up
    qputenv("KARTELLO_COM2", slavePath);
    Rig rig;
    rig.port.SetCOMPort(cpCOM2);
    rig.open();
    // The writer never blocks (a full line would hold it in write() for
    // good once the port stops reading), and it is stopped and joined on
    // every way out of the test, a failed check included.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    struct Flood {
        int master;
        std::atomic<bool> stop{false};
        std::thread writer;
        explicit Flood(int fd) : master(fd) {
            writer = std::thread([this] {
                const QByteArray idle(4096, char(0xFF));
                while (!stop)
                    if (write(master, idle.constData(), size_t(idle.size())) < 0 && errno != EAGAIN)
                        break;
            });
        }
        ~Flood() {
            stop = true;
            writer.join();
        }
    };
    struct Lines {
        int master, slave;
        ~Lines() {
            close(slave);
            close(master);
            qunsetenv("KARTELLO_COM2");
        }
    } lines{master, slave};
    Flood flood(master);
    QTRY_COMPARE_WITH_TIMEOUT(rig.port.GetInQue(), ArrivalQueue::Capacity, kWait);
    const uint32_t before = rig.link.ByteCount; // turns the event loop took already
    rig.link.InterfaceReceiveData();
    const uint32_t firstTurn = rig.link.ByteCount - before;
    QVERIFY(firstTurn >= uint32_t(ArrivalQueue::Capacity));
    QVERIFY2(firstTurn <= uint32_t(ArrivalQueue::Capacity) + 64,
             qPrintable(QString::number(firstTurn)));
    // Later turns go on taking the flood; a timer still gets its turn.
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    QTRY_VERIFY_WITH_TIMEOUT(timerRan && rig.link.ByteCount > before + 4 * firstTurn, kWait);
    rig.link.Supervise();
    QCOMPARE(rig.link.InterfaceInfo().Status, TInterfaceInfo::State::LowRate);
    rig.port.Close();
}

QTEST_GUILESS_MAIN(tst_TInterfaceLink)
#include "tst_TInterfaceLink.moc"
