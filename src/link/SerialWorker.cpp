#include "SerialWorker.h"

#include "ArrivalQueue.h"
#include "HresCounter.h"

#include <algorithm>

SerialWorker::SerialWorker(ArrivalQueue& queue, std::function<void()> dataQueued)
    : m_queue(queue), m_dataQueued(std::move(dataQueued)), m_port(new QSerialPort(this)),
      m_quietTimer(new QTimer(this)) {
    connect(m_port, &QSerialPort::readyRead, this, &SerialWorker::readArrived);
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialWorker::errorOccurred);
    m_quietTimer->setSingleShot(true);
    connect(m_quietTimer, &QTimer::timeout, this, &SerialWorker::announce);
}

void SerialWorker::SetQuietByte(int byte, int delayMs) {
    m_quietDelayMs = std::max(0, delayMs);
    m_quietByte = byte;
}

void SerialWorker::announce() {
    m_quietTimer->stop();
    m_dataQueued();
}

bool SerialWorker::OpenDevice(const QString& device, const SerialLineSettings& settings,
                              HresCounter* counter) {
    CloseDevice();
    m_lost = false;
    m_counter = counter;
    if (device.isEmpty())
        return false;
    m_port->setPortName(device);
    if (!m_port->open(QIODevice::ReadWrite))
        return false;
    // Results are not checked: a device that refuses a setting keeps its own
    // (a pseudo-terminal, for one, has no parity).
    m_port->setBaudRate(settings.BaudRate);
    if (settings.DataBitsSupported)
        m_port->setDataBits(settings.DataBits);
    m_port->setParity(settings.Parity);
    m_port->setStopBits(settings.StopBits);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    // Whatever the device held from before the port was opened is stale.
    m_port->clear(QSerialPort::Input);
    m_clock.ResetForLine(settings.BitsPerCharacter(), settings.BaudRate, counter->frequency());
    return true;
}

void SerialWorker::CloseDevice() {
    m_quietTimer->stop();
    if (m_port->isOpen())
        m_port->close();
}

qint64 SerialWorker::WriteBytes(const QByteArray& data) {
    if (!m_port->isOpen() || m_lost)
        return -1;
    const qint64 queued = m_port->write(data);
    if (queued < 0)
        return -1;
    m_port->flush();
    if (m_port->bytesToWrite() > 0)
        m_port->waitForBytesWritten(50);
    return queued - m_port->bytesToWrite();
}

void SerialWorker::readArrived() {
    // QSerialPort has already taken the bytes from the device when it
    // signals, so this reading is no earlier than any of their arrivals.
    const int64_t now = m_counter->now();
    const QByteArray data = m_port->readAll();
    if (data.isEmpty())
        return;
    m_stamps.resize(static_cast<size_t>(data.size()));
    m_clock.Stamp(now, static_cast<int>(data.size()), m_stamps.data());
    m_queue.Push(reinterpret_cast<const uint8_t*>(data.constData()), m_stamps.data(),
                 static_cast<int>(data.size()));

    const int quiet = m_quietByte.load();
    const bool news = quiet < 0 || data.count(static_cast<char>(quiet)) != data.size() ||
                      m_queue.Size() >= ArrivalQueue::Capacity / 4;
    if (news)
        announce();
    else if (!m_quietTimer->isActive())
        m_quietTimer->start(m_quietDelayMs.load());
}

void SerialWorker::errorOccurred(QSerialPort::SerialPortError error) {
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    if (!m_port->isOpen() || m_lost)
        return;
    // The device is gone: from now on the line is silent. Closing is left
    // until QSerialPort has returned from its notification.
    m_lost = true;
    QMetaObject::invokeMethod(this, &SerialWorker::dropLine, Qt::QueuedConnection);
}

void SerialWorker::dropLine() {
    if (m_lost)
        CloseDevice();
}
