/*
 * Drives the serial port component against a box simulator that serves a pseudo-terminal. It
 * checks the defaults, the line settings handed to the device, the errors raised while closed or
 * while settings are locked, reception and writing, reopening, a lost line and the holding back of
 * quiet bytes. Before each test, init starts the simulator and sets environment variables so that
 * COM1 and COM2 name its device and COM3 names a path that does not exist; each test then picks
 * its device with SetCOMPort alone. Errors arrive as TESerialCommunication exceptions, which
 * messageOf turns into text. Arrivals are awaited with QTRY macros bounded by kWait.
 */
#include "BoxSimulator.h"
#include "HresCounter.h"
#include "TSerialCommunication.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

// The serial port component against the box emulator on a pseudo-terminal.
namespace {
// Upper bound for every QTRY wait. The polls return as soon as their condition holds, so a passing
// test does not spend it.
constexpr int kWait = 10000; // ms

// Runs the action and returns the message of any TESerialCommunication it throws, or an empty
// string if it returns normally. Other exception types pass through, so a comparison with kNotOpen
// fails both when nothing is thrown and when a different error is.
QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const TESerialCommunication& e) {
        return QString::fromLatin1(e.what());
    }
    return QString();
}

// Expected texts of the two errors: use of a closed port, and a settings change on an open one.
const QString kNotOpen = QStringLiteral("The port is not open.");
const QString kCannotChange = QStringLiteral("Can not change settings while the port is open.");
} // namespace

class tst_TSerialCommunication : public QObject {
    Q_OBJECT
private slots:
    void init();
    void freshComponentIsClosedAndQuiet();
    void lineSettingsHandedToTheDevice_data();
    void lineSettingsHandedToTheDevice();
    void missingDeviceCannotBeOpened();
    void settingsAreLockedWhileOpen();
    void receivesOnTheOwnersThreadAndReadsNoMoreThanAsked();
    void writesReachTheBox();
    void openTwiceReopens();
    void unpluggedAdapterLeavesASilentPort();
    void quietBytesWaitAPassIsToldAtOnce();

private:
    BoxSimulator m_box;
};

// Runs before every test function, so each test gets a freshly started simulator.
// settingsAreLockedWhileOpen confirms that COM1 resolves to the simulator's device path through
// these variables.
void tst_TSerialCommunication::init() {
    QVERIFY(m_box.Start({}));
    qputenv("KARTELLO_COM1", m_box.DevicePath().toLocal8Bit());
    qputenv("KARTELLO_COM2", m_box.DevicePath().toLocal8Bit());
    qputenv("KARTELLO_COM3", "/nonexistent/port");
}

// Defaults of an unopened port are COM2, 9600 baud, 8 data bits, no parity, one stop bit and an
// empty queue. CheckInput emits nothing, and each read or write throws the not-open error rather
// than returning zero.
void tst_TSerialCommunication::freshComponentIsClosedAndQuiet() {
    TSerialCommunication port;
    QSignalSpy received(&port, &TSerialCommunication::OnReceiveData);
    QVERIFY(!port.GetActive());
    QCOMPARE(port.COMPort(), cpCOM2);
    QCOMPARE(port.BaudRate(), br9600);
    QCOMPARE(port.DataBits(), TDataBits(8));
    QCOMPARE(port.Parity(), parNo);
    QCOMPARE(port.StopBits(), sbOne);
    QCOMPARE(port.GetInQue(), 0);
    port.CheckInput();
    QCOMPARE(received.count(), 0);
    uint8_t byte = 0;
    QCOMPARE(messageOf([&] { port.ReadBinary(&byte, 1); }), kNotOpen);
    QCOMPARE(messageOf([&] { port.WriteBinary(&byte, 1); }), kNotOpen);
    QCOMPARE(messageOf([&] { port.ReadString(); }), kNotOpen);
    QCOMPARE(messageOf([&] { port.WriteString("x"); }), kNotOpen);
    port.Close(); // closing a closed port is harmless
}

// The parity ordinal reaches the device unchanged, where 1 means odd and 2
// even: the program's parOdd gives the box's 8E1 line.
void tst_TSerialCommunication::lineSettingsHandedToTheDevice_data() {
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<int>("wantBaud");
    QTest::addColumn<int>("wantParity");
    QTest::addColumn<int>("wantStop");
    // Bits on the wire per character: one start bit, the data bits, one more if there is any
    // parity, then the stop bits. For example, 1 + 8 + 1 + 1 = 11 for the box's line, 1 + 7 + 0 +
    // 2 = 10 for the two-stop row, and 1 + 5 + 1 + 1.5 = 8.5 for the mark row.
    QTest::addColumn<double>("bitsPerCharacter");
    QTest::newRow("the box's line: parOdd is even parity")
        << int(br9600) << 8 << int(parOdd) << int(sbOne) << 9600 << int(QSerialPort::EvenParity)
        << int(QSerialPort::OneStop) << 11.0;
    QTest::newRow("parEven is odd parity")
        << int(br9600) << 8 << int(parEven) << int(sbOne) << 9600 << int(QSerialPort::OddParity)
        << int(QSerialPort::OneStop) << 11.0;
    QTest::newRow("no parity, two stop bits")
        << int(br115200) << 7 << int(parNo) << int(sbTwo) << 115200 << int(QSerialPort::NoParity)
        << int(QSerialPort::TwoStop) << 10.0;
    QTest::newRow("mark parity, one and a half")
        << int(br110) << 5 << int(parMark) << int(sbOne5) << 110 << int(QSerialPort::MarkParity)
        << int(QSerialPort::OneAndHalfStop) << 8.5;
    QTest::newRow("last baud rate")
        << int(br256000) << 8 << int(parNo) << int(sbOne) << 256000 << int(QSerialPort::NoParity)
        << int(QSerialPort::OneStop) << 10.0;
}

// Sets all four line settings on a closed port and reads back the QSerialPort-level values. Only
// the data bits are expected unchanged; the rest are compared with the enum values of the data
// row.
void tst_TSerialCommunication::lineSettingsHandedToTheDevice() {
    QFETCH(int, baud);
    QFETCH(int, dataBits);
    QFETCH(int, parity);
    QFETCH(int, stopBits);
    TSerialCommunication port;
    port.SetBaudRate(TBaudRate(baud));
    port.SetDataBits(TDataBits(dataBits));
    port.SetParity(TParity(parity));
    port.SetStopBits(TStopBits(stopBits));
    const SerialLineSettings s = port.LineSettings();
    QTEST(int(s.BaudRate), "wantBaud");
    QCOMPARE(int(s.DataBits), dataBits);
    QTEST(int(s.Parity), "wantParity");
    QTEST(int(s.StopBits), "wantStop");
    QTEST(s.BitsPerCharacter(), "bitsPerCharacter");
}

// An unopenable device makes Open throw and leaves the port inactive. The static CanOpen probes a
// port without an instance: false for the missing path, true for the simulator's.
void tst_TSerialCommunication::missingDeviceCannotBeOpened() {
    TSerialCommunication port;
    port.SetCOMPort(cpCOM3);
    QCOMPARE(messageOf([&] { port.Open(); }), QStringLiteral("Could not open the port."));
    QVERIFY(!port.GetActive());
    QVERIFY(!TSerialCommunication::CanOpen(cpCOM3));
    QVERIFY(TSerialCommunication::CanOpen(cpCOM1));
}

// While the port is open, every setter throws and keeps its old value, as the reads after the
// throws confirm. Closing empties the input queue and unlocks the setters again.
void tst_TSerialCommunication::settingsAreLockedWhileOpen() {
    TSerialCommunication port;
    port.SetCOMPort(cpCOM1);
    port.SetParity(parOdd);
    port.SetActive(true);
    QVERIFY(port.GetActive());
    QCOMPARE(port.DeviceName(), m_box.DevicePath());
    QCOMPARE(messageOf([&] { port.SetCOMPort(cpCOM3); }), kCannotChange);
    QCOMPARE(messageOf([&] { port.SetBaudRate(br300); }), kCannotChange);
    QCOMPARE(messageOf([&] { port.SetDataBits(7); }), kCannotChange);
    QCOMPARE(messageOf([&] { port.SetParity(parNo); }), kCannotChange);
    QCOMPARE(messageOf([&] { port.SetStopBits(sbTwo); }), kCannotChange);
    QCOMPARE(port.COMPort(), cpCOM1);
    QCOMPARE(port.BaudRate(), br9600);
    QCOMPARE(port.DataBits(), TDataBits(8));
    QCOMPARE(port.Parity(), parOdd);
    QCOMPARE(port.StopBits(), sbOne);
    // The open port cannot be opened a second time by anyone else.
    QVERIFY(!TSerialCommunication::CanOpen(cpCOM1));
    port.SetActive(false);
    QVERIFY(!port.GetActive());
    QCOMPARE(port.GetInQue(), 0);
    port.SetCOMPort(cpCOM3);
    QCOMPARE(port.COMPort(), cpCOM3);
}

// The simulator streams bytes unasked. The handler only records its thread and counts calls, so
// bytes pile up in the queue and the reads that follow can check that ReadBinary takes exactly the
// count asked.
void tst_TSerialCommunication::receivesOnTheOwnersThreadAndReadsNoMoreThanAsked() {
    TSerialCommunication port;
    port.SetCOMPort(cpCOM1);
    QThread* handlerThread = nullptr;
    int events = 0;
    connect(&port, &TSerialCommunication::OnReceiveData, this, [&](TSerialCommunication* sender) {
        QCOMPARE(sender, &port);
        handlerThread = QThread::currentThread();
        ++events;
    }); // does not drain: the bytes stay queued
    port.Open();
    // The signal is emitted from the event loop that this wait turns. Three bytes leave one for
    // ReadBinary and at least two for ReadStamped.
    QTRY_VERIFY_WITH_TIMEOUT(port.GetInQue() >= 3, kWait);
    QVERIFY(events > 0);
    QCOMPARE(handlerThread, QThread::currentThread());
    const int waiting = port.GetInQue();
    uint8_t bytes[4] = {0, 0, 0, 0};
    QCOMPARE(port.ReadBinary(bytes, 1), 1);
    QCOMPARE(bytes[0], uint8_t(0xFF));
    // Uses >= rather than ==, because more bytes may arrive between the two GetInQue calls.
    QVERIFY(port.GetInQue() >= waiting - 1);
    // Arrival times come in stream order and never from the future.
    uint8_t more[8];
    int64_t arrivals[8];
    // Takes up to 8 bytes, each with an arrival time on the port's Counter scale; n may be below 8
    // when fewer are queued.
    const int n = port.ReadStamped(more, arrivals, 8);
    QVERIFY(n >= 2);
    for (int i = 1; i < n; ++i)
        QVERIFY(arrivals[i] >= arrivals[i - 1]);
    QVERIFY(arrivals[n - 1] <= port.Counter()->now());
    const QByteArray rest = port.ReadString();
    // Every remaining byte equals the first one read, 0xFF; an empty rest also passes.
    QVERIFY(rest.count(char(0xFF)) == rest.size());
}

// Bytes written through both the binary and the string path reach the simulator in order. It
// records three control bytes; the leading 0x00 is not checked by value. After Close, a write
// throws instead of returning false.
void tst_TSerialCommunication::writesReachTheBox() {
    TSerialCommunication port;
    port.SetCOMPort(cpCOM2);
    port.Open();
    const uint8_t bytes[2] = {0x00, 0xBA};
    QVERIFY(port.WriteBinary(bytes, 2));
    QVERIFY(port.WriteString(QByteArray(1, char(0x84))));
    // Waits until all three bytes have crossed the pseudo-terminal and been recorded by the
    // simulator.
    QTRY_COMPARE_WITH_TIMEOUT(int(m_box.ControlBytes().size()), 3, kWait);
    QCOMPARE(m_box.ControlBytes()[1].Value, uint8_t(0xBA));
    QCOMPARE(m_box.ControlBytes()[2].Value, uint8_t(0x84));
    port.Close();
    QCOMPARE(messageOf([&] { port.WriteBinary(bytes, 1); }), kNotOpen);
}

void tst_TSerialCommunication::openTwiceReopens() {
    TSerialCommunication port;
    port.SetCOMPort(cpCOM1);
    port.Open();
    // Data must flow before the second Open, so that the wait after it shows reception resuming on
    // the reopened port.
    QTRY_VERIFY_WITH_TIMEOUT(port.GetInQue() > 0, kWait);
    port.Open(); // passes through closed: the queue starts empty again
    QVERIFY(port.GetActive());
    QTRY_VERIFY_WITH_TIMEOUT(port.GetInQue() > 0, kWait);
    const uint8_t byte = 0x80;
    QVERIFY(port.WriteBinary(&byte, 1));
}

// The device disappears while open: no crash, the port stays open from the
// program's point of view, but nothing arrives and writes fail.
void tst_TSerialCommunication::unpluggedAdapterLeavesASilentPort() {
    TSerialCommunication port;
    port.SetCOMPort(cpCOM1);
    int drained = 0;
    // Draining in the handler keeps the queue near empty. The count then shows data flowing before
    // the unplug, and nothing stale is left afterwards.
    connect(&port, &TSerialCommunication::OnReceiveData, this,
            [&] { drained += static_cast<int>(port.ReadString().size()); });
    port.Open();
    QTRY_VERIFY_WITH_TIMEOUT(drained > 10, kWait);
    m_box.Unplug();
    // The loss is noticed asynchronously, so it is polled. The port then still reports active,
    // WriteBinary returns false instead of throwing, and Close clears both the active and the lost
    // flags.
    QTRY_VERIFY_WITH_TIMEOUT(port.LineLost(), kWait);
    QVERIFY(port.GetActive());
    const uint8_t byte = 0x80;
    QVERIFY(!port.WriteBinary(&byte, 1));
    port.ReadString();
    QCOMPARE(port.GetInQue(), 0);
    port.Close();
    QVERIFY(!port.GetActive());
    QVERIFY(!port.LineLost());
}

// An idle box streams "no car" bytes: they must not wake the window for
// every read, but a pass is told at once, with every byte before it.
void tst_TSerialCommunication::quietBytesWaitAPassIsToldAtOnce() {
    TSerialCommunication port;
    port.SetCOMPort(cpCOM1);
    port.SetQuietByte(0xFF, 3600 * 1000); // never within this test
    int events = 0;
    QByteArray taken;
    connect(&port, &TSerialCommunication::OnReceiveData, this, [&] {
        ++events;
        taken += port.ReadString();
    });
    port.Open();
    QTRY_VERIFY_WITH_TIMEOUT(port.GetInQue() >= 50, kWait);
    // The handler would have drained the queue and counted an event. Fifty queued bytes with zero
    // events shows that quiet bytes alone raise no signal.
    QCOMPARE(events, 0);
    // Makes the simulator send its pass bytes; the test then waits for 0xFB among the bytes taken.
    m_box.PassNow(2);
    QTRY_VERIFY_WITH_TIMEOUT(taken.contains(char(0xFB)), kWait);
    // At least 50 bytes came before the first 0xFB in what the handler took. This shows the held
    // quiet bytes are delivered with it, not dropped.
    QVERIFY(taken.indexOf(char(0xFB)) >= 50);
    // Every byte taken is one of the two values.
    QCOMPARE(taken.count(char(0xFF)) + taken.count(char(0xFB)), taken.size());
}

QTEST_GUILESS_MAIN(tst_TSerialCommunication)
#include "tst_TSerialCommunication.moc"
