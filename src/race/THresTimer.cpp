/*
 * A tick timer over an HresCounter, by default the system one, where the resolution sets the ticks
 * per second (default 1000). Start records the start count. Pause freezes the reading at the pause
 * count. Continue moves the start count forward by the pause's length and records the interval,
 * which lets TicksAt map past counter instants. A counter with no positive frequency makes the
 * timer unsupported: Start then does nothing and readings stay 0.
 */
#include "THresTimer.h"

#include "HresCounter.h"

THresTimer::THresTimer(QObject* parent, HresCounter* counter)
    : QObject(parent), m_counter(counter ? counter : HresCounter::system()) {
    m_resolution = 1000;
    Reset();
}

void THresTimer::setCounter(HresCounter* counter) {
    m_counter = counter ? counter : HresCounter::system();
    // Reset leaves the paused flag alone, so it is cleared here when the counter is swapped.
    m_paused = false;
    Reset();
}

void THresTimer::Reset() {
    m_running = false;
    m_frequency = m_counter->frequency();
    m_supported = m_frequency > 0;
}

void THresTimer::SetResolution(uint32_t value) {
    // A resolution of 0 becomes 1, and one above 1000000 becomes 1000000.
    if (value == 0)
        value = 1;
    if (value > 1000000)
        value = 1000000;
    m_resolution = value;
}

void THresTimer::Start() {
    // A second Start while running is ignored, so the timer needs a Stop before it can restart.
    if (!m_supported || m_running)
        return;
    m_startCount = m_counter->now();
    m_originalStart = m_startCount;
    m_pauses.clear();
    m_running = true;
    m_paused = false;
    m_pauseCount = 0;
    emit OnStart(this);
}

void THresTimer::Pause() {
    if (!m_supported || !m_running || m_paused)
        return;
    m_pauseCount = m_counter->now();
    m_paused = true;
    emit OnPause(this);
}

void THresTimer::Continue() {
    if (!m_paused)
        return;
    const int64_t now = m_counter->now();
    // Example: start 1000, pause at 5000, continue at 8000; start becomes 4000, so at 9000 the
    // reading is 5000 counts, paused time excluded.
    m_startCount += now - m_pauseCount;
    m_pauses.emplace_back(m_pauseCount, now);
    m_paused = false;
    emit OnContinue(this);
}

void THresTimer::Stop() {
    if (m_running) {
        m_running = false;
        emit OnStop(this);
    }
}

// Example: frequency 10000000, 25000000 counts and resolution 1000 give whole 2 and rest 5000000,
// so 2000 + 500 = 2500 ticks.
int32_t THresTimer::ticksFor(int64_t elapsedCounts) const {
    // Split into whole seconds and remainder so that the product cannot
    // overflow for any realistic elapsed time, then truncate toward zero.
    const int64_t whole = elapsedCounts / m_frequency;
    const int64_t rest = elapsedCounts % m_frequency;
    const long double t = static_cast<long double>(whole) * m_resolution +
                          static_cast<long double>(rest) * m_resolution / m_frequency;
    return static_cast<int32_t>(static_cast<int64_t>(t));
}

int32_t THresTimer::GetTicks() const {
    if (!m_supported || !m_running)
        return 0;
    const int64_t c = m_paused ? m_pauseCount : m_counter->now();
    return ticksFor(c - m_startCount);
}

double THresTimer::GetSecs() const {
    if (!m_supported || !m_running)
        return 0.0;
    const int64_t c = m_paused ? m_pauseCount : m_counter->now();
    return static_cast<double>(static_cast<long double>(c - m_startCount) / m_frequency);
}

void THresTimer::Get(int32_t& hours, int32_t& minutes, int32_t& seconds, int32_t* fraction) const {
    if (!m_supported || !m_running)
        return;
    const int32_t t = GetTicks();
    // Example: 3725450 ticks at resolution 1000 give s = 3725, which is 1 h, 2 min, 5 s with
    // fraction 450. The outputs are left untouched when the timer is not running.
    const uint32_t s = static_cast<uint32_t>(t) / m_resolution;
    hours = static_cast<int32_t>(s / 3600);
    minutes = static_cast<int32_t>(s / 60 - static_cast<uint32_t>(hours) * 60);
    seconds = static_cast<int32_t>(s - (s / 60) * 60);
    if (fraction)
        *fraction = static_cast<int32_t>(static_cast<uint32_t>(t) - s * m_resolution);
}

int32_t THresTimer::TicksAt(int64_t count) const {
    if (!m_supported || !m_running)
        return 0;
    int64_t c = count;
    // An instant during the current pause reads the frozen pause value.
    if (m_paused && c > m_pauseCount)
        c = m_pauseCount;
    int64_t pausedBefore = 0;
    // Pauses are appended in time order. With the start at 0 and a pause from 100 to 150, count
    // 200 reads 150 counts and count 120 reads 100.
    for (const auto& [from, to] : m_pauses) {
        if (c >= to)
            pausedBefore += to - from;
        else if (c > from)
            c = from; // inside a finished pause: the value it froze
    }
    return ticksFor(c - m_originalStart - pausedBefore);
}
