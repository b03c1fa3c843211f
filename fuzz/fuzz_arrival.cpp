// The arrival clock behind adapters that hand over any number of bytes after
// any latency (up to 20 ms a read).
//
// Order, for a box whose clock runs off by up to 2 %, that falls silent for
// any while, or a device faster than the line: no stamp after its read, none
// before one given earlier.
//
// Accuracy, for a box that streams at its line rate and may stop and start
// again, behind an adapter that holds no byte longer than 20 ms: every byte
// is stamped within one character time of when it was sent, seen through
// the quickest read of the last second (or held on the stamp before it
// where the clock has just learnt that its earlier stamps were late). A constant
// latency of the adapter is the same for every byte and leaves lap times
// alone, and no receiver can see it; what the property rules out is any
// error that depends on how the bytes were grouped into reads or how late a
// read came, which is what the lap times would carry. Stamping each byte at
// its read (what the GUI thread would see) fails this at once: run the
// target with KARTELLO_FUZZ_NAIVE_STAMPS=1 to watch it.
#include "FuzzInput.h"

#include "ArrivalClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <vector>

namespace {
bool naiveStamps() {
    static const bool naive = qEnvironmentVariableIntValue("KARTELLO_FUZZ_NAIVE_STAMPS") != 0;
    return naive;
}

struct Read {
    int64_t at;      // counter reading of the read
    int64_t latency; // how long after its last byte was complete
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    ArrivalClock clock;
    const uint8_t setup = in.byte();
    const int64_t frequency = setup & 1 ? 1'000'000'000 : 1'000'000;
    const bool accuracy = (setup & 2) != 0;
    clock.ResetForLine(11, 9600, frequency);
    const double drift = accuracy ? 0.0 : static_cast<double>(in.range(-200, 200)) / 10000.0;
    const double character = clock.CharacterCounts() / (1.0 + drift);
    const int64_t maxLatency = frequency / 50;
    // A stop the clock must take for one: longer than its break (50 ms).
    const int64_t restartGap = frequency / 20 + 1;

    double completed = static_cast<double>(in.range(0, frequency)); // the next byte's completion
    int64_t now = static_cast<int64_t>(completed);
    int64_t last = INT64_MIN;
    std::vector<int64_t> out;
    std::vector<double> sent;
    std::deque<Read> reads; // since the stream last started, for the accuracy bound
    int64_t previous = INT64_MIN;
    while (!in.empty()) {
        const uint8_t op = in.byte();
        if (op % 4 == 0) { // the box is silent for a while
            const double gap = character * static_cast<double>(in.range(1, 2000));
            if (accuracy) {
                // A box at its line rate only stops when it is switched off
                // or unplugged; the clock begins afresh after such a stop.
                completed += std::max(gap, static_cast<double>(restartGap + maxLatency));
                reads.clear();
            } else {
                completed += gap;
            }
            continue;
        }
        // Bytes complete at the box's rate; the reader gets them late, and
        // (not in the accuracy scenario) a device faster than the line
        // sometimes delivers more.
        int count = static_cast<int>(in.range(1, op % 4 == 1 ? 400 : 20));
        const bool overspeed = !accuracy && op % 4 == 3;
        const int64_t latency = in.range(0, maxLatency);
        sent.clear();
        // An adapter at the line rate holds no byte longer than its latency:
        // a read after a long wait brings every byte older than that.
        while (static_cast<int>(sent.size()) < count ||
               (accuracy && completed + static_cast<double>(maxLatency) <= double(now))) {
            sent.push_back(completed);
            completed += overspeed && sent.size() % 2 == 0 ? character / 8 : character;
        }
        count = static_cast<int>(sent.size());
        const double lastSent = sent.back();
        if (accuracy)
            now = std::max(now, static_cast<int64_t>(std::ceil(lastSent)) + latency);
        else
            now = std::max(now, static_cast<int64_t>(std::ceil(lastSent))) + latency;
        out.assign(static_cast<size_t>(count), 0);
        if (naiveStamps())
            std::fill(out.begin(), out.end(), now);
        else
            clock.Stamp(now, count, out.data());
        for (const int64_t s : out) {
            FUZZ_REQUIRE(s <= now);
            FUZZ_REQUIRE(s >= last);
            last = s;
        }
        if (!accuracy)
            continue;

        reads.push_back({now, now - static_cast<int64_t>(std::ceil(lastSent))});
        while (reads.front().at < now - frequency)
            reads.pop_front();
        int64_t quickest = INT64_MAX;
        for (const Read& r : reads)
            quickest = std::min(quickest, r.latency);
        const double slack = clock.CharacterCounts();
        for (int k = 0; k < count; ++k) {
            const int64_t stamp = out[size_t(k)];
            const double error = static_cast<double>(stamp) - sent[size_t(k)];
            // A stamp may stay on the one before it: the clock has just
            // learnt that its earlier stamps were late and will not go back.
            const bool held = stamp == previous;
            previous = stamp;
            if (error >= -slack && (held || error <= static_cast<double>(quickest) + slack))
                continue;
            fprintf(stderr,
                    "finding: byte %d of a read of %d: stamped %.0f counts after it was sent; the "
                    "quickest read of the last second came %lld counts late, one character "
                    "takes %.0f\n",
                    k, count, error, static_cast<long long>(quickest), slack);
            FUZZ_REQUIRE(error >= -slack);
            FUZZ_REQUIRE(held || error <= static_cast<double>(quickest) + slack);
        }
    }
    return 0;
}
