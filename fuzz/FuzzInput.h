#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads a fuzzer's byte string as a sequence of small values; past the end
// every read gives zero, so each input is a complete scenario.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(byte() | (byte() << 8)); }
    uint32_t u32() { return static_cast<uint32_t>(u16()) | (static_cast<uint32_t>(u16()) << 16); }
    // A value in [lo, hi].
    int64_t range(int64_t lo, int64_t hi) {
        const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
        return lo + static_cast<int64_t>(u32() % span);
    }
    // Up to `max` UTF-16 units as a string (any code units, surrogates too).
    QString text(int max) {
        const int n = static_cast<int>(range(0, max));
        QString s;
        for (int i = 0; i < n && !empty(); ++i) {
            const uint8_t kind = byte();
            // Mostly characters a number or date text is made of, sometimes any.
            static const char16_t common[] = u"0123456789-+.,:/ ()aAmMpP";
            s += kind < 200 ? QChar(common[kind % (sizeof common / sizeof common[0] - 1)])
                            : QChar(static_cast<char16_t>(u16()));
        }
        return s;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A broken property: report it and let the fuzzer keep the input.
#define FUZZ_REQUIRE(cond)                                                                         \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stderr, "property broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__);           \
            abort();                                                                               \
        }                                                                                          \
    } while (0)
