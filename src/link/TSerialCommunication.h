#pragma once

#include "ArrivalQueue.h"
#include "SerialLineSettings.h"
#include "SerialTypes.h"
#include "TESerialCommunication.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>

class HresCounter;
class SerialWorker;

// The serial port component: owns one serial port (COM1 to COM4), opens and
// closes it with the line settings, announces received bytes with
// OnReceiveData on the GUI thread and reads and writes raw bytes.
//
// A reader thread takes the bytes from the device the moment they come and
// records when they came (see ArrivalClock), so a pass is timed by its
// arrival however busy the GUI thread is. Everything else, the event
// included, happens on the thread that owns the component.
//
// A device that disappears while open (cable pulled, USB adapter unplugged)
// leaves the port open but silent: no more bytes arrive and writes fail.
class TSerialCommunication : public QObject {
    Q_OBJECT
public:
    explicit TSerialCommunication(QObject* owner = nullptr);
    ~TSerialCommunication() override;

    // Opens the device of COMPort with the line settings, closing it first
    // if open. Throws TESerialCommunication("Could not open the port.").
    void Open();
    // Safe when closed. Bytes still queued are discarded.
    void Close();
    bool GetActive() const { return m_open; }
    void SetActive(bool value);

    // Received bytes waiting; 0 when closed.
    int GetInQue() const;
    // Reads at most `count` waiting bytes; 0 when none wait. Throws
    // "The port is not open." when closed.
    int ReadBinary(void* buffer, int count);
    // As ReadBinary, also giving each byte's arrival as a reading of Counter().
    int ReadStamped(uint8_t* buffer, int64_t* arrivals, int count);
    // True only if the device took all `count` bytes. Throws when closed.
    bool WriteBinary(const void* buffer, int count);
    QByteArray ReadString();
    bool WriteString(const QByteArray& text);

    // Line settings; each setter throws "Can not change settings while the
    // port is open." when open and then keeps the old value.
    TCOMPort COMPort() const { return m_comPort; }
    void SetCOMPort(TCOMPort value);
    TBaudRate BaudRate() const { return m_baudRate; }
    void SetBaudRate(TBaudRate value);
    TDataBits DataBits() const { return m_dataBits; }
    void SetDataBits(TDataBits value); // 4 to 8; other values are ignored
    TParity Parity() const { return m_parity; }
    void SetParity(TParity value);
    TStopBits StopBits() const { return m_stopBits; }
    void SetStopBits(TStopBits value);

    // What Open hands to QSerialPort for the current settings.
    SerialLineSettings LineSettings() const;
    // The device the last Open used.
    QString DeviceName() const { return m_device; }

    // The counter arrivals are read from (the race timer's); default the
    // system clock. Takes effect at the next Open.
    void SetCounter(HresCounter* counter);
    HresCounter* Counter() const { return m_counter; }

    // The device went away while the port was open.
    bool LineLost() const;

    // A byte that says nothing new (the box's "no car on any sensor"): while
    // only such bytes come, OnReceiveData is raised at most every `delayMs`
    // rather than for every read, so a streaming but idle line does not keep
    // the GUI thread awake; any other byte raises it at once. -1: every byte
    // is news (the default).
    void SetQuietByte(int byte, int delayMs);

    // Whether a COM slot's device can be opened now (opened and closed at once).
    static bool CanOpen(TCOMPort port);

    // Raises OnReceiveData once if the port is open, a handler is connected
    // and bytes wait. Runs whenever the reader tells of queued bytes.
    void CheckInput();

signals:
    void OnReceiveData(TSerialCommunication* sender);

private:
    void requireClosed() const;
    void requireOpen() const;
    void dataQueued(); // reader thread

    ArrivalQueue m_queue;
    QThread m_thread;
    SerialWorker* m_worker = nullptr;
    std::atomic<bool> m_checkPending{false};
    HresCounter* m_counter;
    bool m_open = false;
    QString m_device;
    TCOMPort m_comPort = cpCOM2;
    TBaudRate m_baudRate = br9600;
    TDataBits m_dataBits = 8;
    TParity m_parity = parNo;
    TStopBits m_stopBits = sbOne;
};
