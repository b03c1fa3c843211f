/*
 * Checks TRaceTime, a clock of four labels (hours, minutes, seconds, hundredths) that reads a
 * THresTimer. Each test gets a fresh timer driven by a ManualCounter, so time moves only through
 * advanceMs, and Set() copies the timer's value into the labels on demand. digits() reads the
 * label texts and shown() reads the clock's cached STD, MIN, SEC and HND, which lets a test tell a
 * label rewrite from a value change. Later tests cover the clock's events, a clock without a
 * timer, and deleting the clock or the timer in either order.
 */
#include "HresCounter.h"
#include "THresTimer.h"
#include "TRaceTime.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

class TRaceTimeTest : public QObject {
    Q_OBJECT

    ManualCounter counter;
    // Owned by the test, and cleanup deletes it after the clock. Tests that delete it early set it
    // to null, so that delete does nothing.
    THresTimer* timer = nullptr;
    TRaceTime* clock = nullptr;

    QStringList digits() const {
        QStringList t;
        for (auto i :
             {TRaceTime::Hours, TRaceTime::Minutes, TRaceTime::Seconds, TRaceTime::Hundredths})
            t << clock->Field(i)->text();
        return t;
    }
    QList<int32_t> shown() const { return {clock->STD, clock->MIN, clock->SEC, clock->HND}; }

private slots:
    void init() {
        // The counter starts away from zero; every expectation depends only on the advanceMs steps
        // made after Start.
        counter.set(777000000);
        timer = new THresTimer(nullptr, &counter);
        clock = new TRaceTime;
        clock->SetTimer(timer);
    }
    void cleanup() {
        // The clock goes first, as in destructionStopsTheTimer, where deleting it stops a running
        // timer that still exists.
        delete clock;
        delete timer;
    }

    void geometry_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<QRect>>("rects"); // hours, minutes, seconds, hundredths
        QTest::addColumn<QList<int>>("fonts");   // pixels: 40 pt 53, 10 pt 13, ...
        QTest::newRow("design size")
            << 248 << 65
            << QList<QRect>{{8, 8, 77, 50}, {85, 8, 77, 50}, {162, 8, 70, 50}, {224, 12, 16, 17}}
            << QList<int>{53, 53, 53, 13};
        // The scale is 310/248 = 1.25. 40 pt becomes 50 pt, which is 66.67 px, shown as 67. 10 pt
        // becomes 12.5 pt, and the expected 16 px matches whole points (12 pt) rather than 16.67
        // px.
        QTest::newRow("310 wide") << 310 << 81
                                  << QList<QRect>{{8, 10, 96, 62},
                                                  {104, 10, 96, 62},
                                                  {200, 10, 88, 62},
                                                  {280, 15, 20, 21}}
                                  << QList<int>{67, 67, 67, 16};
    }
    void geometry() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QList<QRect>, rects);
        QFETCH(QList<int>, fonts);
        // The requested height of 10 is replaced by the height that goes with the width, 65 for
        // 248.
        clock->resize(width, 10);
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        QCOMPARE(clock->size(), QSize(width, height));
        QList<QRect> seen;
        QList<int> sizes;
        // FieldIndex(i) runs 0 to 3 in the same order as the rects column.
        for (int i = 0; i < 4; ++i) {
            const QLabel* f = clock->Field(TRaceTime::FieldIndex(i));
            seen << f->geometry();
            sizes << f->font().pixelSize();
            QVERIFY(f->font().bold());
        }
        QCOMPARE(seen, rects);
        QCOMPARE(sizes, fonts);
    }

    void fixedSize() {
        clock->show(); // a hidden widget gets its resize events only when shown
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        clock->SetAutoSize(false);
        clock->resize(500, 20);
        // The clock stays at the 248 × 65 design size whatever is requested.
        QCOMPARE(clock->size(), QSize(248, 65));
    }

    void coloursAndReset() {
        // Before any Start every field reads zero, with a colon after hours and minutes only.
        QCOMPARE(digits(), QStringList({"00:", "00:", "00", "00"}));
        QCOMPARE(clock->GetHMSColor(), QColor(0, 255, 0));
        QCOMPARE(clock->GetHNDColor(), QColor(Qt::yellow));
        clock->SetHMSColor(QColor(220, 231, 220));
        for (auto i : {TRaceTime::Hours, TRaceTime::Minutes, TRaceTime::Seconds})
            QCOMPARE(clock->Field(i)->palette().color(QPalette::WindowText), QColor(220, 231, 220));
        QCOMPARE(clock->GetHNDColor(), QColor(Qt::yellow));
    }

    void setShowsTheRunningTimer() {
        clock->Start();
        // 3725500 ms is 3600000 + 120000 + 5000 + 500; the remaining 500 ms appears as 50
        // hundredths.
        counter.advanceMs(3725500); // 1 h 2 min 5.5 s
        clock->Set();
        QCOMPARE(digits(), QStringList({"01:", "02:", "05", "50"}));
        QCOMPARE(shown(), QList<int32_t>({1, 2, 5, 50}));
    }

    // Set() rewrites a field only when its value changed: mark the fields and
    // see which marks survive.
    void setTouchesOnlyChangedFields() {
        clock->Start();
        // 61230 ms is 1:01.23.
        counter.advanceMs(61230);
        clock->Set();
        for (int i = 0; i < 4; ++i)
            clock->Field(TRaceTime::FieldIndex(i))->setText(QStringLiteral("x"));
        counter.advanceMs(5); // 61.235: still the same hundredth
        clock->Set();
        // Set() compares with its cached values, not with the label texts. The "x" marks therefore
        // survive while the hundredth is still 23, even though the labels no longer show the
        // digits.
        QCOMPARE(digits(), QStringList({"x", "x", "x", "x"}));
        counter.advanceMs(10); // 61.245
        clock->Set();
        QCOMPARE(digits(), QStringList({"x", "x", "x", "24"}));
        counter.advanceMs(59000); // 2:00.245
        clock->Set();
        // At 120245 ms the minutes go from 01 to 02 and the seconds from 01 to 00, but the hours
        // stay 0, so only the hours mark remains.
        QCOMPARE(digits(), QStringList({"x", "02:", "00", "24"}));
    }

    void stoppedClockKeepsItsDigits() {
        clock->Start();
        counter.advanceMs(4560);
        clock->Set();
        clock->Stop();
        // After Stop, this extra second never reaches the labels.
        counter.advanceMs(1000);
        clock->Set();
        QCOMPARE(digits(), QStringList({"00:", "00:", "04", "56"}));
    }

    void setTimeOnlyWhileStopped() {
        clock->SetTime(0, 5, 0, 0);
        QCOMPARE(digits(), QStringList({"00:", "05:", "00", "00"}));
        QCOMPARE(shown(), QList<int32_t>({0, 5, 0, 0}));
        // The fourth argument is in milliseconds: 456 is shown as 45 hundredths and the remainder
        // is dropped.
        clock->SetTime(1, 2, 3, 456);
        QCOMPARE(digits(), QStringList({"01:", "02:", "03", "45"}));
        clock->Start();
        // Once the clock runs, SetTime is ignored and the previous digits stay.
        clock->SetTime(0, 9, 9, 990);
        QCOMPARE(digits(), QStringList({"01:", "02:", "03", "45"}));
    }

    void resetStopsTheTimer() {
        QSignalSpy reset(clock, &TRaceTime::OnReset);
        QSignalSpy timerStopped(timer, &THresTimer::OnStop);
        clock->Start();
        counter.advanceMs(3000);
        clock->Set();
        // Reset stops the timer (one OnStop from it) and emits OnReset once, then zeroes both the
        // labels and the cached values.
        clock->Reset();
        QVERIFY(!timer->Running());
        QCOMPARE(timerStopped.count(), 1);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(digits(), QStringList({"00:", "00:", "00", "00"}));
        QCOMPARE(shown(), QList<int32_t>({0, 0, 0, 0}));
    }

    // Without a timer nothing happens beyond zeroing the digits.
    void unboundClock() {
        // With the timer detached, SetTime leaves the labels at zero and Start, Pause and Reset
        // emit none of their events.
        clock->SetTimer(nullptr);
        QSignalSpy reset(clock, &TRaceTime::OnReset);
        QSignalSpy started(clock, &TRaceTime::OnStart);
        QSignalSpy paused(clock, &TRaceTime::OnPause);
        clock->SetTime(0, 5, 0, 0);
        QCOMPARE(digits(), QStringList({"00:", "00:", "00", "00"}));
        clock->Start();
        clock->Pause();
        clock->Reset();
        QCOMPARE(started.count() + paused.count() + reset.count(), 0);
    }

    // Start is guarded; the other operations raise the clock's event even
    // when the timer ignores them.
    void events() {
        QSignalSpy started(clock, &TRaceTime::OnStart);
        QSignalSpy paused(clock, &TRaceTime::OnPause);
        QSignalSpy continued(clock, &TRaceTime::OnContinue);
        QSignalSpy stopped(clock, &TRaceTime::OnStop);
        // Continue before any Start still raises OnContinue, which is why two are counted in the
        // end.
        clock->Continue();
        clock->Start();
        counter.advanceMs(100);
        // A second Start while running does nothing: the timer keeps its 100 ticks instead of
        // restarting.
        clock->Start();
        QCOMPARE(timer->GetTicks(), 100);
        clock->Pause();
        clock->Pause();
        clock->Continue();
        clock->Stop();
        clock->Stop();
        // Only a repeated Start is suppressed; Pause and Stop each emit twice.
        QCOMPARE(started.count(), 1);
        QCOMPARE(paused.count(), 2);
        QCOMPARE(continued.count(), 2);
        QCOMPARE(stopped.count(), 2);
    }

    void destructionStopsTheTimer() {
        clock->Start();
        // Deleting a running clock stops its timer. The pointer is nulled so that cleanup's delete
        // does nothing.
        delete clock;
        clock = nullptr;
        QVERIFY(!timer->Running());
    }

    void timerMayGoFirst() {
        delete timer;
        timer = nullptr;
        // With the timer deleted first, the clock's pointer reads null, and Start and Set act on a
        // clock without a timer.
        clock->Start();
        clock->Set();
        QCOMPARE(clock->Timer(), nullptr);
    }
};

QTEST_MAIN(TRaceTimeTest)
#include "tst_TRaceTime.moc"
