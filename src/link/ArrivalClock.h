#pragma once

#include <cstdint>
#include <deque>

// Works out when each received byte arrived, in counter units.
//
// The box sends without pause, so byte k of the stream completes at
// T0 + k * c (c: one character time). A read at counter reading t that
// returns bytes up to index N proves T0 <= t - N * c; the tightest such bound
// over the last moments is the best estimate of T0, and every byte is then
// stamped T0 + k * c. This recovers the byte times inside a burst (a USB
// adapter hands over 16 ms of bytes at once) and is not disturbed by a reader
// that wakes late, since a late read simply returns more bytes.
//
// The bound is kept over a sliding window so that a box whose clock runs a
// little slow or fast is followed (a slow box's bytes come out late by a
// nearly constant amount, which lap times do not see); a bound far above the
// current estimate means the stream stopped and started again, and the
// estimate restarts.
class ArrivalClock {
public:
    // characterCounts: one character time in counter units; windowCounts:
    // how long a bound is kept; breakCounts: how far a new bound may lie
    // above the estimate before the stream counts as interrupted.
    void Reset(double characterCounts, int64_t windowCounts, int64_t breakCounts);

    // Convenience: character time from the line (bits per character, baud)
    // and the counter frequency; window 1 s (long enough to see every phase
    // of 16 ms bursts against the character time), break 50 ms.
    void ResetForLine(double bitsPerCharacter, int32_t baud, int64_t frequency);

    // `count` bytes (count >= 1) came in one read at counter reading
    // `readCount`; writes the arrival of each into `out`. No stamp is later
    // than its read, and none is earlier than a stamp given before.
    void Stamp(int64_t readCount, int count, int64_t* out);

    double CharacterCounts() const { return m_character; }

private:
    struct Bound {
        int64_t readCount;
        double offset; // relative to m_base
    };
    double m_character = 0;
    int64_t m_window = 0;
    int64_t m_break = 0;
    bool m_haveBase = false;
    int64_t m_base = 0;
    int64_t m_next = 0;              // stream index of the next byte
    int64_t m_lastStamp = INT64_MIN; // stamps never go below the last one given
    std::deque<Bound> m_lower;       // increasing offsets, oldest first: front is the minimum
};
