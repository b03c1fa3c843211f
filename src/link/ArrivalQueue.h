#pragma once

#include <QMutex>
#include <cstdint>
#include <deque>

// The input queue between the reader thread and the GUI thread: received
// bytes with their arrival counter readings. Like a driver's input queue it
// has a fixed size; bytes that do not fit are lost (an overrun).
class ArrivalQueue {
public:
    static constexpr int Capacity = 4096;

    // Reader side. Returns how many bytes were taken.
    int Push(const uint8_t* bytes, const int64_t* arrivals, int count);

    // GUI side.
    int Size() const;
    int Pop(uint8_t* bytes, int64_t* arrivals, int count);
    void Clear();

private:
    struct Entry {
        uint8_t byte;
        int64_t arrival;
    };
    mutable QMutex m_mutex;
    std::deque<Entry> m_entries;
};
