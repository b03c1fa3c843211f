/*
 * Implements the serial port component by giving all device work to a SerialWorker on its own
 * reader thread, while the owning thread keeps the open flag and the line settings. Open, Close
 * and writes run on the worker through blocking queued calls, so each returns only after the
 * worker has finished. Received bytes come back through the shared arrival queue, which the owning
 * thread reads directly. When the worker queues bytes, dataQueued posts at most one CheckInput to
 * the owning thread until that call runs, and CheckInput raises OnReceiveData.
 */
#include "TSerialCommunication.h"

#include "HresCounter.h"
#include "SerialDevice.h"
#include "SerialWorker.h"
#include "ThreadPriority.h"

#include <QMetaMethod>
#include <QSerialPort>

namespace {
const char* const kCouldNotOpen = "Could not open the port.";
const char* const kNotOpen = "The port is not open.";
const char* const kCannotChange = "Can not change settings while the port is open.";
} // namespace

TSerialCommunication::TSerialCommunication(QObject* owner)
    : QObject(owner), m_counter(HresCounter::system()) {
    m_thread.setObjectName(QStringLiteral("serial reader"));
    // The worker shares m_queue with this component and calls dataQueued on the reader thread
    // whenever it has queued bytes.
    m_worker = new SerialWorker(m_queue, [this] { dataQueued(); });
    m_worker->moveToThread(&m_thread);
    m_thread.start(QThread::TimeCriticalPriority);
    // Qt's thread priority means nothing to Linux's ordinary scheduler; the
    // thread's nice value does, as far as the user may lower it.
    QMetaObject::invokeMethod(m_worker, [] { RaiseThreadPriority(-15); });
}

TSerialCommunication::~TSerialCommunication() {
    // The device is closed before the worker is deleted. The deletion runs on the worker's own
    // thread and blocks until it is done, and only then is the thread stopped and joined.
    Close();
    // The lambda captures a copy of the pointer, not this.
    SerialWorker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void TSerialCommunication::Open() {
    if (m_open)
        Close();
    m_device = SerialDeviceName(m_comPort);
    const SerialLineSettings settings = LineSettings();
    const QString device = m_device;
    HresCounter* counter = m_counter;
    bool opened = false;
    // Bytes left from an earlier session are dropped, so the first read sees only bytes from this
    // device.
    m_queue.Clear();
    // The locals are captured by reference. This works only because the call blocks until the
    // lambda has run on the worker thread.
    QMetaObject::invokeMethod(
        m_worker, [&] { opened = m_worker->OpenDevice(device, settings, counter); },
        Qt::BlockingQueuedConnection);
    if (!opened)
        throw TESerialCommunication(kCouldNotOpen);
    // The flag is set only after a successful open, so a failed Open leaves the component closed
    // and its setters usable.
    m_open = true;
}

void TSerialCommunication::Close() {
    if (!m_open)
        return;
    QMetaObject::invokeMethod(
        m_worker, [this] { m_worker->CloseDevice(); }, Qt::BlockingQueuedConnection);
    // The queue is cleared after the blocking close, so bytes the worker queued up to the moment
    // of closing are discarded too.
    m_queue.Clear();
    m_open = false;
}

void TSerialCommunication::SetActive(bool value) {
    if (value)
        Open();
    else
        Close();
}

int TSerialCommunication::GetInQue() const {
    // A closed port reports 0 here, where the read methods throw instead.
    return m_open ? m_queue.Size() : 0;
}

int TSerialCommunication::ReadBinary(void* buffer, int count) {
    return ReadStamped(static_cast<uint8_t*>(buffer), nullptr, count);
}

int TSerialCommunication::ReadStamped(uint8_t* buffer, int64_t* arrivals, int count) {
    requireOpen();
    // requireOpen runs first, so a closed port throws even for a zero count. An open port returns
    // 0 for zero or negative counts without touching the queue.
    if (count <= 0)
        return 0;
    // ReadBinary passes nullptr for arrivals. The result is the number of bytes taken from the
    // queue.
    return m_queue.Pop(buffer, arrivals, count);
}

bool TSerialCommunication::WriteBinary(const void* buffer, int count) {
    requireOpen();
    // A zero count counts as success and a negative one as failure, without calling the worker.
    if (count <= 0)
        return count == 0;
    const QByteArray data(static_cast<const char*>(buffer), count);
    // The value starts at -1, and the result is true only when the worker reports exactly count
    // bytes written, so a partial write also fails.
    qint64 written = -1;
    QMetaObject::invokeMethod(
        m_worker, [&] { written = m_worker->WriteBytes(data); }, Qt::BlockingQueuedConnection);
    return written == count;
}

QByteArray TSerialCommunication::ReadString() {
    requireOpen();
    // The buffer is sized to the bytes waiting at this moment. Bytes that arrive later stay queued
    // for the next read, and the text is cut to what was actually read.
    QByteArray text(GetInQue(), Qt::Uninitialized);
    const int n = ReadBinary(text.data(), static_cast<int>(text.size()));
    text.truncate(n);
    return text;
}

bool TSerialCommunication::WriteString(const QByteArray& text) {
    return WriteBinary(text.constData(), static_cast<int>(text.size()));
}

void TSerialCommunication::requireClosed() const {
    if (m_open)
        throw TESerialCommunication(kCannotChange);
}

void TSerialCommunication::requireOpen() const {
    if (!m_open)
        throw TESerialCommunication(kNotOpen);
}

void TSerialCommunication::SetCOMPort(TCOMPort value) {
    requireClosed();
    // Values past the last port are ignored without an error, but an open port still throws first.
    if (value <= cpCOM4)
        m_comPort = value;
}

void TSerialCommunication::SetBaudRate(TBaudRate value) {
    requireClosed();
    if (value <= br256000)
        m_baudRate = value;
}

void TSerialCommunication::SetDataBits(TDataBits value) {
    requireClosed();
    // Only 4 to 8 data bits are accepted.
    if (value >= 4 && value <= 8)
        m_dataBits = value;
}

void TSerialCommunication::SetParity(TParity value) {
    requireClosed();
    if (value <= parMark)
        m_parity = value;
}

void TSerialCommunication::SetStopBits(TStopBits value) {
    requireClosed();
    if (value <= sbTwo)
        m_stopBits = value;
}

SerialLineSettings TSerialCommunication::LineSettings() const {
    return SerialLineSettings::From(m_baudRate, m_dataBits, m_parity, m_stopBits);
}

void TSerialCommunication::SetCounter(HresCounter* counter) {
    // Passing null restores the system clock.
    m_counter = counter ? counter : HresCounter::system();
}

void TSerialCommunication::SetQuietByte(int byte, int delayMs) {
    // This is called directly on the worker object from the calling thread, not through a queued
    // call as Open and Close are.
    m_worker->SetQuietByte(byte, delayMs);
}

bool TSerialCommunication::LineLost() const {
    // When the port is closed the result is false without asking the worker.
    return m_open && m_worker->LineLost();
}

bool TSerialCommunication::CanOpen(TCOMPort port) {
    const QString device = SerialDeviceName(port);
    // An empty device name means the slot has no device on this system.
    if (device.isEmpty())
        return false;
    QSerialPort probe(device);
    if (!probe.open(QIODevice::ReadWrite))
        return false;
    probe.close();
    return true;
}

void TSerialCommunication::dataQueued() {
    // exchange returns the previous flag, so only the first notice after a CheckInput posts a
    // call. For example, several bursts queued before the GUI thread runs produce a single
    // CheckInput.
    if (!m_checkPending.exchange(true))
        QMetaObject::invokeMethod(this, &TSerialCommunication::CheckInput, Qt::QueuedConnection);
}

void TSerialCommunication::CheckInput() {
    // The flag is cleared before the checks, so bytes queued while the handler runs post a fresh
    // CheckInput.
    m_checkPending = false;
    if (!m_open)
        return;
    static const QMetaMethod signal = QMetaMethod::fromSignal(&TSerialCommunication::OnReceiveData);
    // With no handler connected the bytes stay queued and no signal is raised.
    if (!isSignalConnected(signal))
        return;
    if (GetInQue() > 0)
        emit OnReceiveData(this);
}
