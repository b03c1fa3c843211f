#pragma once

#include "TInterfaceInfo.h"
#include "TLinkRaceView.h"

#include <QObject>
#include <QRandomGenerator>
#include <array>
#include <cstdint>
#include <functional>

class THresTimer;
class TSerialCommunication;

// The main window's side of the link to the lap-counting box: the meaning of
// every byte in both directions and when each is sent, the choice of port at
// start-up, the connection check with its rate measurement, the supervision
// of the running line, the link-state panel, track power and the simulation
// that stands in for the box.
//
// It knows no widgets. The lanes, the race state and the operator are
// reached through the functions and signals below, which the main window
// connects.
class TInterfaceLink : public QObject {
    Q_OBJECT
public:
    TInterfaceLink(TSerialCommunication& port, THresTimer& timer, QObject* parent = nullptr);

    TSerialCommunication& Interface() { return m_port; }

    // Values of the settings record, kept up to date by the main window.
    int32_t ComPort = -1;      // 0 = COM1 ... 3 = COM4; other values: no port
    int32_t ActiveTracks = 4;  // lanes in use, the first n
    double TrackLength = 10.0; // metres per lap; paces the simulation
    int32_t MinLapTime = 6;    // seconds; simulated laps are longer, or no lane would count them

    // State of the link.
    uint8_t RelayBits = 0;       // relay bits last sent (low 4 bits)
    uint8_t LinkSensitivity = 0; // 0 to 7, part of every control byte
    uint32_t ByteCount = 0;      // bytes received; reset only by LinkCheck
    uint8_t LanesSeen = 0;       // OR of every status byte dispatched; the start lights clear it
    std::array<bool, 4> FreePorts{};
    int32_t FirstFreePort = -1;
    bool InterfaceTestOpen = false; // the interface dialog is showing

    // State of the simulation.
    int32_t SecondCount = 0; // one-second ticks since start-up
    bool SimStarted = false;
    int32_t SimHalfPeriod = 0;
    std::array<int32_t, 8> SimNextSecond{};

    // --- Wiring (all optional; unset means nothing happens).
    // A pass for lane 0..7 at race time `ticks` (ms): the lane's AddLap.
    void SetPassHandler(std::function<void(int lane, int32_t ticks)> handler);
    // Reports the race state at the moment of the call.
    void SetRaceView(std::function<TLinkRaceView()> view);
    // The interface dialog's lane activity entry (lane 0..7).
    void SetLaneActivityHandler(std::function<void(int lane)> handler);
    // The notice box (ShowNotice) and the yes/no question (AskYesNo).
    void SetNoticeHandler(std::function<void(const QString& text)> handler);
    void SetQuestionHandler(std::function<bool(const QString& text)> handler);
    // Tests: replaces LinkCheck's waits for the timer to reach `ms`. The
    // replacement must advance the timer's counter itself.
    void SetWaitHandler(std::function<void(int32_t ms)> handler);
    void SetRandomSeed(quint32 seed) { m_random.seed(seed); }

    // --- Operations.
    // At start-up, before the settings are read: which of COM1 to COM4 can
    // be opened. Tells the operator when none can.
    void ScanPorts();
    // When the main window is first shown: port := ComPort, LinkCheck,
    // track power off. Throws as LinkCheck does.
    void StartLink();

    // Drains the port's input queue and dispatches every byte (handler of
    // the port's OnReceiveData; already connected). The race state may call
    // it just before it changes the race state, so that bytes that arrived
    // before the change are judged by the state they arrived in.
    void InterfaceReceiveData();
    // One received wire byte that arrived at `arrival` (a reading of the
    // timer's counter).
    void DispatchStatus(uint8_t wireByte, int64_t arrival);

    // Opens the port if needed, wakes the box, measures its byte rate and
    // sets the panel. Waits in the event loop (about 1.1 s with a healthy
    // box, 1 s when it is silent). Throws TESerialCommunication
    // ("Could not open the port.") when the port cannot be opened.
    void LinkCheck();
    // A double click on the panel: close the port and check again. During a
    // check, that check begins again; it ends with the port open or the
    // panel saying why not.
    void InterfaceInfoDblClick();

    // The one-second tick of the main window: Supervise() first, then
    // CountSecond(), and GenerateSimulatedPasses() at its end.
    void Supervise();
    void CountSecond() { ++SecondCount; }
    void GenerateSimulatedPasses();

    // Relays: mask bits 8 track power, 4 red light, 2 green light, 1 signal.
    // Power on turns green on and red off, power off the reverse. Sent only
    // while the port is open; the power display follows regardless.
    void RelaysOn(uint8_t mask);
    void RelaysOff(uint8_t mask);
    void SetTrackPower(bool on);
    // 0x80 | sensitivity << 4 | relay bits.
    uint8_t ControlByte() const;
    // 0x00 then the control byte (also the interface dialog's "Interface EIN").
    void SendWakeUp();
    // One byte, only if the port is open. True if the device took it.
    bool SendByte(uint8_t value);
    // At program exit and when another port is chosen: leave the track
    // powered, close the port, "Interface inaktiv".
    void DeactivateInterface();

    // Simulation mode (menu item "Interface Simulation").
    bool Simulation() const { return m_simulation; }
    void SimulationClick();
    void SetSimulation(bool on);
    // Before a training run or heat: if the last check heard nothing, asks
    // whether to race with the simulation. False: do not start the race.
    bool AskSimulationBeforeRace();

    const TInterfaceInfo& InterfaceInfo() const { return m_info; }
    // Nothing answers: the supervision found a second without a byte on the
    // open port (a pulled cable, a box switched off), or a check heard
    // nothing, and no byte has come since. Never while the simulation
    // stands in.
    bool BoxSilent() const;
    bool PowerOn() const { return m_powerOn; }
    static QString PowerInfoText(bool on);

signals:
    void InterfaceInfoChanged(const TInterfaceInfo& info);
    // Track power switched (mask with bit 8): the menu check "Fahrstrom an",
    // the Power button, PowerInfoText(on) and the lights lime (on) or red.
    void PowerDisplayChanged(bool on);
    // Menu check of "Interface Simulation"; "Interface Einstellungen" is
    // enabled only while it is off.
    void SimulationChanged(bool on);
    // The line fell silent during a running, unpaused race: pause it as the
    // key P does.
    void AutoPause();
    // LanesSeen gained a lane: the start lights watch for this.
    void LanesSeenChanged();

private:
    enum class Hint { Off, On, Unchanged };
    void setInfo(TInterfaceInfo::State state, const QString& caption, uint32_t colour, Hint hint);
    void setHint(bool on);
    TLinkRaceView raceView() const;
    void waitForTimer(int32_t ms);
    // One wake-up and rate measurement on the open port; leaves
    // m_restartCheck set when the check has to begin again.
    void checkOnce();
    bool checkInterrupted();
    void restartTimer();
    int32_t nextSimulatedSecond(int lanes);
    int lanesInUse() const;

    TSerialCommunication& m_port;
    THresTimer& m_timer;
    std::function<void(int, int32_t)> m_pass;
    std::function<TLinkRaceView()> m_raceView;
    std::function<void(int)> m_laneActivity;
    std::function<void(const QString&)> m_notice;
    std::function<bool(const QString&)> m_question;
    std::function<void(int32_t)> m_wait;
    QRandomGenerator m_random;
    TInterfaceInfo m_info;
    uint32_t m_previousCount = 0;
    bool m_simulation = false;
    bool m_powerOn = false;
    bool m_checking = false;
    bool m_restartCheck = false;   // a double click came while a check waited
    bool m_receivePending = false; // a later turn takes the bytes left over
    bool m_silent = false;         // the last supervised second brought no byte
    // Arrival stamp of the last byte dispatched, and of the last one at the
    // previous supervision (-1: none yet).
    int64_t m_lastArrival = -1;
    int64_t m_previousArrival = -1;
};
