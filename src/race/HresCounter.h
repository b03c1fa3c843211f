#pragma once

#include <atomic>
#include <cstdint>

// The monotonic counter behind the race clock. The real one reads
// std::chrono::steady_clock in nanoseconds; tests put a ManualCounter in its
// place. now() may be called from any thread (the serial reader stamps byte
// arrivals with it).
class HresCounter {
public:
    virtual ~HresCounter() = default;
    virtual int64_t now() const = 0;
    virtual int64_t frequency() const = 0;

    // The process-wide steady clock; never destroyed.
    static HresCounter* system();
};

class SteadyCounter : public HresCounter {
public:
    int64_t now() const override;
    int64_t frequency() const override { return 1000000000; }
};

// A counter that moves only when told to. Frequency defaults to 1 MHz so that
// tests can speak in microseconds; advanceMs() is the usual step.
class ManualCounter : public HresCounter {
public:
    explicit ManualCounter(int64_t frequency = 1000000) : m_frequency(frequency) {}
    int64_t now() const override { return m_now.load(); }
    int64_t frequency() const override { return m_frequency; }
    void set(int64_t count) { m_now.store(count); }
    void advance(int64_t counts) { m_now.fetch_add(counts); }
    void advanceMs(int64_t ms) { advance(ms * m_frequency / 1000); }
    void setFrequency(int64_t f) { m_frequency = f; }

private:
    std::atomic<int64_t> m_now{0};
    int64_t m_frequency;
};
