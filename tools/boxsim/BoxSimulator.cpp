/*
 * Simulates the box on a pseudo-terminal pair: the program opens the slave side and a background
 * thread runs on the master side. On each character slot, run asks composeByte for a status byte
 * built from the scheduled and random passes, then writes it at once or collects it for the next
 * burst. Bytes the program writes back are stamped, logged and applied as control bytes. Every
 * piece of state the thread and callers share sits under m_mutex. An eventfd wakes the thread
 * early for stop, unplug and burst changes, and the handlers are called with the mutex released.
 */
#include "BoxSimulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {
// Converts a timespec to a single nanosecond count, e.g. {2 s, 5 ns} gives 2000000005.
int64_t ns(const timespec& t) {
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Inverse of ns for non-negative values: 1500000000 becomes {1 s, 500000000 ns}.
timespec toTimespec(int64_t nanoseconds) {
    timespec t;
    t.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
    t.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    return t;
}
} // namespace

BoxSimulator::BoxSimulator() = default;

BoxSimulator::~BoxSimulator() {
    Stop();
}

// Steady clock, so wall-clock changes never shift the slot times computed from m_streamStart.
int64_t BoxSimulator::NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool BoxSimulator::Start(const Options& options, QString* error) {
    // Stop first, so that calling Start again tears down the previous thread and descriptors
    // before new ones are opened.
    Stop();
    const auto fail = [&](const char* what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what),
                                                  QString::fromLocal8Bit(std::strerror(errno)));
        // Closes whatever descriptors were opened before the failing step.
        closeDevice();
        return false;
    };
    // The master is non-blocking, so a full line makes write return short rather than stall the
    // thread.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0)
        return fail("posix_openpt");
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return fail("grantpt/unlockpt");
    const char* name = ptsname(m_master);
    if (!name)
        return fail("ptsname");
    m_devicePath = QString::fromLocal8Bit(name);
    // Raw line from the start, so that nothing is echoed or edited before
    // the program opens the port; QSerialPort restores this on close.
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slave < 0)
        return fail("open slave");
    termios tio{};
    if (tcgetattr(m_slave, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(m_slave, TCSANOW, &tio);
    }
    // Writing to this eventfd makes ppoll in run return before its deadline.
    m_wakeFd = eventfd(0, EFD_NONBLOCK);
    if (m_wakeFd < 0)
        return fail("eventfd");

    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_options = options;
        m_options.HoldBytes = std::max(1, m_options.HoldBytes);
        // One character time in nanoseconds: 11 bits at 9600 baud gives 11e9 / 9600 ≈ 1145833 ns.
        // Clamping the baud to 1 keeps a zero value from dividing by zero.
        m_characterNs = options.BitsPerCharacter * 1e9 / std::max(1, options.Baud);
        m_stop = false;
        m_unplugged = false;
        m_bytesSent = 0;
        m_slotsElapsed = 0;
        m_writes = 0;
        m_controlBytes.clear();
        m_passes.clear();
        for (auto& q : m_scheduled)
            q.clear();
        std::fill(std::begin(m_holdUntil), std::end(m_holdUntil), 0);
        // Slot n ends at m_streamStart + (n + 1) * m_characterNs, so every byte time is measured
        // from here.
        m_streamStart = NowNs();
    }
    // The thread starts only after all its state has been reset under the lock.
    m_thread = std::thread([this] { run(); });
    return true;
}

void BoxSimulator::Stop() {
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        // Without the wake the thread could stay in ppoll for up to a slot, a burst period or a
        // second before it sees m_stop.
        wake();
        // Joining before closeDevice keeps the thread from using descriptors that are being
        // closed.
        m_thread.join();
    }
    closeDevice();
}

void BoxSimulator::closeDevice() {
    for (int* fd : {&m_master, &m_slave, &m_wakeFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void BoxSimulator::wake() {
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        // The eventfd counter adds up, so several wakes before the thread reads it still cost one
        // read.
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
}

void BoxSimulator::SetSilent(bool silent) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_options.Silent = silent;
}

bool BoxSimulator::Silent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_options.Silent;
}

void BoxSimulator::SetBurstMs(int ms) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_options.BurstMs = std::max(0, ms);
    }
    // The thread's deadline depends on the burst period, so it is woken to recompute it; silence
    // and hold changes simply apply at the next slot.
    wake();
}

void BoxSimulator::SetHoldBytes(int bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_options.HoldBytes = std::max(1, bytes);
}

void BoxSimulator::PassNow(int lane) {
    SchedulePass(lane, NowNs());
}

void BoxSimulator::SchedulePass(int lane, int64_t at) {
    // Lanes outside 0..7 are ignored.
    if (lane < 0 || lane > 7)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& q = m_scheduled[lane];
    // upper_bound keeps each queue sorted, with equal times in insertion order; composeByte only
    // looks at the front, so the order matters.
    q.insert(std::upper_bound(q.begin(), q.end(), at), at);
}

// Draws a lap time uniformly within mean ± spread and never shorter than 50 ms; with mean 60 s and
// spread 6 s the result lies between 54 and 66 s. Callers hold m_mutex because the generator is
// shared.
double BoxSimulator::nextLapGap() {
    std::uniform_real_distribution<double> spread(-m_spreadNs, m_spreadNs);
    return std::max(0.05e9, m_meanNs + spread(m_generator));
}

void BoxSimulator::StartRandomLaps(int lanes, double meanSeconds, double spreadSeconds,
                                   uint32_t seed, int64_t firstNs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_random = true;
    m_randomLanes = std::clamp(lanes, 1, 8);
    m_meanNs = meanSeconds * 1e9;
    m_spreadNs = std::abs(spreadSeconds) * 1e9;
    m_generator.seed(seed);
    // Given a start time, lane n's first lap comes at firstNs + n * 37 ms, e.g. lane 3 at firstNs
    // + 111 ms. All eight lanes are set, and composeByte only uses those below m_randomLanes.
    if (firstNs > 0) {
        for (int lane = 0; lane < 8; ++lane)
            m_nextRandom[lane] = firstNs + static_cast<int64_t>(lane) * 37'000'000;
    } else {
        restartRandomLaps(NowNs(), false);
    }
}

void BoxSimulator::restartRandomLaps(int64_t from, bool fromGrid) {
    // From the grid a car reaches the line after a short run-up (it stands
    // just behind it); otherwise it is somewhere on its lap.
    std::uniform_real_distribution<double> runUp(0.3e9, 1.0e9);
    // Each lane is offset by a further 37 ms per lane index, after either a 0.3–1.0 s run-up or a
    // full random lap.
    for (int lane = 0; lane < 8; ++lane)
        m_nextRandom[lane] = from +
                             static_cast<int64_t>(fromGrid ? runUp(m_generator) : nextLapGap()) +
                             static_cast<int64_t>(lane) * 37'000'000;
}

void BoxSimulator::applyControlByte(const ControlByte& c) {
    // Bytes with bit 0x80 clear leave the power state alone; run still logs them.
    if (!(c.Value & 0x80))
        return;
    const bool power = (c.Value & 0x08) != 0;
    // Only an off-to-on change restarts the laps, timed from when the byte was read. While power
    // is off composeByte skips random passes, so m_nextRandom stops advancing.
    if (power && !m_trackPower && m_random)
        restartRandomLaps(c.Ns, true);
    m_trackPower = power;
}

bool BoxSimulator::TrackPower() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_trackPower;
}

void BoxSimulator::StopRandomLaps() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_random = false;
}

void BoxSimulator::Unplug() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_unplugged = true;
    }
    wake();
}

std::vector<BoxSimulator::ControlByte> BoxSimulator::ControlBytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_controlBytes;
}

std::vector<BoxSimulator::Pass> BoxSimulator::Passes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_passes;
}

uint64_t BoxSimulator::BytesSent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytesSent;
}

uint64_t BoxSimulator::SlotsElapsed() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_slotsElapsed;
}

uint64_t BoxSimulator::Writes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writes;
}

int64_t BoxSimulator::ThreadCpuNs() const {
    // Returns 0 when no thread is running or the CPU clock cannot be read.
    if (!m_thread.joinable())
        return 0;
    clockid_t clock;
    timespec t{};
    // native_handle is not const, hence the const_cast.
    if (pthread_getcpuclockid(const_cast<std::thread&>(m_thread).native_handle(), &clock) != 0 ||
        clock_gettime(clock, &t) != 0)
        return 0;
    return ns(t);
}

void BoxSimulator::SetControlByteHandler(std::function<void(const ControlByte&)> handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onControlByte = std::move(handler);
}

void BoxSimulator::SetPassHandler(std::function<void(const Pass&)> handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onPass = std::move(handler);
}

void BoxSimulator::startPass(int lane, int64_t at, int64_t slot, int64_t endNs) {
    // A pass is logged only if the lane is not already held and the box is not silent, but it
    // always extends the hold. With HoldBytes 8, a pass at slot 100 keeps the bit low for slots
    // 100..107; a second pass at slot 104 stretches that to 111 and is not logged.
    if (slot >= m_holdUntil[lane] && !m_options.Silent)
        m_passes.push_back({lane, at, endNs});
    m_holdUntil[lane] = slot + m_options.HoldBytes;
}

uint8_t BoxSimulator::composeByte(int64_t slot, int64_t endNs) {
    uint8_t onSensor = 0;
    for (int lane = 0; lane < 8; ++lane) {
        auto& q = m_scheduled[lane];
        // Every scheduled pass due by the end of this slot starts here, so several passes in one
        // slot merge into one hold.
        while (!q.empty() && q.front() <= endNs) {
            startPass(lane, q.front(), slot, endNs);
            q.pop_front();
        }
        // A random lap fires at most once per lane per slot, and the next one is drawn from the
        // previous lap time rather than from now.
        if (m_random && m_trackPower && lane < m_randomLanes && m_nextRandom[lane] <= endNs) {
            startPass(lane, m_nextRandom[lane], slot, endNs);
            m_nextRandom[lane] += static_cast<int64_t>(nextLapGap());
        }
        if (slot < m_holdUntil[lane])
            onSensor |= static_cast<uint8_t>(1u << lane);
    }
    // Lanes with a car on the sensor read 0: cars on lanes 0 and 2 give ~0x05 = 0xFA, and an idle
    // box sends 0xFF.
    return static_cast<uint8_t>(~onSensor); // active low
}

void BoxSimulator::run() {
    // The timer slack is given in nanoseconds.
    prctl(PR_SET_TIMERSLACK, 1000UL); // wake within a microsecond of each byte's time
    int64_t slot = 0;
    int64_t nextBurst = 0;
    std::vector<uint8_t> pending;
    std::vector<ControlByte> newControlBytes;
    size_t passesReported = 0;

    for (;;) {
        int64_t deadline;
        bool unplugged;
        int burstMs;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                break;
            unplugged = m_unplugged;
            burstMs = m_options.BurstMs;
            // The master >= 0 test makes this close happen once; closing both sides makes the
            // device vanish for the program.
            if (unplugged && m_master >= 0) {
                ::close(m_master);
                ::close(m_slave);
                m_master = m_slave = -1;
            }
            const int64_t slotEnd =
                m_streamStart + static_cast<int64_t>(std::llround((slot + 1) * m_characterNs));
            if (burstMs > 0) {
                // A nextBurst of 0 means no burst period is running, so the first one starts a
                // full period from now.
                if (nextBurst == 0)
                    nextBurst = NowNs() + int64_t(burstMs) * 1000000;
                deadline = nextBurst;
            } else {
                deadline = slotEnd;
            }
        }

        // poll ignores a negative descriptor, so while unplugged only the eventfd is watched and
        // the thread ticks once a second.
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {unplugged ? -1 : m_master, POLLIN, 0}};
        const int64_t wait = std::max<int64_t>(0, deadline - NowNs());
        const timespec timeout = toTimespec(unplugged ? 1000000000 : wait);
        ppoll(fds, 2, &timeout, nullptr);
        if (fds[0].revents & POLLIN) {
            uint64_t value;
            // Drains the eventfd so it does not stay readable and make every later ppoll return at
            // once.
            [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &value, sizeof value);
        }
        if (!unplugged && (fds[1].revents & POLLIN)) {
            uint8_t buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            const int64_t at = NowNs();
            // Every byte from one read gets the same timestamp.
            for (ssize_t i = 0; i < n; ++i)
                newControlBytes.push_back({at, buffer[i]});
        }

        std::function<void(const ControlByte&)> onControlByte;
        std::function<void(const Pass&)> onPass;
        std::vector<Pass> newPasses;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (unplugged) {
                // The line is dead; only keep the slot clock going.
                slot = static_cast<int64_t>((NowNs() - m_streamStart) / m_characterNs);
                continue;
            }
            const int64_t now = NowNs();
            // Composes every slot whose end has passed, so a late wake still produces each byte in
            // order; composing from the stream start with llround keeps rounding from adding up
            // over many slots. While silent the bytes are dropped, but passes and holds still
            // advance.
            for (;;) {
                const int64_t end =
                    m_streamStart + static_cast<int64_t>(std::llround((slot + 1) * m_characterNs));
                if (end > now)
                    break;
                const uint8_t byte = composeByte(slot, end);
                if (!m_options.Silent)
                    pending.push_back(byte);
                ++slot;
                ++m_slotsElapsed;
            }
            // In burst mode, bytes go out only once the burst time is reached; the loop then moves
            // nextBurst past now in whole periods, so missed periods are skipped rather than sent
            // back to back.
            const bool due = m_options.BurstMs == 0 || now >= nextBurst;
            if (m_options.BurstMs > 0)
                while (nextBurst <= now)
                    nextBurst += int64_t(m_options.BurstMs) * 1000000;
            else
                nextBurst = 0;
            if (due && !pending.empty()) {
                const ssize_t n = ::write(m_master, pending.data(), pending.size());
                // Every write attempt is counted, even one that returns an error.
                ++m_writes;
                if (n > 0)
                    m_bytesSent += static_cast<uint64_t>(n);
                pending.clear(); // what the line did not take is lost, as on a wire
            }
            for (const auto& c : newControlBytes)
                applyControlByte(c);
            m_controlBytes.insert(m_controlBytes.end(), newControlBytes.begin(),
                                  newControlBytes.end());
            // Only passes logged since the last round are handed to the handler.
            newPasses.assign(m_passes.begin() + static_cast<ptrdiff_t>(passesReported),
                             m_passes.end());
            passesReported = m_passes.size();
            // The handlers are copied so they can run outside the lock; a handler that calls a
            // getter would otherwise deadlock on the non-recursive mutex.
            onControlByte = m_onControlByte;
            onPass = m_onPass;
        }
        if (onControlByte)
            for (const auto& c : newControlBytes)
                onControlByte(c);
        if (onPass)
            for (const auto& p : newPasses)
                onPass(p);
        // Cleared only after the handlers ran, because they iterate this same vector.
        newControlBytes.clear();
    }
}
