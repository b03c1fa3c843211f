/*
 * Drives the box emulator through the pseudo-terminal it opens and checks what arrives at the far
 * end. Each test starts a BoxSimulator, opens its DevicePath with a QSerialPort inside Line, and
 * waits with QTRY macros while the emulator streams bytes on its own. The checks are made against
 * the stream received and against the emulator's own logs of passes, control bytes and write
 * counts. The last test covers the text parser for scripted passes on its own, without starting a
 * box.
 */
#include "BoxScript.h"
#include "BoxSimulator.h"

#include <QSerialPort>
#include <QTest>
#include <algorithm>

// The box emulator seen from the other end of its pseudo-terminal.
namespace {
// Every QTRY wait in this file uses this limit in milliseconds; passing conditions end the wait as
// soon as they hold.
constexpr int kWait = 10000; // ms; generous, the machine may be busy

// The reading end of the line: it appends every chunk to received, keeps the size of the largest
// chunk in largestRead, and sets failed when the device goes away.
struct Line {
    QSerialPort port;
    QByteArray received;
    int largestRead = 0;
    bool failed = false;
    explicit Line(const QString& device) : port(device) {
        QObject::connect(&port, &QSerialPort::readyRead, [this] {
            const QByteArray chunk = port.readAll();
            largestRead = std::max(largestRead, static_cast<int>(chunk.size()));
            received += chunk;
        });
        QObject::connect(&port, &QSerialPort::errorOccurred,
                         [this](QSerialPort::SerialPortError e) {
                             // Only read and resource errors count as the line ending; other port
                             // errors leave it open and failed false.
                             if (e == QSerialPort::ReadError || e == QSerialPort::ResourceError) {
                                 failed = true;
                                 // The close is queued to the event loop so that the port is not
                                 // closed inside the signal that reports its own error.
                                 QMetaObject::invokeMethod(
                                     &port, [this] { port.close(); }, Qt::QueuedConnection);
                             }
                         });
    }
};
} // namespace

class tst_BoxSimulator : public QObject {
    Q_OBJECT
private slots:
    void streamsIdleBytesAndHoldsPassesLow();
    void passesOfSeveralLanesShareBytes();
    void logsControlBytes();
    void silentBoxSendsNothing();
    void burstsHandOverManyBytesAtOnce();
    void randomLapsStayAroundTheMean();
    void randomLapsStopWhileTrackPowerIsOff();
    void unplugEndsTheLine();
    void script_data();
    void script();
};

void tst_BoxSimulator::streamsIdleBytesAndHoldsPassesLow() {
    BoxSimulator box;
    BoxSimulator::Options options;
    // With HoldBytes at 5, one pass must show as exactly five 0xFB bytes in a row among the idle
    // 0xFF bytes.
    options.HoldBytes = 5;
    QVERIFY(box.Start(options));
    Line line(box.DevicePath());
    QVERIFY(line.port.open(QIODevice::ReadWrite));
    // Twenty idle bytes prove the stream runs before the pass is injected.
    QTRY_VERIFY_WITH_TIMEOUT(line.received.size() >= 20, kWait);
    box.PassNow(2);
    // Waiting for a trailing 0xFF makes sure the held run has ended and the line is back to idle.
    QTRY_VERIFY_WITH_TIMEOUT(
        line.received.count(char(0xFB)) == 5 && line.received.endsWith(char(0xFF)), kWait);
    for (char c : line.received)
        QVERIFY(uchar(c) == 0xFF || uchar(c) == 0xFB);
    const QByteArray held(5, char(0xFB));
    QVERIFY(line.received.contains(held)); // five bytes in a row
    const auto passes = box.Passes();
    QCOMPARE(int(passes.size()), 1);
    QCOMPARE(passes[0].Lane, 2);
    QVERIFY(passes[0].ByteNs >= passes[0].Ns);
    // The pass byte goes out within one character time of the pass; the +1 covers the fraction
    // lost when CharacterNs is cut to an integer.
    QVERIFY(passes[0].ByteNs < passes[0].Ns + int64_t(box.CharacterNs()) + 1);
}

void tst_BoxSimulator::passesOfSeveralLanesShareBytes() {
    BoxSimulator box;
    QVERIFY(box.Start({}));
    Line line(box.DevicePath());
    QVERIFY(line.port.open(QIODevice::ReadWrite));
    // The pass is set 20 ms ahead so that both lanes are queued before it falls due and land in
    // the same bytes.
    const int64_t at = BoxSimulator::NowNs() + 20'000'000;
    box.SchedulePass(0, at);
    box.SchedulePass(7, at);
    QTRY_VERIFY_WITH_TIMEOUT(line.received.count(char(0x7E)) == 8, kWait);
}

void tst_BoxSimulator::logsControlBytes() {
    BoxSimulator box;
    QVERIFY(box.Start({}));
    Line line(box.DevicePath());
    QVERIFY(line.port.open(QIODevice::ReadWrite));
    const int64_t before = BoxSimulator::NowNs();
    // The length 2 is given so that the leading zero byte is written and not taken as the string's
    // end.
    line.port.write(QByteArray("\x00\xBA", 2));
    line.port.flush();
    QTRY_COMPARE_WITH_TIMEOUT(int(box.ControlBytes().size()), 2, kWait);
    const auto log = box.ControlBytes();
    QCOMPARE(log[0].Value, uint8_t(0x00));
    QCOMPARE(log[1].Value, uint8_t(0xBA));
    // Timestamps start no earlier than the write and keep the order in which the bytes were sent.
    QVERIFY(log[0].Ns >= before && log[1].Ns >= log[0].Ns);
}

void tst_BoxSimulator::silentBoxSendsNothing() {
    BoxSimulator box;
    QVERIFY(box.Start({}));
    box.SetSilent(true);
    const uint64_t sent = box.BytesSent();
    const uint64_t elapsed = box.SlotsElapsed();
    box.PassNow(1);
    // More than 50 slots must pass, so the emulator has been running while the byte count stayed
    // still.
    QTRY_VERIFY_WITH_TIMEOUT(box.SlotsElapsed() > elapsed + 50, kWait);
    QCOMPARE(box.BytesSent(), sent);
    QVERIFY(box.Passes().empty()); // a pass while silent never shows
    box.SetSilent(false);
    QTRY_VERIFY_WITH_TIMEOUT(box.BytesSent() > sent, kWait);
}

void tst_BoxSimulator::burstsHandOverManyBytesAtOnce() {
    BoxSimulator box;
    BoxSimulator::Options options;
    options.BurstMs = 16;
    QVERIFY(box.Start(options));
    QTRY_VERIFY_WITH_TIMEOUT(box.Writes() >= 20, kWait);
    // 16 ms hold about 14 characters at 9600 baud.
    QVERIFY2(
        box.BytesSent() >= 10 * box.Writes(),
        qPrintable(QStringLiteral("%1 bytes in %2 writes").arg(box.BytesSent()).arg(box.Writes())));
}

void tst_BoxSimulator::randomLapsStayAroundTheMean() {
    BoxSimulator box;
    QVERIFY(box.Start({}));
    box.StartRandomLaps(2, 0.2, 0.05, 7);
    QTRY_VERIFY_WITH_TIMEOUT(box.Passes().size() >= 10, kWait);
    const auto passes = box.Passes();
    for (int lane = 0; lane < 2; ++lane) {
        int64_t previous = -1;
        for (const auto& p : passes) {
            QVERIFY(p.Lane < 2);
            if (p.Lane != lane)
                continue;
            // The first pass of a lane has no predecessor and is skipped; each later gap must lie
            // within 200 ms plus or minus 50 ms, widened by 1 ms each way.
            if (previous >= 0) {
                const int64_t gap = p.ByteNs - previous;
                QVERIFY2(gap >= 149'000'000 && gap <= 251'000'000,
                         qPrintable(QString::number(gap)));
            }
            previous = p.ByteNs;
        }
    }
}

// Cars stand while the program holds the track power off (start lights,
// pauses), so an emulated evening shows no false starts the program did not
// cause itself.
void tst_BoxSimulator::randomLapsStopWhileTrackPowerIsOff() {
    BoxSimulator box;
    QVERIFY(box.Start({}));
    Line line(box.DevicePath());
    QVERIFY(line.port.open(QIODevice::ReadWrite));
    box.StartRandomLaps(2, 0.1, 0.02, 7);
    QTRY_VERIFY_WITH_TIMEOUT(!box.Passes().empty(), kWait);
    line.port.write(QByteArray(1, char(0x80))); // power off
    QTRY_VERIFY_WITH_TIMEOUT(!box.TrackPower(), kWait);
    // The last logged control byte is the power-off write, so its time marks when the power went
    // off.
    const int64_t off = box.ControlBytes().back().Ns;
    QTest::qWait(400); // four laps' time: no car may pass in it
    for (const auto& p : box.Passes())
        QVERIFY2(p.ByteNs <= off + 5'000'000, qPrintable(QString::number(p.ByteNs - off)));
    line.port.write(QByteArray(1, char(0x88))); // power on
    QTRY_VERIFY_WITH_TIMEOUT(box.TrackPower(), kWait);
    const int64_t on = box.ControlBytes().back().Ns;
    QTRY_VERIFY_WITH_TIMEOUT(box.Passes().back().ByteNs > on, kWait);
    for (const auto& p : box.Passes())
        QVERIFY(p.ByteNs <= off + 5'000'000 || p.ByteNs >= on + 300'000'000);
}

void tst_BoxSimulator::unplugEndsTheLine() {
    BoxSimulator box;
    QVERIFY(box.Start({}));
    Line line(box.DevicePath());
    QVERIFY(line.port.open(QIODevice::ReadWrite));
    QTRY_VERIFY_WITH_TIMEOUT(!line.received.isEmpty(), kWait);
    box.Unplug();
    // failed is set only by the error handler in Line, so this waits for the port to report a read
    // or resource error.
    QTRY_VERIFY_WITH_TIMEOUT(line.failed, kWait);
}

void tst_BoxSimulator::script_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstLane");
    QTest::addColumn<double>("firstSeconds");
    // The comment line and the blank line are skipped, so two passes remain; lane 1 in the text
    // becomes Lane 0, and a run of spaces separates fields.
    QTest::newRow("passes, comments, blank lines") << "# lane seconds\n1 2.5\n\n8   10\n"
                                                   << true << 2 << 0 << 2.5;
    QTest::newRow("lane out of range") << "9 1.0\n" << false << 0 << 0 << 0.0;
    QTest::newRow("missing time") << "1\n" << false << 0 << 0 << 0.0;
    QTest::newRow("negative time") << "2 -1\n" << false << 0 << 0 << 0.0;
}

void tst_BoxSimulator::script() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    std::vector<BoxScriptPass> passes;
    QString error;
    QCOMPARE(ParseBoxScript(text, passes, &error), ok);
    if (!ok) {
        // A rejected script gives no pass counts to compare; only the error text is checked to
        // begin with the line it failed on.
        QVERIFY(error.startsWith(QLatin1String("line ")));
        return;
    }
    QFETCH(int, count);
    QFETCH(int, firstLane);
    QFETCH(double, firstSeconds);
    QCOMPARE(int(passes.size()), count);
    QCOMPARE(passes[0].Lane, firstLane);
    QCOMPARE(passes[0].Seconds, firstSeconds);
}

QTEST_GUILESS_MAIN(tst_BoxSimulator)
#include "tst_BoxSimulator.moc"
