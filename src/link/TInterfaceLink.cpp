#include "TInterfaceLink.h"

#include "HresCounter.h"
#include "THresTimer.h"
#include "TSerialCommunication.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
constexpr uint8_t kPowerBit = 0x08;
constexpr uint8_t kRedBit = 0x04;
constexpr uint8_t kGreenBit = 0x02;
constexpr int kWakeUpAttempts = 10;
constexpr int32_t kAttemptMs = 100;
constexpr int32_t kMeasureMs = 1000;
constexpr uint32_t kHealthyRate = 600; // bytes a second a healthy box exceeds
// Bytes a second no box can exceed at 9600 baud (960 with the shortest frame).
constexpr uint32_t kMaxLineRate = 1000;
// How long the box's "no car" bytes may wait before the window takes them
// (a pass is taken at once): few wake-ups of an idle program, and counts
// that lag the line by a few bytes at most.
constexpr int kQuietMs = 20;
} // namespace

TInterfaceLink::TInterfaceLink(TSerialCommunication& port, THresTimer& timer, QObject* parent)
    : QObject(parent), m_port(port), m_timer(timer),
      m_random(QRandomGenerator::global()->generate()) {
    m_port.SetCounter(m_timer.counter());
    m_port.SetQuietByte(0xFF, kQuietMs); // the wire byte of no lane
    connect(&m_port, &TSerialCommunication::OnReceiveData, this,
            &TInterfaceLink::InterfaceReceiveData);
}

void TInterfaceLink::SetPassHandler(std::function<void(int, int32_t)> handler) {
    m_pass = std::move(handler);
}
void TInterfaceLink::SetRaceView(std::function<TLinkRaceView()> view) {
    m_raceView = std::move(view);
}
void TInterfaceLink::SetLaneActivityHandler(std::function<void(int)> handler) {
    m_laneActivity = std::move(handler);
}
void TInterfaceLink::SetNoticeHandler(std::function<void(const QString&)> handler) {
    m_notice = std::move(handler);
}
void TInterfaceLink::SetQuestionHandler(std::function<bool(const QString&)> handler) {
    m_question = std::move(handler);
}
void TInterfaceLink::SetWaitHandler(std::function<void(int32_t)> handler) {
    m_wait = std::move(handler);
}

TLinkRaceView TInterfaceLink::raceView() const {
    return m_raceView ? m_raceView() : TLinkRaceView{};
}

int TInterfaceLink::lanesInUse() const {
    return std::clamp<int32_t>(ActiveTracks, 0, 8);
}

// --- Port choice ---------------------------------------------------------

void TInterfaceLink::ScanPorts() {
    FirstFreePort = -1;
    for (int n = 0; n < 4; ++n) {
        FreePorts[n] = TSerialCommunication::CanOpen(static_cast<TCOMPort>(n));
        if (FreePorts[n] && FirstFreePort == -1)
            FirstFreePort = n;
    }
    if (FirstFreePort == -1 && m_notice)
        m_notice(tr("Es steht kein freier COM-Port zur Verfügung!"));
}

void TInterfaceLink::StartLink() {
    if (ComPort >= 0 && ComPort <= 3 && !m_port.GetActive())
        m_port.SetCOMPort(static_cast<TCOMPort>(ComPort));
    LinkCheck();
    SetTrackPower(false);
}

// --- Inbound -------------------------------------------------------------

void TInterfaceLink::InterfaceReceiveData() {
    // Only the bytes waiting now: a device that sends faster than the line
    // rate would otherwise refill the queue behind this loop for ever, and
    // keys, the clock and F4 would never get their turn. What comes
    // meanwhile is taken in a later turn of the event loop (the queue
    // holds at most ArrivalQueue::Capacity bytes, so a turn is bounded).
    m_receivePending = false;
    uint8_t bytes[64];
    int64_t arrivals[64];
    int left = m_port.GetActive() ? m_port.GetInQue() : 0;
    while (left > 0 && m_port.GetActive()) {
        const int n = m_port.ReadStamped(bytes, arrivals, std::min(left, 64));
        if (n <= 0)
            break;
        left -= n;
        for (int k = 0; k < n; ++k)
            DispatchStatus(bytes[k], arrivals[k]);
    }
    if (m_port.GetActive() && m_port.GetInQue() > 0 && !m_receivePending) {
        m_receivePending = true;
        QMetaObject::invokeMethod(this, &TInterfaceLink::InterfaceReceiveData,
                                  Qt::QueuedConnection);
    }
}

void TInterfaceLink::DispatchStatus(uint8_t wireByte, int64_t arrival) {
    ++ByteCount;
    m_silent = false;
    m_lastArrival = arrival;
    const auto status = static_cast<uint8_t>(~wireByte);
    if (status == 0)
        return;
    const TLinkRaceView race = raceView();
    if (race.PauseCountdown == 1)
        return; // a settled pause ignores the track
    if ((LanesSeen | status) != LanesSeen) {
        LanesSeen |= status;
        emit LanesSeenChanged();
    }

    // The race time at the byte's arrival. A byte that came before the
    // timer started belongs to no race time; during a roll-out it takes the
    // frozen time, so no pass ever carries a time before the race's start.
    const int32_t ticks = m_timer.TicksAt(arrival);
    const bool timed = m_timer.Running() && ticks >= 0;
    const bool rollout = race.RolloutSeconds != 0;
    if (timed || rollout) {
        const int32_t stamp = rollout && (race.PauseCountdown == 0 || !timed)
                                  ? std::max(race.RolloutTicks, 0)
                                  : ticks;
        const int lanes = lanesInUse();
        for (int lane = 0; lane < lanes; ++lane)
            if ((status & (1u << lane)) && m_pass)
                m_pass(lane, stamp);
    } else if (InterfaceTestOpen) {
        for (int lane = 0; lane < 8; ++lane)
            if ((status & (1u << lane)) && m_laneActivity)
                m_laneActivity(lane);
    }
}

// --- Connection check ----------------------------------------------------

void TInterfaceLink::restartTimer() {
    m_timer.Stop();
    m_timer.Start();
}

void TInterfaceLink::waitForTimer(int32_t ms) {
    if (m_wait) {
        m_wait(ms);
        return;
    }
    const auto done = [this, ms] { return !m_timer.Running() || m_timer.GetTicks() >= ms; };
    if (done())
        return;
    QEventLoop loop;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    connect(&wake, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
        else
            wake.start(std::max(1, ms - m_timer.GetTicks()));
    });
    connect(&m_timer, &THresTimer::OnStop, &loop, &QEventLoop::quit);
    wake.start(std::max(1, ms - m_timer.GetTicks()));
    loop.exec();
}

void TInterfaceLink::LinkCheck() {
    if (ComPort < 0 || ComPort > 3)
        return;
    if (m_checking)
        return; // a check is already waiting further out; it will set the panel
    struct Checking {
        bool& flag;
        explicit Checking(bool& f) : flag(f) { flag = true; }
        ~Checking() { flag = false; }
    } checking(m_checking);
    do {
        m_restartCheck = false;
        if (!m_port.GetActive()) {
            try {
                m_port.Open();
            } catch (...) {
                setHint(true);
                throw;
            }
        }
        if (!m_port.GetActive()) {
            setHint(true);
            return;
        }
        if (raceView().RaceRunning) {
            // No measurement: it would restart the timer the race runs on.
            SendWakeUp();
            setInfo(TInterfaceInfo::State::Ok, QStringLiteral("Interface OK"),
                    TInterfaceInfo::Silver, Hint::Off);
            return;
        }
        checkOnce();
    } while (m_restartCheck);
}

bool TInterfaceLink::checkInterrupted() {
    // The port went away under a wait (a second double click on the panel,
    // or anything else): what was counted says nothing about the line now,
    // so the check starts again on a freshly opened port.
    if (!m_restartCheck && m_port.GetActive())
        return false;
    m_timer.Stop();
    m_port.Close();
    m_restartCheck = true;
    return true;
}

void TInterfaceLink::checkOnce() {
    bool heard = false;
    for (int attempt = 0; attempt < kWakeUpAttempts && !heard; ++attempt) {
        ByteCount = 0;
        restartTimer();
        waitForTimer(kAttemptMs);
        if (checkInterrupted())
            return;
        m_timer.Stop();
        heard = ByteCount != 0;
        if (!heard)
            SendWakeUp();
    }
    if (!heard) {
        m_port.Close();
        m_silent = true;
        setInfo(TInterfaceInfo::State::NoAnswer, tr("Interface antwortet nicht"),
                TInterfaceInfo::Red, Hint::On);
        return;
    }

    ByteCount = 0;
    restartTimer();
    waitForTimer(kMeasureMs);
    if (checkInterrupted())
        return;
    m_timer.Stop();
    if (ByteCount > kHealthyRate && ByteCount <= kMaxLineRate)
        setInfo(TInterfaceInfo::State::Ok, QStringLiteral("Interface OK"), TInterfaceInfo::Silver,
                Hint::Off);
    else
        setInfo(TInterfaceInfo::State::LowRate,
                QStringLiteral("Check Port - Rate %1/sec.").arg(ByteCount), TInterfaceInfo::Red,
                Hint::On);
}

void TInterfaceLink::InterfaceInfoDblClick() {
    if (m_checking) {
        // The check that is waiting further out starts over when its wait ends.
        m_restartCheck = true;
        return;
    }
    m_port.Close();
    LinkCheck();
}

// --- Supervision and simulation -----------------------------------------

bool TInterfaceLink::BoxSilent() const {
    return m_silent && !m_simulation;
}

void TInterfaceLink::Supervise() {
    // The rate is what the line delivered, read from the bytes' arrival
    // stamps: the bytes taken since the last tick are divided by the time
    // from the last byte taken then to the last byte taken now. The window
    // takes the bytes whenever it gets round to them (late after a modal
    // start-light bar or the recording of a heat; in one go after the line
    // paused for a moment), so counting what was handled per tick would read
    // such a backlog as a line running too fast. A healthy box's bytes are
    // stamped a character time apart however late they are taken; a device
    // that truly sends faster gets stamps closer than that and keeps its
    // warning.
    const HresCounter* counter = m_timer.counter();
    const uint32_t taken = ByteCount - m_previousCount;
    int64_t spanMs = 1000;
    if (taken != 0 && m_previousArrival >= 0 && m_lastArrival > m_previousArrival)
        spanMs = std::max<int64_t>(1000, (m_lastArrival - m_previousArrival) * 1000 /
                                             counter->frequency());
    if (taken != 0)
        m_previousArrival = m_lastArrival;
    const int64_t perSecond = int64_t(taken) * 1000 / spanMs;
    // While the simulation runs the race does not depend on the box, so a
    // silent line neither hides the simulation's panel nor pauses the race.
    if (m_port.GetActive() && perSecond > int64_t(kMaxLineRate) && !m_simulation) {
        // More than the line can carry: not a box (a USB adapter that
        // ignores the line settings, or a faulty device).
        setInfo(TInterfaceInfo::State::LowRate,
                QStringLiteral("Check Port - Rate %1/sec.").arg(perSecond), TInterfaceInfo::Red,
                Hint::On);
    }
    if (m_port.GetActive() && ByteCount == m_previousCount && !m_simulation) {
        m_silent = true;
        setInfo(TInterfaceInfo::State::NoAnswer, tr("Interface antwortet nicht"),
                TInterfaceInfo::Red, Hint::On);
        const TLinkRaceView race = raceView();
        // Not again while the pause's roll-out is still running.
        if (race.RaceRunning && race.PauseCountdown == 0 && race.RolloutSeconds == 0)
            emit AutoPause();
    }
    m_previousCount = ByteCount;
}

int32_t TInterfaceLink::nextSimulatedSecond(int lanes) {
    const auto r = static_cast<int32_t>(m_random.bounded(std::max(1, lanes)));
    // At least one tick ahead, also for laps shorter than 2 m, and longer
    // than the minimum lap time, which would otherwise discard every lap.
    const int32_t base = MinLapTime > 0 ? std::max(SimHalfPeriod, MinLapTime + 1) : SimHalfPeriod;
    return SecondCount + std::max(1, r + base);
}

void TInterfaceLink::GenerateSimulatedPasses() {
    if (!m_simulation)
        return;
    if (!m_timer.Running()) {
        SimStarted = false;
        return;
    }
    const int lanes = lanesInUse();
    if (!SimStarted) {
        const double metres = std::clamp(std::trunc(TrackLength), 0.0, 1.0e6);
        SimHalfPeriod = static_cast<int32_t>(metres) / 2;
        const int32_t ticks = m_timer.GetTicks();
        for (int lane = 0; lane < lanes; ++lane) {
            if (m_pass)
                m_pass(lane, ticks);
            SimNextSecond[lane] = nextSimulatedSecond(lanes);
        }
        SimStarted = true;
        return;
    }
    for (int lane = 0; lane < lanes; ++lane) {
        if (SimNextSecond[lane] != SecondCount)
            continue;
        if (m_pass)
            m_pass(lane, m_timer.GetTicks());
        SimNextSecond[lane] = nextSimulatedSecond(lanes);
    }
}

void TInterfaceLink::SimulationClick() {
    SetSimulation(!m_simulation);
}

void TInterfaceLink::SetSimulation(bool on) {
    const bool wasOn = m_simulation;
    m_simulation = on;
    emit SimulationChanged(on);
    if (on)
        setInfo(TInterfaceInfo::State::Simulation, QStringLiteral("Interface Simulation"),
                TInterfaceInfo::Yellow, Hint::Unchanged);
    else if (wasOn)
        LinkCheck();
}

bool TInterfaceLink::AskSimulationBeforeRace() {
    // The box fell silent since the last check (a pulled cable, plugged in
    // again, or a box switched on again): check it afresh before asking,
    // as a double click on the panel would.
    if (BoxSilent()) {
        try {
            InterfaceInfoDblClick();
        } catch (const TESerialCommunication&) {
            // the panel says that the port cannot be opened
        }
    }
    if (ByteCount != 0 && !BoxSilent())
        return true;
    const QString question =
        tr("Interface nicht bereit! Möchten Sie mit Interface-Simulation starten?");
    if (!m_question || !m_question(question))
        return false;
    SetSimulation(true);
    QCoreApplication::processEvents();
    return true;
}

// --- Outbound ------------------------------------------------------------

uint8_t TInterfaceLink::ControlByte() const {
    return static_cast<uint8_t>(0x80 | ((LinkSensitivity & 0x07) << 4) | (RelayBits & 0x0F));
}

bool TInterfaceLink::SendByte(uint8_t value) {
    if (!m_port.GetActive())
        return false;
    return m_port.WriteBinary(&value, 1);
}

void TInterfaceLink::SendWakeUp() {
    SendByte(0x00);
    SendByte(ControlByte());
}

void TInterfaceLink::RelaysOn(uint8_t mask) {
    if (mask & kPowerBit) {
        m_powerOn = true;
        emit PowerDisplayChanged(true);
    }
    if (!m_port.GetActive())
        return;
    RelayBits = (RelayBits | mask) & 0x0F;
    if (mask & kPowerBit)
        RelayBits = (RelayBits | kGreenBit) & ~kRedBit;
    SendByte(ControlByte());
}

void TInterfaceLink::RelaysOff(uint8_t mask) {
    if (mask & kPowerBit) {
        m_powerOn = false;
        emit PowerDisplayChanged(false);
    }
    if (!m_port.GetActive())
        return;
    RelayBits = RelayBits & ~mask & 0x0F;
    if (mask & kPowerBit)
        RelayBits = (RelayBits | kRedBit) & ~kGreenBit;
    SendByte(ControlByte());
}

void TInterfaceLink::SetTrackPower(bool on) {
    if (on)
        RelaysOn(kPowerBit);
    else
        RelaysOff(kPowerBit);
}

void TInterfaceLink::DeactivateInterface() {
    if (!m_port.GetActive())
        return;
    RelaysOn(kPowerBit); // the track is left powered, with green light
    m_port.Close();
    setInfo(TInterfaceInfo::State::Inactive, tr("Interface inaktiv"), TInterfaceInfo::Red,
            Hint::Unchanged);
}

QString TInterfaceLink::PowerInfoText(bool on) {
    return on ? tr("Fahrstrom ist an") : tr("Fahrstrom ist aus");
}

// --- Panel ---------------------------------------------------------------

void TInterfaceLink::setInfo(TInterfaceInfo::State state, const QString& caption, uint32_t colour,
                             Hint hint) {
    TInterfaceInfo next = m_info;
    next.Status = state;
    next.Caption = caption;
    next.HasColour = true;
    next.Colour = colour;
    if (hint != Hint::Unchanged)
        next.Hint = hint == Hint::On;
    const bool changed = next.Status != m_info.Status || next.Caption != m_info.Caption ||
                         next.Colour != m_info.Colour || next.Hint != m_info.Hint ||
                         !m_info.HasColour;
    m_info = next;
    if (changed)
        emit InterfaceInfoChanged(m_info);
}

void TInterfaceLink::setHint(bool on) {
    if (m_info.Hint == on)
        return;
    m_info.Hint = on;
    emit InterfaceInfoChanged(m_info);
}
