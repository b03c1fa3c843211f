/*
 * Implements the steady-clock counter in nanoseconds and the single process-wide instance that
 * system() returns.
 */
#include "HresCounter.h"

#include <chrono>

int64_t SteadyCounter::now() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

HresCounter* HresCounter::system() {
    static SteadyCounter counter;
    return &counter;
}
