/*
 * A fixed-size queue of received bytes, each paired with its arrival counter reading, that one
 * thread fills and another drains. Every method holds the same mutex for its whole run.
 */
#include "ArrivalQueue.h"

#include <QMutexLocker>
#include <algorithm>

int ArrivalQueue::Push(const uint8_t* bytes, const int64_t* arrivals, int count) {
    QMutexLocker lock(&m_mutex);
    const int room = Capacity - static_cast<int>(m_entries.size());
    // Takes only what fits. With 4090 entries held and 10 offered, room is 6 and the last 4 bytes
    // are dropped; a count of zero or less takes nothing.
    const int taken = std::max(0, std::min(room, count));
    for (int i = 0; i < taken; ++i)
        m_entries.push_back({bytes[i], arrivals[i]});
    return taken;
}

int ArrivalQueue::Size() const {
    QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_entries.size());
}

int ArrivalQueue::Pop(uint8_t* bytes, int64_t* arrivals, int count) {
    QMutexLocker lock(&m_mutex);
    const int n = std::max(0, std::min(count, static_cast<int>(m_entries.size())));
    for (int i = 0; i < n; ++i) {
        const Entry& e = m_entries.front();
        // Either output array may be null, which drops that half of each entry.
        if (bytes)
            bytes[i] = e.byte;
        if (arrivals)
            arrivals[i] = e.arrival;
        m_entries.pop_front();
    }
    return n;
}

void ArrivalQueue::Clear() {
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}
