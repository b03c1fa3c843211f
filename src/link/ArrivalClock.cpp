#include "ArrivalClock.h"

#include <algorithm>
#include <climits>
#include <cmath>

void ArrivalClock::Reset(double characterCounts, int64_t windowCounts, int64_t breakCounts) {
    m_character = characterCounts;
    m_window = windowCounts;
    m_break = breakCounts;
    m_haveBase = false;
    m_base = 0;
    m_next = 0;
    m_lastStamp = INT64_MIN;
    m_lower.clear();
}

void ArrivalClock::ResetForLine(double bitsPerCharacter, int32_t baud, int64_t frequency) {
    const double character = bitsPerCharacter * static_cast<double>(frequency) / baud;
    Reset(character, frequency, frequency / 20);
}

void ArrivalClock::Stamp(int64_t readCount, int count, int64_t* out) {
    if (count <= 0)
        return;
    if (!m_haveBase) {
        // Offsets are kept relative to the first read and indices restart,
        // so that doubles stay exact over long races.
        m_haveBase = true;
        m_base = readCount;
        m_next = 0;
    }
    const int64_t last = m_next + count - 1;
    const double bound =
        static_cast<double>(readCount - m_base) - static_cast<double>(last) * m_character;

    while (!m_lower.empty() && m_lower.front().readCount < readCount - m_window)
        m_lower.pop_front();
    if (!m_lower.empty() && bound > m_lower.front().offset + static_cast<double>(m_break))
        m_lower.clear(); // the stream paused: earlier bounds no longer apply
    while (!m_lower.empty() && m_lower.back().offset >= bound)
        m_lower.pop_back();
    m_lower.push_back({readCount, bound});

    // Bytes faster than the line rate (a device that ignores it) keep
    // lowering the bound; the stamps still never go back behind one given
    // before, so no pass comes out earlier than the one it follows.
    const double offset = m_lower.front().offset;
    for (int k = 0; k < count; ++k) {
        const double at = offset + static_cast<double>(m_next + k) * m_character;
        out[k] = std::max(m_base + static_cast<int64_t>(std::floor(at)), m_lastStamp);
        m_lastStamp = out[k];
    }
    m_next += count;
}
