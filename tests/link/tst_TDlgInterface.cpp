#include "BoxSimulator.h"
#include "HresCounter.h"
#include "MessageBoxes.h"
#include "TDlgInterface.h"
#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TSerialCommunication.h"
#include "TSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

// The interface set-up dialog operated as the operator does, with clicks and
// keys, against the box emulator on a pseudo-terminal: what reaches the box,
// what the link and the settings hold afterwards, and the lane bars.
namespace {
constexpr int kWait = 10000; // ms

QList<int> sent(const BoxSimulator& box) {
    QList<int> bytes;
    for (const auto& c : box.ControlBytes())
        bytes.append(c.Value);
    return bytes;
}

QStringList g_notices;

// The link, its port and the dialog as the main window holds them.
struct Rig {
    ManualCounter clock;
    THresTimer timer{nullptr, &clock};
    TSerialCommunication port;
    TInterfaceLink link{port, timer};
    TSettings settings;
    TDlgInterface dlg{link};
    int powerToggles = 0;

    Rig() {
        link.ComPort = 0;
        port.SetCOMPort(cpCOM1);
        dlg.SetSettings(&settings);
        dlg.SetPowerToggle([this] { ++powerToggles; });
    }
    void show() {
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    }
};
} // namespace

class tst_TDlgInterface : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void controlBytes_data();
    void controlBytes();
    void choosingAnotherPortLetsGoOfTheBox();
    void openingLeavesTheLinkAsItIs();
    void portThatCannotOpen();
    void laneBarsFollowTheSensors();

private:
    BoxSimulator m_box;
    BoxSimulator m_second;
};

void tst_TDlgInterface::initTestCase() {
    MessageBoxHooks::setNoticeHook([](const QString&, const QString& text) { g_notices << text; });
}

void tst_TDlgInterface::init() {
    g_notices.clear();
    QVERIFY(m_box.Start({}));
    QVERIFY(m_second.Start({}));
    qputenv("KARTELLO_COM1", m_box.DevicePath().toLocal8Bit());
    qputenv("KARTELLO_COM2", m_second.DevicePath().toLocal8Bit());
    qputenv("KARTELLO_COM3", "/nonexistent/kartello-tty3");
    qputenv("KARTELLO_COM4", "/nonexistent/kartello-tty4");
}

void tst_TDlgInterface::cleanup() {
    m_box.Stop();
    m_second.Stop();
}

void tst_TDlgInterface::controlBytes_data() {
    QTest::addColumn<int>("sensitivity");
    QTest::addColumn<int>("relayBits");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<int>("relayBitsAfter");

    QTest::newRow("Interface EIN wakes the box")
        << 5 << 0x0A << false << "connect" << QList<int>{0x00, 0xDA} << 0x0A;
    QTest::newRow("Interface EIN off sends one zero")
        << 5 << 0x0A << true << "connect" << QList<int>{0x00} << 0x0A;
    QTest::newRow("sensitivity up two steps")
        << 0 << 0 << true << "right right" << QList<int>{0x90, 0xA0} << 0;
    QTest::newRow("sensitivity down keeps the relays")
        << 3 << 0x0A << true << "left" << QList<int>{0xAA} << 0x0A;
    QTest::newRow("power relay on and off switches the lights")
        << 0 << 0 << true << "R1 R1" << QList<int>{0x8A, 0x84} << 0x04;
    QTest::newRow("signal and red relays")
        << 1 << 0 << true << "R4 R2 R4" << QList<int>{0x91, 0x95, 0x94} << 0x04;
    QTest::newRow("green relay off") << 2 << 0x0A << true << "R3" << QList<int>{0xA8} << 0x08;
    QTest::newRow("relays change nothing while the port is closed")
        << 2 << 0 << false << "R4 R2 right" << QList<int>{} << 0;
}

void tst_TDlgInterface::controlBytes() {
    QFETCH(int, sensitivity);
    QFETCH(int, relayBits);
    QFETCH(bool, portOpen);
    QFETCH(QString, action);
    Rig rig;
    rig.link.LinkSensitivity = uint8_t(sensitivity);
    rig.settings.Sensitivity = uint8_t(sensitivity);
    rig.link.RelayBits = uint8_t(relayBits);
    if (portOpen)
        rig.port.Open();
    rig.show();
    QCOMPARE(rig.dlg.Connect->isChecked(), portOpen);
    QCOMPARE(rig.dlg.Sensit->value(), sensitivity);
    QCOMPARE(rig.dlg.SensitValue->text(), QString::number(sensitivity));
    for (int k = 0; k < 4; ++k)
        QCOMPARE(rig.dlg.R[k]->isChecked(), (relayBits & TDlgInterface::RelayBit[k]) != 0);
    QVERIFY(sent(m_box).isEmpty()); // showing the dialog sends nothing

    for (const QString& step : action.split(QLatin1Char(' '))) {
        if (step == QLatin1String("connect")) {
            QTest::mouseClick(rig.dlg.Connect, Qt::LeftButton);
        } else if (step == QLatin1String("right") || step == QLatin1String("left")) {
            rig.dlg.Sensit->setFocus();
            QTest::keyClick(rig.dlg.Sensit,
                            step == QLatin1String("right") ? Qt::Key_Right : Qt::Key_Left);
        } else {
            QTest::mouseClick(rig.dlg.R[step.mid(1).toInt() - 1], Qt::LeftButton);
        }
    }
    QFETCH(QList<int>, bytes);
    QTRY_COMPARE_WITH_TIMEOUT(sent(m_box), bytes, kWait);
    QTEST(int(rig.link.RelayBits), "relayBitsAfter");
    QCOMPARE(rig.port.GetActive(), portOpen || action == QLatin1String("connect"));
    QCOMPARE(int(rig.settings.Sensitivity), rig.dlg.Sensit->value());
    QCOMPARE(int(rig.link.LinkSensitivity), rig.dlg.Sensit->value());
    QCOMPARE(rig.dlg.SensitValue->text(), QString::number(rig.dlg.Sensit->value()));
}

void tst_TDlgInterface::choosingAnotherPortLetsGoOfTheBox() {
    Rig rig;
    rig.link.LinkSensitivity = 1;
    rig.link.ScanPorts();
    rig.port.Open();
    rig.show();
    QVERIFY(rig.dlg.P[0]->isChecked());
    QVERIFY(rig.dlg.P[1]->isEnabled());
    QVERIFY(!rig.dlg.P[2]->isEnabled());
    // Beside each slot the device it opens on this machine.
    QCOMPARE(rig.dlg.PortDevice[0]->text(), m_box.DevicePath());
    QCOMPARE(rig.dlg.PortDevice[1]->text(), m_second.DevicePath());
    QCOMPARE(rig.dlg.PortDevice[2]->text(), QStringLiteral("/nonexistent/kartello-tty3"));

    QTest::mouseClick(rig.dlg.P[1], Qt::LeftButton);
    QVERIFY(rig.dlg.P[1]->isChecked());
    QVERIFY(!rig.dlg.P[0]->isChecked());
    // The old box is left with track power on and green light, then let go.
    QTRY_COMPARE_WITH_TIMEOUT(sent(m_box), QList<int>{0x9A}, kWait);
    QVERIFY(!rig.port.GetActive());
    QVERIFY(!rig.dlg.Connect->isChecked());
    QCOMPARE(rig.link.InterfaceInfo().Caption, QStringLiteral("Interface inaktiv"));
    QCOMPARE(rig.port.COMPort(), cpCOM2);
    QCOMPARE(rig.link.ComPort, 1);
    QCOMPARE(rig.settings.ComPort, 1);

    // Interface EIN now wakes the newly chosen box.
    QTest::mouseClick(rig.dlg.Connect, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(sent(m_second), (QList<int>{0x00, 0x9A}), kWait);
    QCOMPARE(rig.port.DeviceName(), m_second.DevicePath());

    // A disabled slot cannot be chosen.
    QTest::mouseClick(rig.dlg.P[2], Qt::LeftButton);
    QCOMPARE(rig.port.COMPort(), cpCOM2);
    QVERIFY(rig.port.GetActive());
}

void tst_TDlgInterface::openingLeavesTheLinkAsItIs() {
    // Showing the dialog marks the current port without choosing it anew,
    // and a port the link holds open counts as free.
    Rig rig;
    rig.port.Open();
    rig.show();
    QVERIFY(rig.dlg.P[0]->isEnabled());
    QVERIFY(rig.dlg.P[0]->isChecked());
    QVERIFY(rig.port.GetActive());
    QVERIFY(rig.link.InterfaceTestOpen);
    QCOMPARE(rig.link.InterfaceInfo().Status, TInterfaceInfo::State::Initial);

    // A click on the port already chosen keeps the box, and the track
    // power stays off.
    QTest::mouseClick(rig.dlg.P[0], Qt::LeftButton);
    QVERIFY(rig.dlg.P[0]->isChecked());
    QVERIFY(rig.port.GetActive());
    QVERIFY(rig.dlg.Connect->isChecked());
    QVERIFY(!rig.link.PowerOn());
    QCOMPARE(rig.link.InterfaceInfo().Status, TInterfaceInfo::State::Initial);

    // F4 switches track power from the dialog too.
    QTest::keyClick(&rig.dlg, Qt::Key_F4);
    QCOMPARE(rig.powerToggles, 1);

    QTest::mouseClick(rig.dlg.CancelBtn, Qt::LeftButton);
    QVERIFY(!rig.dlg.isVisible());
    QVERIFY(!rig.link.InterfaceTestOpen);
    QVERIFY(rig.port.GetActive());
}

void tst_TDlgInterface::portThatCannotOpen() {
    // The current slot names a device that is gone: no port is marked, and
    // Interface EIN tells why nothing happens.
    Rig rig;
    rig.port.SetCOMPort(cpCOM3);
    rig.show();
    for (QRadioButton* button : rig.dlg.P)
        QVERIFY(!button->isChecked());
    QTest::mouseClick(rig.dlg.Connect, Qt::LeftButton);
    QCOMPARE(g_notices, QStringList{QStringLiteral("Could not open the port.")});
    QVERIFY(!rig.dlg.Connect->isChecked());
    QVERIFY(!rig.port.GetActive());
}

void tst_TDlgInterface::laneBarsFollowTheSensors() {
    Rig rig;
    rig.link.ActiveTracks = 4;
    rig.port.Open();
    rig.show();
    // Passes reach the bars through the link's dispatcher; lanes beyond
    // those in use are shown too.
    m_box.PassNow(2);
    m_box.PassNow(6);
    QTRY_COMPARE_WITH_TIMEOUT(rig.dlg.Bar[2]->value(), TDlgInterface::BarMax, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(rig.dlg.Bar[6]->value(), TDlgInterface::BarMax, kWait);
    QCOMPARE(rig.dlg.Bar[0]->value(), 0);
    QVERIFY(rig.dlg.Timer1->isActive());
    QCOMPARE(rig.dlg.Timer1->interval(), 500);
    // Six ticks of 500 ms empty a full bar.
    rig.dlg.Timer1->stop(); // the test gives the ticks
    for (int tick = 1; tick <= TDlgInterface::BarMax; ++tick) {
        rig.dlg.Timer1Timer();
        QCOMPARE(rig.dlg.Bar[2]->value(), TDlgInterface::BarMax - tick);
    }
    rig.dlg.Timer1Timer();
    QCOMPARE(rig.dlg.Bar[2]->value(), 0);

    // Closed, the dialog is fed no more.
    rig.dlg.accept();
    QVERIFY(!rig.dlg.Timer1->isActive());
    const uint32_t before = rig.link.ByteCount;
    m_box.PassNow(1);
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.ByteCount > before + 100, kWait);
    QCOMPARE(rig.dlg.Bar[1]->value(), 0);
}

QTEST_MAIN(tst_TDlgInterface)
#include "tst_TDlgInterface.moc"
