#pragma once

#include <QPointer>

#include "TDialogBase.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;
class TInterfaceLink;
struct TSettings;

// The interface set-up and sensor test: the operator picks the serial port,
// sets the sensitivity of the box's light sensors, switches the box on and
// off, switches each relay by hand and watches every lane's sensor react.
// Every change acts at once through the link; OK and Cancel only close.
//
// The main window creates it once and keeps it; it hands over the link, the
// settings record (port and sensitivity are written there) and the track
// power toggle for F4. The dialog takes the link's lane activity entry for
// itself, so the dispatcher lights its bars; it must not outlive the link.
// While the dialog shows, the link's InterfaceTestOpen is set. GUI thread only.
class TDlgInterface : public TDialogBase {
    Q_OBJECT

public:
    static constexpr int LaneCount = 8;
    static constexpr int PortCount = 4;
    static constexpr int BarMax = 6; // a pass fills a bar; it empties in 6 ticks of 500 ms

    explicit TDlgInterface(TInterfaceLink& link, QWidget* parent = nullptr);
    ~TDlgInterface() override;

    void SetSettings(TSettings* settings) { m_settings = settings; }

    // A sensor of `lane` (0..7) saw something while no race runs.
    void LaneActivity(int lane);

    // Event handlers, public so that the operator's paths can be driven directly.
    void FormShow();
    void FormClose();
    void P1Click(int port);
    void ConnectClick();
    void R1Click(int relay);
    void SensitChange(int position);
    void Timer1Timer();

    // The device a COM slot stands for on this system, as shown beside it.
    static QString DeviceText(int port);

    // The controls.
    QGroupBox* GroupBox1;
    std::array<QRadioButton*, PortCount> P;    // P1 to P4, index = port
    std::array<QLabel*, PortCount> PortDevice; // the device beside each slot
    QGroupBox* GroupBox2;
    QSlider* Sensit;
    QLabel* SensitValue;
    QLabel* Label1;  // "Starkes Licht" under position 0
    QLabel* Label10; // "Schwaches Licht" under position 7
    QGroupBox* GroupBox3;
    QCheckBox* Connect;
    std::array<QPushButton*, 4> R; // R1 to R4
    std::array<QLabel*, LaneCount> LaneLabel;
    std::array<QProgressBar*, LaneCount> Bar;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QTimer* Timer1;

    // The relay bit each of R1 to R4 switches.
    static constexpr std::array<uint8_t, 4> RelayBit{8, 4, 2, 1};

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void RetranslateUi() override;

    TInterfaceLink& m_link;
    QPointer<TInterfaceLink> m_linkAlive;
    TSettings* m_settings = nullptr;
    bool m_busy = false;
};
