#include "ArrivalClock.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

// Byte k of a continuous stream completes at kStart + k * kChar. The reads
// below hand the clock what a reader would see; each test checks the stamps
// against those true times.
namespace {
constexpr double kChar = 1000;        // counts per character
constexpr int64_t kStart = 5'000'000; // completion of byte 0
constexpr int64_t kWindow = 250'000;
constexpr int64_t kBreak = 50'000;

int64_t trueTime(int64_t k) {
    return kStart + k * static_cast<int64_t>(kChar);
}

struct Recorder {
    ArrivalClock clock;
    std::vector<int64_t> stamps;
    Recorder() { clock.Reset(kChar, kWindow, kBreak); }
    // Bytes [from, to) handed over at `readAt`.
    void read(int64_t from, int64_t to, int64_t readAt) {
        std::vector<int64_t> out(static_cast<size_t>(to - from));
        clock.Stamp(readAt, static_cast<int>(to - from), out.data());
        for (int64_t s : out)
            QVERIFY2(s <= readAt, "a byte stamped after it was read");
        stamps.insert(stamps.end(), out.begin(), out.end());
    }
    int64_t error(int64_t k) const { return stamps.at(static_cast<size_t>(k)) - trueTime(k); }
};
} // namespace

class tst_ArrivalClock : public QObject {
    Q_OBJECT
private slots:
    void byteByByteTakesTheQuickestRead();
    void burstsAreSpreadAtTheLineRate();
    void lateReaderDoesNotDelayStamps();
    void streamResumingAfterSilenceIsNotStampedEarly();
    void lineRateFromSettings();
    void fasterThanTheLineNeverRunsBackwards();
    void driftingBoxBehindUsbAdapter_data();
    void driftingBoxBehindUsbAdapter();
};

// Reads come 0 to 300 counts after the byte; every byte is stamped with the
// quickest delay seen, not with its own.
void tst_ArrivalClock::byteByByteTakesTheQuickestRead() {
    Recorder r;
    for (int64_t k = 0; k < 400; ++k)
        r.read(k, k + 1, trueTime(k) + (k % 7 == 0 ? 10 : 10 + (k * 37) % 290));
    for (int64_t k = 0; k < 400; ++k)
        QCOMPARE(r.error(k), int64_t(10));
}

// A USB adapter hands over everything received every 16.5 characters; the
// bytes of one burst must not share one time.
void tst_ArrivalClock::burstsAreSpreadAtTheLineRate() {
    Recorder r;
    int64_t next = 0;
    for (int burst = 1; burst <= 60; ++burst) {
        const int64_t readAt = kStart + burst * 16500 + 20;
        int64_t last = next;
        while (trueTime(last) <= readAt - 20)
            ++last;
        r.read(next, last, readAt);
        next = last;
    }
    // Within the first burst the estimate can be up to a character late;
    // from the second burst on a read close to its last byte has been seen.
    for (int64_t k = 0; k < next; ++k) {
        QVERIFY2(r.error(k) >= 0 && r.error(k) < kChar, qPrintable(QString::number(k)));
        if (k >= 33)
            QVERIFY2(r.error(k) <= 20, qPrintable(QString::number(r.error(k))));
    }
}

// The reader thread is held up for 40 characters: the bytes pile up and
// come in one read, still each with its own time.
void tst_ArrivalClock::lateReaderDoesNotDelayStamps() {
    Recorder r;
    for (int64_t k = 0; k < 100; ++k)
        r.read(k, k + 1, trueTime(k) + 5);
    r.read(100, 140, trueTime(139) + 5);
    for (int64_t k = 140; k < 150; ++k)
        r.read(k, k + 1, trueTime(k) + 5);
    for (int64_t k = 0; k < 150; ++k)
        QCOMPARE(r.error(k), int64_t(5));
}

// The box is silent for 100 characters and starts again: the old estimate
// must not pull the new bytes back into the silence.
void tst_ArrivalClock::streamResumingAfterSilenceIsNotStampedEarly() {
    Recorder r;
    for (int64_t k = 0; k < 100; ++k)
        r.read(k, k + 1, trueTime(k) + 5);
    const int64_t gap = 100 * static_cast<int64_t>(kChar);
    for (int64_t k = 100; k < 200; ++k)
        r.read(k, k + 1, trueTime(k) + gap + 5);
    for (int64_t k = 100; k < 200; ++k)
        QCOMPARE(r.stamps.at(static_cast<size_t>(k)) - (trueTime(k) + gap), int64_t(5));
}

void tst_ArrivalClock::lineRateFromSettings() {
    ArrivalClock clock;
    clock.ResetForLine(11, 9600, 1'000'000'000);
    QCOMPARE(qRound64(clock.CharacterCounts()), qint64(1'145'833));
}

// A device that delivers ten times faster than the line allows: every read
// lowers the bound, but no byte is stamped before one that came earlier.
void tst_ArrivalClock::fasterThanTheLineNeverRunsBackwards() {
    Recorder r;
    int64_t next = 0;
    for (int read = 1; read <= 200; ++read) {
        r.read(next, next + 10, kStart + read * 1000);
        next += 10;
    }
    for (size_t k = 1; k < r.stamps.size(); ++k)
        QVERIFY2(r.stamps[k] >= r.stamps[k - 1], qPrintable(QString::number(k)));
}

// A box whose clock runs up to 2 % off behind a USB adapter that hands over
// every 16 ms, with a reader that wakes up to 0.1 ms late: the stamps
// never run backwards, none lies after its read, and a lap of about six
// seconds measured between two stamps is off by less than a millisecond.
void tst_ArrivalClock::driftingBoxBehindUsbAdapter_data() {
    QTest::addColumn<double>("drift");  // fraction the box's clock is fast
    QTest::addColumn<int64_t>("burst"); // microseconds between hand-overs
    for (double drift : {-0.02, -0.01, 0.0, 0.01, 0.02})
        for (int64_t burst : {int64_t(1000), int64_t(16000)})
            QTest::addRow("drift %+.0f %%, every %d ms", drift * 100, int(burst / 1000))
                << drift << burst;
}

void tst_ArrivalClock::driftingBoxBehindUsbAdapter() {
    QFETCH(double, drift);
    QFETCH(int64_t, burst);
    ArrivalClock clock;
    clock.ResetForLine(11, 9600, 1'000'000); // microseconds
    const double character = clock.CharacterCounts() / (1.0 + drift);
    const auto completes = [&](int64_t k) {
        return 7'000 + static_cast<int64_t>(static_cast<double>(k) * character);
    };
    std::vector<int64_t> stamps;
    std::vector<int64_t> out(64);
    uint32_t jitter = 12345;
    int64_t next = 0;
    for (int64_t handOver = burst; handOver < 20'000'000; handOver += burst) {
        jitter = jitter * 1103515245u + 12345u;
        const int64_t readAt = handOver + (jitter >> 16) % 100;
        int64_t last = next;
        while (completes(last) <= handOver)
            ++last;
        while (next < last) {
            const int n = static_cast<int>(std::min<int64_t>(64, last - next));
            clock.Stamp(readAt, n, out.data());
            for (int i = 0; i < n; ++i) {
                QVERIFY(out[size_t(i)] <= readAt);
                QVERIFY2(stamps.empty() || out[size_t(i)] >= stamps.back(),
                         qPrintable(QString::number(next + i)));
                stamps.push_back(out[size_t(i)]);
            }
            next += n;
        }
    }
    const int64_t lap = 5000; // bytes, about six seconds
    double worst = 0;
    for (int64_t k = 2000; k + lap < next; k += 7) {
        const double measured = double(stamps[size_t(k + lap)] - stamps[size_t(k)]);
        const double real = double(completes(k + lap) - completes(k));
        worst = std::max(worst, std::abs(measured - real));
    }
    QVERIFY2(worst < 1000, qPrintable(QString::number(worst)));
}

QTEST_GUILESS_MAIN(tst_ArrivalClock)
#include "tst_ArrivalClock.moc"
