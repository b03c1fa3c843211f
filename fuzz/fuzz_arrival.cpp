// The arrival clock against a box whose clock runs off by up to 2 %, behind
// adapters that hand over any number of bytes after any latency: no stamp
// after its read, none before one given earlier.
#include "FuzzInput.h"

#include "ArrivalClock.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    ArrivalClock clock;
    const int64_t frequency = in.byte() & 1 ? 1'000'000'000 : 1'000'000;
    clock.ResetForLine(11, 9600, frequency);
    const double drift = static_cast<double>(in.range(-200, 200)) / 10000.0;
    const double character = clock.CharacterCounts() / (1.0 + drift);
    int64_t completed = in.range(0, frequency); // completion of the next byte
    int64_t now = completed;
    int64_t last = INT64_MIN;
    std::vector<int64_t> out;
    while (!in.empty()) {
        const uint8_t op = in.byte();
        if (op % 4 == 0) { // the box is silent for a while
            completed += static_cast<int64_t>(character * static_cast<double>(in.range(1, 2000)));
            continue;
        }
        // Bytes complete at the box's rate; the reader gets them late, and
        // a device faster than the line sometimes delivers more.
        const int count = static_cast<int>(in.range(1, op % 4 == 1 ? 400 : 20));
        for (int k = 0; k < count; ++k)
            completed += static_cast<int64_t>(op % 4 == 3 && k % 2 ? character / 8 : character);
        now = std::max(now, completed) + in.range(0, frequency / 50);
        out.assign(static_cast<size_t>(count), 0);
        clock.Stamp(now, count, out.data());
        for (const int64_t s : out) {
            FUZZ_REQUIRE(s <= now);
            FUZZ_REQUIRE(s >= last);
            last = s;
        }
    }
    return 0;
}
