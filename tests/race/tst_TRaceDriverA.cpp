#include "LaneDisplay.h"
#include "TRaceDriverA.h"
#include "TimeTexts.h"

#include <QtTest>

using Field = LaneDisplay::Field;

// Remembers what it was last told per field and counts every call.
class RecordingDisplay : public LaneDisplay {
public:
    QMap<Field, QString> text;
    QMap<Field, QColor> color;
    bool viewTotal = false;
    bool autoSize = false;
    int calls = 0;

    void ShowText(Field field, const QString& t) override {
        text[field] = t;
        ++calls;
    }
    void ShowColor(Field field, const QColor& c) override {
        color[field] = c;
        ++calls;
    }
    void ShowLayout(bool v, bool a) override {
        viewTotal = v;
        autoSize = a;
        ++calls;
    }
    TRaceDriverA* BoundLane() const { return Lane(); }
};

// The main window's lanes: Profi, ViewTotal, active, 6 s minimum lap time.
static void setUpLikeTheMainWindow(TRaceDriverA& lane) {
    lane.SetProfi(true);
    lane.SetViewTotal(true);
    lane.Reset(6, true);
}

class TRaceDriverATest : public QObject {
    Q_OBJECT

private slots:
    void defaults() {
        TRaceDriverA lane;
        QCOMPARE(lane.DriverName(), QStringLiteral("Driver1"));
        QCOMPARE(lane.TrackName(), QStringLiteral("Bahn 1"));
        QCOMPARE(lane.Timeout(), 1000);
        QVERIFY(lane.Aktiv() && lane.AutoSize() && !lane.ViewTotal() && !lane.Profi());
        QCOMPARE(lane.ColorTrack(), QColor(Qt::yellow));
        QCOMPARE(lane.ColorLaps(), QColor(0, 255, 0));
        QCOMPARE(lane.ColorTime2(), QColor(128, 0, 0));
    }

    // A sequence of passes after a reset with the given minimum lap time.
    // `laps` is the lap count after each pass.
    void passes_data() {
        QTest::addColumn<int>("timeoutSeconds");
        QTest::addColumn<QList<int32_t>>("passes");
        QTest::addColumn<QList<int32_t>>("laps");
        QTest::addColumn<int32_t>("ticksLap");
        QTest::addColumn<int32_t>("ticksBest");
        QTest::addColumn<int32_t>("ticksTotal");

        // Each rejected pass moves the window on, so the two ends are two runs.
        QTest::newRow("arming, too short, equal to the minimum")
            << 6 << QList<int32_t>{1000, 1500, 2000, 9000, 15000} << QList<int32_t>{0, 0, 0, 1, 1}
            << 9000 << 9000 << 9000;
        QTest::newRow("arming, too short, just over the minimum")
            << 6 << QList<int32_t>{1000, 1500, 2000, 9000, 15001} << QList<int32_t>{0, 0, 0, 1, 2}
            << 6001 << 6001 << 15001;
        QTest::newRow("faster lap becomes best, slower does not")
            << 1 << QList<int32_t>{500, 8000, 13000, 20000} << QList<int32_t>{0, 1, 2, 3} << 7000
            << 5000 << 20000;
        // A pass older than the last one is rejected but still moves the
        // window: 21000 is only 6000 after it.
        QTest::newRow("negative gap") << 6 << QList<int32_t>{10000, 20000, 15000, 21000, 27001}
                                      << QList<int32_t>{0, 1, 1, 1, 2} << 7001 << 7001 << 27001;
        QTest::newRow("zero minimum: any later pass counts")
            << 0 << QList<int32_t>{5, 6, 6, 7} << QList<int32_t>{0, 1, 1, 2} << 1 << 1 << 7;
        QList<int32_t> standing, noLaps;
        for (int32_t t = 1000; t <= 11000; t += 2) {
            standing << t;
            noLaps << 0;
        }
        QTest::newRow("car standing on the sensor") << 6 << standing << noLaps << 0 << 0 << 0;
    }
    void passes() {
        QFETCH(int, timeoutSeconds);
        QFETCH(QList<int32_t>, passes);
        QFETCH(QList<int32_t>, laps);
        TRaceDriverA lane;
        setUpLikeTheMainWindow(lane);
        lane.Reset(timeoutSeconds, true);
        QList<int32_t> seen;
        for (int32_t t : passes) {
            lane.AddLap(t);
            seen << lane.Laps();
        }
        QCOMPARE(seen, laps);
        QVERIFY(lane.Started);
        QCOMPARE(lane.NewLap, laps.last() > 0);
        QCOMPARE(lane.LapsTotal(), laps.last());
        QCOMPARE(lane.TicksLastPass, passes.last());
        QTEST(lane.TicksLap(), "ticksLap");
        QTEST(lane.TicksBest(), "ticksBest");
        QTEST(lane.TicksTotal(), "ticksTotal");
    }

    // What the lane makes of each byte, for the pass log: one letter per
    // pass (N none, A armed, T timed, R refused).
    void passKinds_data() {
        QTest::addColumn<int>("timeoutSeconds");
        QTest::addColumn<QList<int32_t>>("passes");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("bytes of one contact are one pass")
            << 2 << QList<int32_t>{1000, 1001, 1002, 1005, 8000, 8001, 8005, 8011} << "ANNNTNNR";
        QTest::newRow("a bounce after the counted pass is refused")
            << 2 << QList<int32_t>{1000, 8000, 8040, 8300, 15000} << "ATRRT";
        QTest::newRow("zero minimum: a close byte still counts as before")
            << 0 << QList<int32_t>{5, 6, 9, 9} << "ATTN";
        QTest::newRow("a stamp behind the last pass is no contact")
            << 2 << QList<int32_t>{5000, 12000, 11000, 19000} << "ATNT";
        QList<int32_t> parked{1000};
        QString parkedKinds = QStringLiteral("A");
        for (int32_t t = 9000; t <= 20000; t += 1) {
            parked << t;
            parkedKinds += t == 9000 ? QLatin1Char('T') : QLatin1Char('N');
        }
        QTest::newRow("a parked car is one contact") << 2 << parked << parkedKinds;
    }
    void passKinds() {
        QFETCH(int, timeoutSeconds);
        QFETCH(QList<int32_t>, passes);
        QFETCH(QString, kinds);
        TRaceDriverA lane;
        setUpLikeTheMainWindow(lane);
        lane.Reset(timeoutSeconds, true);
        QString seen;
        for (int32_t t : passes) {
            switch (lane.AddLap(t)) {
            case PassKind::None: seen += QLatin1Char('N'); break;
            case PassKind::Armed: seen += QLatin1Char('A'); break;
            case PassKind::Timed: seen += QLatin1Char('T'); break;
            case PassKind::Untimed: seen += QLatin1Char('U'); break;
            case PassKind::Refused: seen += QLatin1Char('R'); break;
            default: seen += QLatin1Char('?'); break;
            }
        }
        QCOMPARE(seen, kinds);
    }

    // The lap after a pause and across a heat change is counted untimed; an
    // inactive lane makes nothing of any pass.
    void untimedAndInactiveKinds() {
        TRaceDriverA lane;
        setUpLikeTheMainWindow(lane);
        QCOMPARE(lane.AddLap(1000), PassKind::Armed);
        QCOMPARE(lane.AddLap(8000), PassKind::Timed);
        lane.Resumed = true;
        QCOMPARE(lane.AddLap(15000), PassKind::Untimed);
        QCOMPARE(lane.AddLap(22000), PassKind::Timed);
        lane.CarryOver = true;
        lane.Reset(6, false);
        QCOMPARE(lane.AddLap(29000), PassKind::Untimed);
        lane.SetAktiv(false);
        QCOMPARE(lane.AddLap(40000), PassKind::None);
    }

    void inactiveLaneIgnoresEveryPass() {
        TRaceDriverA lane;
        RecordingDisplay display;
        lane.SetAktiv(false);
        lane.Reset(1, true);
        lane.SetDisplay(&display);
        display.calls = 0;
        for (int32_t t : {5000, 10000, 20000})
            lane.AddLap(t);
        QVERIFY(!lane.Started);
        QCOMPARE(lane.TicksLastPass, 0);
        QCOMPARE(lane.Laps(), 0);
        QCOMPARE(display.calls, 0);
    }

    // Nothing a rejected pass does may reach the display.
    void rejectedPassTouchesNoDisplay() {
        TRaceDriverA lane;
        RecordingDisplay display;
        setUpLikeTheMainWindow(lane);
        lane.SetDisplay(&display);
        display.calls = 0;
        lane.AddLap(1000); // arming
        lane.AddLap(3000); // too short
        lane.AddLap(500);  // older than the last pass
        for (int32_t t = 600; t < 6600; t += 2)
            lane.AddLap(t); // standing car
        QCOMPARE(display.calls, 0);
        QCOMPARE(lane.Laps(), 0);
        lane.AddLap(20000);
        QVERIFY(display.calls > 0);
    }

    void untimedLap_data() {
        QTest::addColumn<bool>("carryOver");
        QTest::newRow("resumed after a pause") << false;
        QTest::newRow("carried over into a new heat") << true;
    }
    // The lap after a pause or across a heat change counts and adds its time
    // to the total, but neither last nor best lap changes.
    void untimedLap() {
        QFETCH(bool, carryOver);
        TRaceDriverA lane;
        RecordingDisplay display;
        setUpLikeTheMainWindow(lane);
        lane.SetDisplay(&display);
        lane.AddLap(1000);
        lane.AddLap(8000); // lap 1, 8000
        (carryOver ? lane.CarryOver : lane.Resumed) = true;
        lane.AddLap(15000);
        QCOMPARE(lane.Laps(), 2);
        QCOMPARE(lane.LapsTotal(), 2);
        QCOMPARE(lane.TicksTotal(), 15000);
        QCOMPARE(lane.TicksLap(), 8000);
        QCOMPARE(lane.TicksBest(), 8000);
        QCOMPARE(display.text[Field::LastLap], QStringLiteral("0:00.000"));
        QCOMPARE(display.text[Field::BestLap], QStringLiteral("0:08.000"));
        QVERIFY(!lane.CarryOver && !lane.Resumed);
        RecordingDisplay fresh; // a display bound now shows the same
        lane.SetDisplay(&fresh);
        QCOMPARE(fresh.text, display.text);
        lane.SetDisplay(&display);
        lane.AddLap(21500); // the next one is timed again
        QCOMPARE(lane.TicksLap(), 6500);
        QCOMPARE(lane.TicksBest(), 6500);
        QCOMPARE(display.text[Field::LastLap], QStringLiteral("0:06.500"));
    }

    // A later heat: the lane stays armed, so the first pass is a lap at once.
    void carryOverKeepsTheLaneCounting() {
        TRaceDriverA lane;
        setUpLikeTheMainWindow(lane);
        lane.AddLap(1000);
        lane.AddLap(8000);
        lane.AddLap(15000);
        lane.CarryOver = true;
        lane.Reset(6, false);
        QVERIFY(lane.Started);
        QCOMPARE(lane.Laps(), 2);
        lane.SetLaps(0); // as the start lights do
        lane.SetTicksTotal(0);
        lane.AddLap(7000);
        QCOMPARE(lane.Laps(), 1);
        QCOMPARE(lane.LapsTotal(), 3);
        QCOMPARE(lane.TicksLap(), 0);
        QCOMPARE(lane.TicksTotal(), 7000);
        lane.AddLap(14000);
        QCOMPARE(lane.TicksLap(), 7000);
    }

    void reset_data() {
        QTest::addColumn<bool>("carryOver");
        QTest::addColumn<bool>("clearTotals");
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<int32_t>("laps");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int32_t>("lapsTotal");
        QTest::addColumn<int32_t>("ticksTotal");
        QTest::addColumn<QString>("bigFigure");
        // Before each reset: 2 laps in the heat, 5 in the run, 15000 ms.
        QTest::newRow("new heat") << false << false << true << 0 << false << 5 << 15000 << "0000";
        QTest::newRow("new heat, inactive")
            << false << false << false << 0 << false << 5 << 15000 << "- - - -";
        QTest::newRow("new run") << false << true << true << 0 << false << 0 << 0 << "0000";
        QTest::newRow("new run, inactive")
            << false << true << false << 0 << false << 0 << 0 << "- - - -";
        QTest::newRow("carried over") << true << false << true << 2 << true << 5 << 15000 << "0005";
        QTest::newRow("carried over, new run")
            << true << true << true << 0 << false << 0 << 0 << "0000";
    }
    void reset() {
        QFETCH(bool, carryOver);
        QFETCH(bool, clearTotals);
        QFETCH(bool, aktiv);
        TRaceDriverA lane;
        RecordingDisplay display;
        setUpLikeTheMainWindow(lane);
        lane.SetDisplay(&display);
        lane.SetLapsTotal(3);
        for (int32_t t : {1000, 8000, 15000})
            lane.AddLap(t);
        lane.SetAktiv(aktiv);
        lane.CarryOver = carryOver;
        lane.Resumed = true;
        lane.Reset(4, clearTotals);
        QTEST(lane.Laps(), "laps");
        QTEST(lane.Started, "started");
        QTEST(lane.LapsTotal(), "lapsTotal");
        QTEST(lane.TicksTotal(), "ticksTotal");
        QTEST(display.text[Field::BigFigure], "bigFigure");
        QCOMPARE(lane.CarryOver, carryOver && !clearTotals);
        QVERIFY(!lane.Resumed && !lane.NewLap);
        QCOMPARE(lane.TicksLapStart, 0);
        QCOMPARE(lane.TicksLastPass, 0);
        QCOMPARE(lane.TicksLap(), 0);
        QCOMPARE(lane.TicksBest(), 0);
        QCOMPARE(lane.Timeout(), 4000);
        QCOMPARE(display.text[Field::LastLap], QStringLiteral("0:00.000"));
        QCOMPARE(display.text[Field::BestLap], QStringLiteral("0:00.000"));
        RecordingDisplay fresh; // a display bound now shows the same
        lane.SetDisplay(&fresh);
        QCOMPARE(fresh.text, display.text);
    }

    void settingLapTimeMovesBest_data() {
        QTest::addColumn<int32_t>("best");
        QTest::addColumn<int32_t>("lap");
        QTest::addColumn<int32_t>("newBest");
        QTest::newRow("no best yet") << 0 << 9000 << 9000;
        QTest::newRow("faster") << 7000 << 6999 << 6999;
        QTest::newRow("equal") << 7000 << 7000 << 7000;
        QTest::newRow("slower") << 7000 << 7001 << 7000;
        QTest::newRow("zero clears the best") << 7000 << 0 << 0;
    }
    void settingLapTimeMovesBest() {
        QFETCH(int32_t, best);
        QFETCH(int32_t, lap);
        QFETCH(int32_t, newBest);
        TRaceDriverA lane;
        RecordingDisplay display;
        lane.SetDisplay(&display);
        lane.SetTicksBest(best);
        lane.SetTicksLap(lap);
        QCOMPARE(lane.TicksBest(), newBest);
        QCOMPARE(display.text[Field::BestLap], LapTimeText(newBest));
    }

    // What the big figure and the track label show after 2 laps of the heat
    // and 7 of the run, after a change of the lane's name, and after
    // switching ViewTotal over.
    // A pass stamped behind the lane's last one (a device faster than the
    // line, a frozen roll-out time) counts nothing and moves nothing: no lap
    // shorter than the minimum, no negative lap time.
    void stampsBehindTheLastPass_data() {
        QTest::addColumn<QList<int32_t>>("passes");
        QTest::addColumn<int32_t>("laps");
        QTest::addColumn<int32_t>("ticksLap");
        QTest::newRow("in order") << QList<int32_t>{1000, 8000, 15000} << 2 << 7000;
        QTest::newRow("earlier pass, then one 5.5 s after the lap")
            << QList<int32_t>{1000, 8000, 7000, 13500} << 1 << 8000;
        QTest::newRow("a little earlier, then the minimum exactly")
            << QList<int32_t>{1000, 8000, 7990, 14000} << 1 << 8000;
    }
    void stampsBehindTheLastPass() {
        QFETCH(QList<int32_t>, passes);
        TRaceDriverA lane;
        lane.Reset(6, true);
        for (int32_t t : passes) {
            lane.AddLap(t);
            QVERIFY(lane.TicksLap() >= 0);
        }
        QTEST(lane.Laps(), "laps");
        QTEST(lane.TicksLap(), "ticksLap");
    }

    // A pass at 0 ms is a pass: the same car on the sensor a millisecond
    // later is no lap (a car parked on its sensor when a run starts, a
    // roll-out frozen before the clock showed 0.01 s). Neither a pass behind
    // the last one nor one behind the lap's start (as a lane change leaves
    // it) moves the lane's time back; no lap time and no total goes down.
    void timeNeverRunsBackwards_data() {
        QTest::addColumn<int>("timeoutSeconds");
        QTest::addColumn<bool>("carryOver");
        QTest::addColumn<int32_t>("lapStart");
        QTest::addColumn<QList<int32_t>>("passes");
        QTest::addColumn<int32_t>("laps");
        QTest::addColumn<int32_t>("ticksLap");
        QTest::addColumn<int32_t>("ticksTotal");
        QTest::newRow("car on the sensor at 0 ms")
            << 6 << false << 0 << QList<int32_t>{0, 1, 2, 3} << 0 << 0 << 0;
        QTest::newRow("then a real lap")
            << 6 << false << 0 << QList<int32_t>{0, 1, 8000} << 1 << 8000 << 8000;
        QTest::newRow("zero minimum: the same stamp twice")
            << 0 << false << 0 << QList<int32_t>{0, 0, 0} << 0 << 0 << 0;
        QTest::newRow("zero minimum: roll-out stamp behind a precise one")
            << 0 << false << 0 << QList<int32_t>{0, 10007, 10000, 10000} << 1 << 10007 << 10007;
        QTest::newRow("carried over: stamp 0 then 1 ms later")
            << 6 << true << 0 << QList<int32_t>{0, 1} << 1 << 0 << 0;
        QTest::newRow("lane change: stamp behind the lap's start")
            << 6 << true << 21000 << QList<int32_t>{15000, 20999, 28000} << 1 << 0 << 7000;
    }
    void timeNeverRunsBackwards() {
        QFETCH(bool, carryOver);
        QFETCH(int32_t, lapStart);
        QFETCH(QList<int32_t>, passes);
        QFETCH(int, timeoutSeconds);
        TRaceDriverA lane;
        lane.Reset(timeoutSeconds, true);
        // A later heat of a run: armed, its first lap untimed.
        lane.Started = carryOver;
        lane.CarryOver = carryOver;
        lane.TicksLapStart = lapStart;
        int32_t total = 0;
        for (int32_t t : passes) {
            lane.AddLap(t);
            QVERIFY(lane.TicksLap() >= 0);
            QVERIFY(lane.TicksTotal() >= total);
            total = lane.TicksTotal();
        }
        QTEST(lane.Laps(), "laps");
        QTEST(lane.TicksLap(), "ticksLap");
        QTEST(lane.TicksTotal(), "ticksTotal");
    }

    void lapFigures_data() {
        QTest::addColumn<bool>("profi");
        QTest::addColumn<bool>("viewTotal");
        QTest::addColumn<QString>("bigFigure");
        QTest::addColumn<QString>("trackLabel");
        QTest::addColumn<QString>("renamedLabel");
        QTest::addColumn<QString>("switchedLabel");
        QTest::newRow("profi, total") << true << true << "0007"
                                      << "Bahn 1   0002"
                                      << "Track 3   0002"
                                      << "Track 3";
        QTest::newRow("profi") << true << false << "0007"
                               << "Bahn 1"
                               << "Track 3"
                               << "Track 3   0002";
        QTest::newRow("total") << false << true << "0002"
                               << "Bahn 1   0007"
                               << "Track 3   0007"
                               << "Track 3";
        QTest::newRow("plain") << false << false << "0002"
                               << "Bahn 1"
                               << "Track 3"
                               << "Track 3   0007";
    }
    void lapFigures() {
        QFETCH(bool, profi);
        QFETCH(bool, viewTotal);
        TRaceDriverA lane;
        RecordingDisplay display;
        lane.SetDisplay(&display);
        lane.SetProfi(profi);
        lane.SetViewTotal(viewTotal);
        QCOMPARE(display.viewTotal, viewTotal);
        lane.Reset(6, true);
        lane.SetLapsTotal(5);
        for (int32_t t : {1000, 8000, 15000})
            lane.AddLap(t);
        QTEST(display.text[Field::BigFigure], "bigFigure");
        QTEST(display.text[Field::TrackLabel], "trackLabel");

        // A freshly bound display shows the same.
        RecordingDisplay fresh;
        lane.SetDisplay(&fresh);
        QCOMPARE(fresh.text[Field::BigFigure], display.text[Field::BigFigure]);
        QCOMPARE(fresh.text[Field::TrackLabel], display.text[Field::TrackLabel]);
        QCOMPARE(fresh.text[Field::LastLap], QStringLiteral("0:07.000"));
        QCOMPARE(fresh.text[Field::BestLap], QStringLiteral("0:07.000"));
        QCOMPARE(fresh.text[Field::Driver], QStringLiteral("Driver1"));

        lane.SetTrackName(QStringLiteral("Track 3"));
        QTEST(fresh.text[Field::TrackLabel], "renamedLabel");
        lane.SetViewTotal(!viewTotal);
        QCOMPARE(fresh.viewTotal, !viewTotal);
        QTEST(fresh.text[Field::TrackLabel], "switchedLabel");
    }

    void lapFigure_data() {
        QTest::addColumn<int32_t>("laps");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0000";
        QTest::newRow("12") << 12 << "0012";
        QTest::newRow("9999") << 9999 << "9999";
        QTest::newRow("10000") << 10000 << "10000";
        QTest::newRow("1234567") << 1234567 << "1234567";
    }
    void lapFigure() {
        QFETCH(int32_t, laps);
        QTEST(TRaceDriverA::LapFigure(laps), "text");
    }

    void settersReachTheDisplay() {
        TRaceDriverA lane;
        RecordingDisplay display;
        lane.SetDisplay(&display);
        QCOMPARE(display.color[Field::ColourBar], QColor(Qt::yellow));
        QVERIFY(display.autoSize);
        lane.SetDriverName(QStringLiteral("ABC"));
        lane.SetColorTrack(QColor(192, 192, 192));
        lane.SetColorDriver(Qt::blue);
        lane.SetColorLaps(Qt::red);
        lane.SetColorTime1(Qt::white);
        lane.SetColorTime2(Qt::green);
        lane.SetAutoSize(false);
        QCOMPARE(display.text[Field::Driver], QStringLiteral("ABC"));
        QCOMPARE(display.color[Field::ColourBar], QColor(192, 192, 192));
        QCOMPARE(display.color[Field::Driver], QColor(Qt::blue));
        QCOMPARE(display.color[Field::BigFigure], QColor(Qt::red));
        QCOMPARE(display.color[Field::LastLap], QColor(Qt::white));
        QCOMPARE(display.color[Field::BestLap], QColor(Qt::green));
        QVERIFY(!display.autoSize);
    }

    // Whichever of lane and display goes first, the other is left unbound.
    void bindingSurvivesEitherSideGoingFirst() {
        TRaceDriverA lane;
        {
            RecordingDisplay display;
            lane.SetDisplay(&display);
            QCOMPARE(display.BoundLane(), &lane);
        }
        QCOMPARE(lane.Display(), nullptr);
        lane.SetLaps(3); // must not reach the destroyed display

        RecordingDisplay display;
        {
            TRaceDriverA other;
            other.SetDisplay(&display);
            lane.SetDisplay(&display); // takes it over from `other`
            QCOMPARE(other.Display(), nullptr);
            QCOMPARE(display.BoundLane(), &lane);
            lane.SetDisplay(nullptr);
            other.SetDisplay(&display);
        }
        QCOMPARE(display.BoundLane(), nullptr);
    }
};

QTEST_GUILESS_MAIN(TRaceDriverATest)
#include "tst_TRaceDriverA.moc"
