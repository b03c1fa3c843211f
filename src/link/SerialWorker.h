#pragma once

#include "ArrivalClock.h"
#include "SerialLineSettings.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <atomic>
#include <functional>
#include <vector>

class ArrivalQueue;
class HresCounter;

// The part of the serial port component that lives in the reader thread: it
// owns the QSerialPort, stamps every read with the counter the moment the
// bytes are handed over, and queues the bytes for the GUI thread. Its
// methods run in the reader thread (the component calls them there).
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

private:
    void readArrived();
    void errorOccurred(QSerialPort::SerialPortError error);
    void dropLine();

    ArrivalQueue& m_queue;
    std::function<void()> m_dataQueued;
    QSerialPort* m_port;
    HresCounter* m_counter = nullptr;
    ArrivalClock m_clock;
    std::atomic<bool> m_lost{false};
    std::vector<int64_t> m_stamps;
};
