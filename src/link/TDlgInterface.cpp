/*
 * Builds the interface dialog's controls and connects each one to the link, so port, box, relay
 * and sensitivity changes reach the box through it. Showing the dialog reloads the port list,
 * boxes and slider from the link's state with m_busy set to mute the handlers, sets
 * InterfaceTestOpen and starts the half-second timer; hiding it clears the flag and stops the
 * timer. While the flag is set, the link passes sensor hits that carry no race time to
 * LaneActivity, which fills that lane's bar, and each timer tick drains the bars by one step. The
 * destructor returns the link's activity entry only if the link still exists.
 */
#include "TDlgInterface.h"

#include "MessageBoxes.h"
#include "SerialDevice.h"
#include "TESerialCommunication.h"
#include "TInterfaceLink.h"
#include "TSerialCommunication.h"
#include "TSettings.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

TDlgInterface::TDlgInterface(TInterfaceLink& link, QWidget* parent)
    : TDialogBase(parent), m_link(link) {
    GroupBox1 = new QGroupBox(this);
    auto* ports = new QGridLayout(GroupBox1);
    for (int n = 0; n < PortCount; ++n) {
        P[n] = new QRadioButton(GroupBox1);
        P[n]->setObjectName(QStringLiteral("P%1").arg(n + 1));
        PortDevice[n] = new QLabel(GroupBox1);
        PortDevice[n]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        ports->addWidget(P[n], n, 0);
        ports->addWidget(PortDevice[n], n, 1);
        // Only the operator's click chooses a port; marking the current one
        // when the dialog opens must not let go of the box.
        connect(P[n], &QRadioButton::clicked, this, [this, n] { P1Click(n); });
    }
    ports->setColumnStretch(1, 1);

    GroupBox2 = new QGroupBox(this);
    Sensit = new QSlider(Qt::Horizontal, GroupBox2);
    // Eight positions, 0 to 7, as many as the control byte's three sensitivity bits can carry;
    // single and page steps of 1 move one position per key press.
    Sensit->setRange(0, 7);
    Sensit->setTickInterval(1);
    Sensit->setSingleStep(1);
    Sensit->setPageStep(1);
    Sensit->setTickPosition(QSlider::TicksAbove);
    SensitValue = new QLabel(GroupBox2);
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(16);
    big.setBold(true);
    SensitValue->setFont(big);
    // Reserves room for two digits of the bold font beside the slider.
    SensitValue->setMinimumWidth(SensitValue->fontMetrics().horizontalAdvance(QLatin1Char('0')) *
                                 2);
    Label1 = new QLabel(GroupBox2);
    Label10 = new QLabel(GroupBox2);
    QFont small = Label1->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    Label1->setFont(small);
    Label10->setFont(small);
    auto* sensitivity = new QGridLayout(GroupBox2);
    sensitivity->addWidget(Sensit, 0, 0, 1, 2);
    sensitivity->addWidget(SensitValue, 0, 2, Qt::AlignCenter);
    sensitivity->addWidget(Label1, 1, 0, Qt::AlignLeft);
    sensitivity->addWidget(Label10, 1, 1, Qt::AlignRight);
    connect(Sensit, &QSlider::valueChanged, this, &TDlgInterface::SensitChange);

    GroupBox3 = new QGroupBox(this);
    auto* test = new QGridLayout(GroupBox3);
    Connect = new QCheckBox(GroupBox3);
    test->addWidget(Connect, 0, 0, 1, 2);
    connect(Connect, &QCheckBox::clicked, this, &TDlgInterface::ConnectClick);
    for (int k = 0; k < 4; ++k) {
        R[k] = new QPushButton(GroupBox3);
        R[k]->setCheckable(true);
        test->addWidget(R[k], k + 1, 0, 1, 2);
        // R[k] switches RelayBit[k], so R1 is track power (8) and R4 the signal (1).
        connect(R[k], &QPushButton::clicked, this, [this, k] { R1Click(k); });
    }
    for (int i = 0; i < LaneCount; ++i) {
        LaneLabel[i] = new QLabel(GroupBox3);
        Bar[i] = new QProgressBar(GroupBox3);
        // LaneActivity sets a bar to BarMax, and each Timer1 tick takes one step off it.
        Bar[i]->setRange(0, BarMax);
        Bar[i]->setValue(0);
        Bar[i]->setTextVisible(false);
        test->addWidget(LaneLabel[i], 5 + i, 0);
        test->addWidget(Bar[i], 5 + i, 1);
    }
    test->setColumnStretch(1, 1);

    OKBtn = new QPushButton(this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addWidget(GroupBox2);
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(GroupBox3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    Timer1 = new QTimer(this);
    // Started in FormShow and stopped in FormClose, so the bars drain only while the dialog shows.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TDlgInterface::Timer1Timer);

    // The link hands over the passes it gives no lane while the dialog shows.
    m_link.SetLaneActivityHandler([this](int lane) { LaneActivity(lane); });
    // A QPointer clears itself when the link is deleted, which lets the destructor tell whether
    // the link still exists.
    m_linkAlive = &m_link;

    RetranslateUi();
}

TDlgInterface::~TDlgInterface() {
    // The link may go first when both go with the main window.
    if (m_linkAlive) {
        // If the handler were left in place, the link would call LaneActivity on a destroyed
        // dialog.
        m_link.SetLaneActivityHandler(nullptr);
        m_link.InterfaceTestOpen = false;
    }
}

void TDlgInterface::RetranslateUi() {
    setWindowTitle(tr("Interface einstellen"));
    GroupBox1->setTitle(tr("Serieller Port"));
    for (int n = 0; n < PortCount; ++n) {
        P[n]->setText(tr("COM %1").arg(n + 1));
        PortDevice[n]->setText(DeviceText(n));
    }
    GroupBox2->setTitle(tr("Empfindlichkeit der Sensoren"));
    Label1->setText(tr("Starkes Licht"));
    Label10->setText(tr("Schwaches Licht"));
    GroupBox3->setTitle(tr("Testen"));
    Connect->setText(tr("Interface EIN"));
    R[0]->setText(tr("Relais Fahrstrom"));
    R[1]->setText(tr("Relais Rote Ampel"));
    R[2]->setText(tr("Relais Grüne Ampel"));
    R[3]->setText(tr("Relais Signal"));
    for (int i = 0; i < LaneCount; ++i)
        LaneLabel[i]->setText(tr("Bahn %1").arg(i + 1));
    OKBtn->setText(tr("OK"));
    CancelBtn->setText(tr("Abbrechen"));
}

QString TDlgInterface::DeviceText(int port) {
    const QString device = SerialDeviceName(static_cast<TCOMPort>(port));
    // A slot with no device name on this system shows the translated placeholder instead of an
    // empty label.
    return device.isEmpty() ? tr("(kein Gerät)") : device;
}

void TDlgInterface::showEvent(QShowEvent* event) {
    // Only show events the program causes run FormShow; spontaneous ones from the window system,
    // such as restoring a minimised window, leave the controls and the test flag as they are.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TDlgInterface::hideEvent(QHideEvent* event) {
    // Likewise, minimising the dialog keeps InterfaceTestOpen set and the timer running.
    if (!event->spontaneous())
        FormClose();
    QDialog::hideEvent(event);
}

void TDlgInterface::FormShow() {
    // Stays set to the end, so the slider's valueChanged raised below neither writes the settings
    // nor resends the control byte.
    m_busy = true;
    TSerialCommunication& port = m_link.Interface();
    const int current = static_cast<int>(port.COMPort());
    // Look again at what can be opened: an adapter plugged in after the
    // program started can be chosen at once. The port the link holds open
    // is free to it, though a second open would fail.
    for (int n = 0; n < PortCount; ++n) {
        const bool ours = port.GetActive() && n == current;
        m_link.FreePorts[n] = ours || TSerialCommunication::CanOpen(static_cast<TCOMPort>(n));
        P[n]->setEnabled(m_link.FreePorts[n]);
        PortDevice[n]->setText(DeviceText(n));
        PortDevice[n]->setEnabled(m_link.FreePorts[n]);
    }
    // Mark the current port only if it can be used; otherwise none.
    for (QRadioButton* button : P)
        button->setAutoExclusive(false);
    for (int n = 0; n < PortCount; ++n)
        P[n]->setChecked(n == current && m_link.FreePorts[n]);
    for (QRadioButton* button : P)
        button->setAutoExclusive(true);
    // Shows whether the port is open, not whether the box has been woken.
    Connect->setChecked(port.GetActive());
    Sensit->setValue(m_link.LinkSensitivity);
    SensitValue->setText(QString::number(Sensit->value()));
    for (int k = 0; k < 4; ++k)
        R[k]->setChecked((m_link.RelayBits & RelayBit[k]) != 0);
    for (QProgressBar* bar : Bar)
        bar->setValue(0);
    Timer1->start();
    // From here on, the link routes passes that carry no race time to LaneActivity.
    m_link.InterfaceTestOpen = true;
    m_busy = false;
}

void TDlgInterface::FormClose() {
    // Cleared first so that the link stops feeding bars that no longer show.
    m_link.InterfaceTestOpen = false;
    Timer1->stop();
}

void TDlgInterface::P1Click(int port) {
    if (m_busy || port < 0 || port >= PortCount)
        return;
    // A click on the port already in use chooses nothing new: the box is
    // kept, and the track power stays as it is.
    if (port == static_cast<int>(m_link.Interface().COMPort()) && port == m_link.ComPort)
        return;
    Guarded([&] {
        // DeactivateInterface acts only on an open port, leaving track power on before closing it;
        // the box is unchecked to match the closed port.
        m_link.DeactivateInterface();
        Connect->setChecked(false);
        m_link.Interface().SetCOMPort(static_cast<TCOMPort>(port));
        m_link.ComPort = port;
        // The settings record gets the port only when one has been handed over; the link's ComPort
        // is always updated.
        if (m_settings)
            m_settings->ComPort = port;
    });
}

void TDlgInterface::ConnectClick() {
    if (m_busy)
        return;
    TSerialCommunication& port = m_link.Interface();
    // clicked fires after the box has toggled, so isChecked already holds the operator's new
    // choice.
    if (Connect->isChecked()) {
        if (!port.GetActive()) {
            try {
                // A failed open throws TESerialCommunication: the box is unchecked again, the
                // message is shown and no wake-up is sent.
                port.Open();
            } catch (const TESerialCommunication& e) {
                Connect->setChecked(false);
                ShowNotice(QString::fromUtf8(e.what()), QStringLiteral("Kartello"));
                return;
            }
        }
        // Sends 0x00 and then the control byte with the current sensitivity and relay bits.
        m_link.SendWakeUp();
    } else {
        // The box goes quiet; the port stays open so that it can be woken again.
        m_link.SendByte(0x00);
    }
}

void TDlgInterface::R1Click(int relay) {
    if (m_busy || relay < 0 || relay >= 4)
        return;
    // With the port closed, the link only records a power change for its display, and nothing is
    // sent to the box.
    if (R[relay]->isChecked())
        m_link.RelaysOn(RelayBit[relay]);
    else
        m_link.RelaysOff(RelayBit[relay]);
}

void TDlgInterface::SensitChange(int position) {
    // The number follows the slider even while FormShow sets it.
    SensitValue->setText(QString::number(position));
    if (m_busy)
        return; // showing the dialog puts the bar where the link already is
    // Stored in the link so that every later control byte carries it; for example, position 5 with
    // RelayBits 0x08 gives 0x80 | 0x50 | 0x08 = 0xD8.
    m_link.LinkSensitivity = static_cast<uint8_t>(position);
    if (m_settings)
        m_settings->Sensitivity = static_cast<uint8_t>(position);
    m_link.RelaysOn(0); // resends the control byte with the new sensitivity
}

void TDlgInterface::LaneActivity(int lane) {
    // Lanes outside 0 to 7 are ignored; a hit refills a partly drained bar to full.
    if (lane >= 0 && lane < LaneCount)
        Bar[lane]->setValue(BarMax);
}

void TDlgInterface::Timer1Timer() {
    // Each tick lowers every non-empty bar by one, so a bar filled to 6 is empty after six ticks,
    // three seconds, unless another hit refills it.
    for (QProgressBar* bar : Bar)
        if (bar->value() > 0)
            bar->setValue(bar->value() - 1);
}
