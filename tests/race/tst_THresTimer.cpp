/*
 * Unit tests for THresTimer. Each test drives the timer through a ManualCounter, whose frequency
 * and count the test sets by hand, so every reading can be checked exactly. Before each test, init
 * binds a new timer to the counter, and cleanup deletes it afterwards. The tests cover the start,
 * stop, pause and continue states and the signals each one emits, the clamping of the resolution,
 * exact whole-millisecond conversion at several frequencies, the hours/minutes/seconds split, and
 * how TicksAt leaves paused spans out.
 */
#include "HresCounter.h"
#include "THresTimer.h"

#include <QSignalSpy>
#include <QtTest>

// Every test drives time through a ManualCounter at 1 MHz unless it says otherwise.
class THresTimerTest : public QObject {
    Q_OBJECT

    ManualCounter counter;
    // Recreated before every test and deleted after it, so no state carries from one test to the
    // next.
    THresTimer* timer = nullptr;

private slots:
    void init() {
        counter.setFrequency(1000000);
        // At 1 MHz, a count of 5,000,000 places the start five seconds in, so nothing depends on
        // the count being zero.
        counter.set(5000000); // the counter never starts at 0 in real life
        timer = new THresTimer(this, &counter);
    }
    void cleanup() {
        delete timer;
        timer = nullptr;
    }

    void stoppedTimerReadsZero() {
        QVERIFY(timer->Supported());
        QVERIFY(!timer->Running());
        counter.advanceMs(700);
        // A stopped timer reads zero even though 700 ms have passed on the counter.
        QCOMPARE(timer->GetTicks(), 0);
        QCOMPARE(timer->GetSecs(), 0.0);
        QCOMPARE(timer->TicksAt(counter.now()), 0);
    }

    void pauseFreezesAndContinueResumes() {
        QSignalSpy paused(timer, &THresTimer::OnPause);
        QSignalSpy continued(timer, &THresTimer::OnContinue);
        timer->Start();
        counter.advanceMs(12345);
        timer->Pause();
        QVERIFY(timer->Paused());
        counter.advanceMs(5000);
        QCOMPARE(timer->GetTicks(), 12345);
        counter.advanceMs(1);
        QCOMPARE(timer->GetTicks(), 12345);
        // With the default resolution one tick is one millisecond, so 12345 ticks read as 12.345
        // seconds.
        QCOMPARE(timer->GetSecs(), 12.345);
        // Paused() is already true, so this call changes nothing and emits no second OnPause, as
        // the spy count of 1 below confirms.
        timer->Pause(); // a second pause does not move the frozen point
        counter.advanceMs(1000);
        timer->Continue();
        QCOMPARE(timer->GetTicks(), 12345);
        counter.advanceMs(655);
        // All 6001 ms spent paused are left out, so 12345 plus the 655 ms after Continue gives
        // 13000.
        QCOMPARE(timer->GetTicks(), 13000);
        QCOMPARE(paused.count(), 1);
        QCOMPARE(continued.count(), 1);
        QVERIFY(!timer->Paused());
    }

    void continueWithoutPauseChangesNothing() {
        QSignalSpy continued(timer, &THresTimer::OnContinue);
        timer->Start();
        // Continue on a timer that is not paused must leave StartCount as it is and emit no
        // OnContinue.
        const int64_t start = timer->StartCount();
        counter.advanceMs(250);
        timer->Continue();
        QCOMPARE(timer->StartCount(), start);
        QCOMPARE(timer->GetTicks(), 250);
        QCOMPARE(continued.count(), 0);
    }

    void pauseNeedsARunningTimer() {
        QSignalSpy paused(timer, &THresTimer::OnPause);
        timer->Pause();
        QVERIFY(!timer->Paused());
        QCOMPARE(paused.count(), 0);
    }

    void startOnRunningTimerDoesNotRestart() {
        QSignalSpy started(timer, &THresTimer::OnStart);
        QSignalSpy stopped(timer, &THresTimer::OnStop);
        timer->Start();
        counter.advanceMs(3000);
        timer->Start();
        QCOMPARE(timer->GetTicks(), 3000);
        QCOMPARE(started.count(), 1);

        // Stop keeps Paused; the next Start clears it and begins again at 0.
        timer->Pause();
        timer->Stop();
        // The second Stop is a no-op, so only one OnStop is counted.
        timer->Stop();
        QCOMPARE(stopped.count(), 1);
        QVERIFY(timer->Paused());
        QCOMPARE(timer->GetTicks(), 0);
        counter.advanceMs(2000);
        timer->Start();
        QVERIFY(!timer->Paused());
        // Start clears both the Paused flag and PauseCount left over from the previous run.
        QCOMPARE(timer->PauseCount(), int64_t(0));
        QCOMPARE(timer->GetTicks(), 0);
        counter.advanceMs(42);
        QCOMPARE(timer->GetTicks(), 42);
        QCOMPARE(started.count(), 2);
    }

    void resetStopsSilentlyAndKeepsPaused() {
        QSignalSpy stopped(timer, &THresTimer::OnStop);
        timer->Start();
        timer->Pause();
        // Reset stops the timer without emitting OnStop and leaves Paused set.
        timer->Reset();
        QVERIFY(!timer->Running());
        QVERIFY(timer->Paused());
        QCOMPARE(stopped.count(), 0);
    }

    void unsupportedCounterNeverRuns() {
        // A frequency of 0 makes Supported() false, so Start never runs the timer and Get leaves
        // its outputs untouched.
        ManualCounter dead(0);
        timer->setCounter(&dead);
        QVERIFY(!timer->Supported());
        QSignalSpy started(timer, &THresTimer::OnStart);
        timer->Start();
        QVERIFY(!timer->Running());
        QCOMPARE(started.count(), 0);
        QCOMPARE(timer->GetTicks(), 0);
        int32_t h = 7, m = 8, s = 9, f = 10;
        timer->Get(h, m, s, &f);
        QCOMPARE(QList<int32_t>({h, m, s, f}), QList<int32_t>({7, 8, 9, 10}));
    }

    void resolutionIsClamped_data() {
        QTest::addColumn<uint32_t>("set");
        QTest::addColumn<uint32_t>("readBack");
        QTest::addColumn<int32_t>("ticksAfter2_5s");
        // Resolution 0 is raised to 1, and at one tick per second 2.5 s truncates to 2.
        QTest::newRow("0 becomes 1") << 0u << 1u << 2;
        QTest::newRow("1") << 1u << 1u << 2;
        QTest::newRow("milliseconds") << 1000u << 1000u << 2500;
        QTest::newRow("maximum") << 1000000u << 1000000u << 2500000;
        // Values above 1,000,000 are clamped to 1,000,000, so 2.5 s still reads 2500000.
        QTest::newRow("above maximum") << 2000000u << 1000000u << 2500000;
    }
    void resolutionIsClamped() {
        QFETCH(uint32_t, set);
        QFETCH(uint32_t, readBack);
        QFETCH(int32_t, ticksAfter2_5s);
        timer->SetResolution(set);
        QCOMPARE(timer->Resolution(), readBack);
        timer->Start();
        counter.advanceMs(2500);
        QCOMPARE(timer->GetTicks(), ticksAfter2_5s);
    }

    // Whole milliseconds must come out whole whatever the counter frequency:
    // a reading of 12344 for 12345 ms would shift every lap time.
    void ticksAreExactAtCommonFrequencies_data() {
        QTest::addColumn<qint64>("frequency");
        QTest::addColumn<int32_t>("ms");
        // 3579545 Hz is not a whole multiple of 1000 Hz, so it tests rounding in the conversion.
        // At 1 GHz the largest case, 2000000000 ms, needs 2e18 counts, which still fits in
        // int64_t.
        for (qint64 f : {qint64(1000), qint64(1000000), qint64(3579545), qint64(10000000),
                         qint64(1000000000)}) {
            for (int32_t ms : {1, 999, 12345, 65432, 3725500, 2000000000}) {
                const QByteArray name = QByteArray::number(f) + " Hz, " + QByteArray::number(ms);
                QTest::newRow(name.constData()) << f << ms;
            }
        }
    }
    void ticksAreExactAtCommonFrequencies() {
        QFETCH(qint64, frequency);
        QFETCH(int32_t, ms);
        ManualCounter c(frequency);
        // Start from a large count, so that a conversion working on the absolute count rather than
        // the difference would show an error.
        c.set(frequency * 1234567); // a large base value, as after weeks of uptime
        timer->setCounter(&c);
        timer->Start();
        // The first count at or after the millisecond (ceil), as a real counter would read.
        c.advance((static_cast<int64_t>(ms) * frequency + 999) / 1000);
        QCOMPARE(timer->GetTicks(), ms);
        QCOMPARE(timer->TicksAt(c.now()), ms);
    }

    void getSplitsTheReading_data() {
        QTest::addColumn<int64_t>("ms");
        QTest::addColumn<QList<int32_t>>("hmsf");
        QTest::newRow("zero") << int64_t(0) << QList<int32_t>{0, 0, 0, 0};
        // 3725500 ms splits into 3600000 for one hour, 120000 for two minutes, 5000 for five
        // seconds, and 500 left as the fraction.
        QTest::newRow("1 h 2 min 5.5 s") << int64_t(3725500) << QList<int32_t>{1, 2, 5, 500};
        QTest::newRow("59.999 s") << int64_t(59999) << QList<int32_t>{0, 0, 59, 999};
        QTest::newRow("one hour") << int64_t(3600000) << QList<int32_t>{1, 0, 0, 0};
        // 93599001 ms gives 25 hours: hours do not wrap at 24.
        QTest::newRow("25 h 59 min 59.001 s") << int64_t(93599001) << QList<int32_t>{25, 59, 59, 1};
    }
    void getSplitsTheReading() {
        QFETCH(int64_t, ms);
        QFETCH(QList<int32_t>, hmsf);
        timer->Start();
        counter.advanceMs(ms);
        int32_t h = -1, m = -1, s = -1, f = -1;
        timer->Get(h, m, s, &f);
        QCOMPARE(QList<int32_t>({h, m, s, f}), hmsf);
        int32_t h2 = -1, m2 = -1, s2 = -1;
        // Without the fraction pointer, Get fills only hours, minutes and seconds.
        timer->Get(h2, m2, s2); // the fraction is optional
        QCOMPARE(QList<int32_t>({h2, m2, s2}), hmsf.mid(0, 3));
    }

    void getOnStoppedTimerLeavesOutputs() {
        int32_t h = 1, m = 2, s = 3, f = 4;
        // On a stopped timer, Get must not write to any of its outputs.
        timer->Get(h, m, s, &f);
        QCOMPARE(QList<int32_t>({h, m, s, f}), QList<int32_t>({1, 2, 3, 4}));
    }

    // The timeline: start at base; pause 10..15 s; pause 20..30 s; paused
    // again from 40 s on. An instant is given in ms after the start.
    void ticksAtExcludesPauses_data() {
        QTest::addColumn<int64_t>("atMs");
        QTest::addColumn<int32_t>("ticks");
        // An instant before the start gives a negative reading rather than zero.
        QTest::newRow("before the start") << int64_t(-250) << -250;
        QTest::newRow("at the start") << int64_t(0) << 0;
        QTest::newRow("before the first pause") << int64_t(9999) << 9999;
        // Any instant inside a pause reads as the moment that pause began.
        QTest::newRow("inside the first pause") << int64_t(12000) << 10000;
        QTest::newRow("at its end") << int64_t(15000) << 10000;
        QTest::newRow("between the pauses") << int64_t(17500) << 12500;
        QTest::newRow("inside the second pause") << int64_t(25000) << 15000;
        // 35000 minus the 5000 ms and 10000 ms pauses leaves 20000.
        QTest::newRow("after both pauses") << int64_t(35000) << 20000;
        QTest::newRow("inside the current pause") << int64_t(45000) << 25000;
        // Instants after the current pause began, even ones later than now, stay frozen at its
        // start: 40000 minus 15000 gives 25000.
        QTest::newRow("after now, still paused") << int64_t(99000) << 25000;
    }
    void ticksAtExcludesPauses() {
        QFETCH(int64_t, atMs);
        QFETCH(int32_t, ticks);
        const int64_t base = counter.now();
        timer->Start();
        // At 1 MHz, each millisecond is 1000 counts. Each pair pauses at its first value and
        // continues at its second.
        for (auto [from, to] : {std::pair{10000, 15000}, std::pair{20000, 30000}}) {
            counter.set(base + from * 1000);
            timer->Pause();
            counter.set(base + to * 1000);
            timer->Continue();
        }
        counter.set(base + 40000 * 1000);
        timer->Pause();
        counter.set(base + 50000 * 1000);
        // The counter stands at 50000 ms, but the timer has been paused since 40000, so it reads
        // 40000 minus the 15000 ms already paused.
        QCOMPARE(timer->GetTicks(), 25000);
        QCOMPARE(timer->TicksAt(base + atMs * 1000), ticks);
    }

    void ticksAtForgetsPausesOfTheLastRun() {
        const int64_t base = counter.now();
        timer->Start();
        counter.advanceMs(1000);
        timer->Pause();
        counter.advanceMs(1000);
        timer->Continue();
        timer->Stop();
        counter.set(base + 5000 * 1000);
        timer->Start();
        counter.advanceMs(300);
        // Start drops the previous run's 1000 ms pause, so 5200 minus 5000 gives exactly 200.
        QCOMPARE(timer->TicksAt(base + 5200 * 1000), 200);
    }
};

// Runs the suite without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(THresTimerTest)
#include "tst_THresTimer.moc"
