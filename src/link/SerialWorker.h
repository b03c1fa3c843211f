#pragma once

#include "ArrivalClock.h"
#include "SerialLineSettings.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <atomic>
#include <functional>
#include <vector>

class ArrivalQueue;
class HresCounter;

// The part of the serial port component that lives in the reader thread: it
// owns the QSerialPort, stamps every read with the counter the moment the
// bytes are handed over, queues the bytes for the GUI thread and tells it
// they are there. Its methods run in the reader thread (the component calls
// them there).
//
// Telling the GUI thread wakes it. A box streams about a thousand bytes a
// second, nearly all of them saying that nothing happened; so a byte equal
// to the quiet byte (SetQuietByte) is told only after a short delay, together
// with those that followed it, and any other byte at once. The stamps do not
// depend on when the GUI thread takes the bytes.
class SerialWorker : public QObject {
    Q_OBJECT
public:
    SerialWorker(ArrivalQueue& queue, std::function<void()> dataQueued);

    bool OpenDevice(const QString& device, const SerialLineSettings& settings,
                    HresCounter* counter);
    void CloseDevice();
    // Bytes the device accepted, -1 when the line is not there.
    qint64 WriteBytes(const QByteArray& data);

    // The device went away while open (cable pulled, adapter unplugged).
    bool LineLost() const { return m_lost.load(); }

    // Bytes equal to `byte` (-1: none) are told at most `delayMs` after the
    // first of them came, or when the queue holds a quarter of its capacity.
    // Safe from any thread; takes effect with the next read.
    void SetQuietByte(int byte, int delayMs);

private:
    void readArrived();
    void errorOccurred(QSerialPort::SerialPortError error);
    void dropLine();
    void announce();

    ArrivalQueue& m_queue;
    std::function<void()> m_dataQueued;
    QSerialPort* m_port;
    HresCounter* m_counter = nullptr;
    ArrivalClock m_clock;
    std::atomic<bool> m_lost{false};
    std::vector<int64_t> m_stamps;
    std::atomic<int> m_quietByte{-1};
    std::atomic<int> m_quietDelayMs{0};
    QTimer* m_quietTimer; // runs while quiet bytes wait untold
};
