/*
 * Records heats and whole runs through RecordHeat, RecordRunEnd and DiscardRun, then checks only
 * the rows they leave in Races, Tracks, Finish, LapPasses and the driver totals. A run is a
 * RunRecord of lanes plus a pass log. RecordHeat returns the race number it stored a heat under,
 * or 0 on failure. The caller hands that number to the next heat and finally to RecordRunEnd,
 * which stores the last heat, the Finish rows and the totals. Failure tests plant a row in the
 * way, then expect one recorded error and nothing left of the failed step.
 */
#include "DbTestSupport.h"
#include "FieldReaders.h"
#include "HeatRecording.h"
#include "LapsNumbers.h"
#include "SqlInsert.h"
#include "TDatabase.h"
#include "TRaceDriverA.h"

#include <QLocale>
#include <QMap>
#include <QTest>
#include <array>

// Recording of heats and runs on SQLite and on PostgreSQL, checked by the
// rows left in the database.
class tst_HeatRecording : public EngineTestCase {
    Q_OBJECT
public:
    // The German default locale is set as each test object is built, before any slot runs.
    explicit tst_HeatRecording(TestEngine engine) : EngineTestCase(engine) {
        QLocale::setDefault(QLocale("de_DE"));
    }

private slots:
    void raceIdFollowsTheHighestOfItsTable_data();
    void raceIdFollowsTheHighestOfItsTable();
    void runWithLaneChange_data();
    void runWithLaneChange();
    void trackRowSpeedsAndBestLap_data();
    void trackRowSpeedsAndBestLap();
    void failedRunEndStoresNothingOfIt_data();
    void failedRunEndStoresNothingOfIt();
    void failedFirstHeatLeavesNoRace();
    void discardedRunLeavesOtherRunsAlone();
    void passLogGoesWithItsHeat();

private:
    static constexpr const char* kDateTime = "14.03.2004 14:05";
    // Al on lane 1, Bea on lane 2, each with `lapsTotal` laps in the heat.
    RunRecord twoDriverRun(int lapsTotal = 20);
    // The same after a lane change.
    static RunRecord swapped(RunRecord run) {
        std::swap(run.lanes[0], run.lanes[1]);
        return run;
    }
    void addDriver(const QString& name, double laps);
    // The argument follows "from", so it may carry a where clause; -1 means the count query
    // returned no row.
    int count(const QString& sql) {
        QSqlQuery q = db().exec("select count(*) from " + sql);
        return q.next() ? q.value(0).toInt() : -1;
    }
    // A heat's pass log as the run hands it over: no run numbers yet.
    static std::vector<LapPasses::Row> passes(int heat, int n) {
        // Odd rows are Bea on track 2 and even rows are Al on track 1. Rows 1 and 2 are Armed with
        // lap time 0, and later rows are Timed with 2000. For n = 4 that gives k1, k1, k2, k2 as
        // passLogGoesWithItsHeat shows them.
        std::vector<LapPasses::Row> rows;
        for (int i = 1; i <= n; ++i) {
            LapPasses::Row r;
            r.heat = heat;
            r.seq = i;
            r.track = 1 + i % 2;
            r.shortName = i % 2 ? QStringLiteral("Bea") : QStringLiteral("Al");
            r.ticks = 1000 * i;
            r.kind = i <= 2 ? PassKind::Armed : PassKind::Timed;
            r.lapTime = i <= 2 ? 0 : 2000;
            rows.push_back(r);
        }
        return rows;
    }
    // Starts and laps text of a driver's totals row in `table`.
    QString totals(const QString& table, const QString& name);
};

RunRecord tst_HeatRecording::twoDriverRun(int lapsTotal) {
    RunRecord run{1, 1, "00:03:00", 12.5, {}, {}};
    for (const char* name : {"Al", "Bea"}) {
        RecordedLane lane;
        lane.aktiv = true;
        lane.driverName = name;
        lane.laps = lane.lapsTotal = lapsTotal;
        run.lanes.push_back(lane);
    }
    return run;
}

void tst_HeatRecording::addDriver(const QString& name, double laps) {
    // Every driver starts inactive with 0 starts, so the tests can see which drivers a run end
    // activates and counts.
    SqlInsert(db(), "Drivers")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("ShortName", name)
        .set("Starts", 0)
        .set("Laps", laps)
        .set("Inaktiv", true)
        .exec();
    SqlInsert(db(), "TDrivers")
        .set("TourID", 1)
        .set("ShortName", name)
        .set("Starts", 0)
        .set("Laps", laps)
        .exec();
}

QString tst_HeatRecording::totals(const QString& table, const QString& name) {
    SqlStatement s(db());
    s.line("select starts,laps from ", table, " where shortname=", SqlParam(name));
    QSqlQuery q = s.exec();
    // A missing row gives a text that no comparison expects, so the test fails visibly.
    if (!q.next())
        return "<no row>";
    return QString::number(FieldInt(q, "starts")) + " " + LapsText(FieldLaps(q, "laps"));
}

void tst_HeatRecording::raceIdFollowsTheHighestOfItsTable_data() {
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<int>("expected");
    QTest::newRow("first run") << QList<int>{} << 1;
    // The next number is one past the highest in the table, so 5 rather than the free 3. Race 9 of
    // table 2, inserted below, doesn't count.
    QTest::newRow("runs 1, 2 and 4") << QList<int>{1, 2, 4} << 5;
}

void tst_HeatRecording::raceIdFollowsTheHighestOfItsTable() {
    QFETCH(QList<int>, present);
    QFETCH(int, expected);
    for (int id : present)
        SqlInsert(db(), "Races").set("TourID", 1).set("TabID", 1).set("RaceID", id).exec();
    SqlInsert(db(), "Races").set("TourID", 1).set("TabID", 2).set("RaceID", 9).exec();

    QCOMPARE(RecordHeat(db(), twoDriverRun(), 0, kDateTime), expected);
    SqlStatement s(db());
    s.line("select * from races where tabid=1 and raceid=", expected);
    QSqlQuery q = s.exec();
    QVERIFY(q.next());
    QCOMPARE(FieldDateTimeText(q, "Datum"), QString("14.03.2004 14:05:00"));
    QCOMPARE(FieldText(q, "RaceTime"), QString("00:03:00"));
    QCOMPARE(count("tracks where raceid=" + QString::number(expected)), 2);
}

void tst_HeatRecording::runWithLaneChange_data() {
    QTest::addColumn<QStringList>("lineUp"); // lanes 1 to 4 in the first heat; "" idle
    QTest::addColumn<int>("trackRows");
    // Four heats of four lanes give 16 Tracks rows; with one idle slot there are only 12.
    QTest::newRow("four drivers") << QStringList{"O'Neil", "Al", "Bea", "Cy"} << 16;
    QTest::newRow("lane 2 idle") << QStringList{"O'Neil", "", "Bea", "Cy"} << 12;
}

void tst_HeatRecording::runWithLaneChange() {
    QFETCH(QStringList, lineUp);
    QFETCH(int, trackRows);
    // O'Neil's stored laps plus this run's 52.99 is no exact double.
    addDriver("O'Neil", 7.7);
    for (const char* name : {"Al", "Bea", "Cy"})
        addDriver(name, 0.0);

    // Four heats; after each one the line-up moves one lane down. A lane
    // gives 10 laps plus its index plus the heat's, so every driver ends
    // with 52 laps; the segments tell the drivers apart.
    const std::array<int32_t, 4> segments = {7, 99, 50, 0};
    std::array<TRaceDriverA, 4> panels;
    QMap<QString, int> lapsOf;
    RunRecord run{1, 1, "00:03:00", 12.5, {}, {}};
    int32_t raceID = 0;
    for (int heat = 0; heat < 4; ++heat) {
        run.lanes.clear();
        for (int lane = 0; lane < 4; ++lane) {
            TRaceDriverA& panel = panels[lane];
            // Heat h puts lineUp[(lane + h) % 4] on a lane, so in the last heat lane 1 gets
            // lineUp[3].
            const QString name = lineUp[(lane + heat) % 4];
            panel.SetAktiv(!name.isEmpty());
            panel.SetDriverName(name);
            panel.SetLaps(10 + lane + heat);
            // Running totals per name feed LapsTotal. The idle "" entry also accumulates, but it
            // gets no Finish row.
            lapsOf[name] += panel.Laps();
            panel.SetLapsTotal(lapsOf[name]);
            panel.SetPlace(lane + 1);
            run.lanes.push_back(RecordedLane::FromPanel(panel, segments[lane]));
        }
        // Heats 1 to 3 go through RecordHeat. The fourth is left to RecordRunEnd, which must store
        // it too, since 16 Tracks rows are expected.
        if (heat < 3) {
            raceID = RecordHeat(db(), run, raceID, kDateTime);
            // The number returned by the first heat is passed back each time, so all heats share
            // race 1.
            QCOMPARE(raceID, 1);
        }
    }
    QCOMPARE(RecordRunEnd(db(), run, raceID, kDateTime), 1);
    QVERIFY2(m_r->errors.isEmpty(), qPrintable(m_r->errors.join('\n')));

    QSqlQuery race = db().exec("select * from races");
    QVERIFY(race.next());
    // Name1 to Name4 hold the first heat's line-up, with an idle slot as empty text; Name5 to
    // Name8 stay empty.
    for (int lane = 1; lane <= 8; ++lane)
        QCOMPARE(FieldText(race, QString("Name%1").arg(lane)), lane <= 4 ? lineUp[lane - 1] : "");
    QVERIFY(!race.next());
    QCOMPARE(count("tracks where raceid=1"), trackRows);
    // The idle slot sits on track 2 only in the first heat, and no Tracks row with an empty name
    // may be written for it.
    QCOMPARE(count("tracks where track=2 and shortname=''"), 0);

    // Last heat: lane 1 Cy (7 segments), lane 2 O'Neil (99), lane 3 Al (50),
    // lane 4 Bea (0).
    const QMap<QString, QString> value = {
        {"Cy", "52.0700"}, {"O'Neil", "52.9900"}, {"Al", "52.5000"}, {"Bea", "52.0000"}};
    const QMap<QString, int> place = {{"Cy", 1}, {"O'Neil", 2}, {"Al", 3}, {"Bea", 4}};
    QSqlQuery finish = db().exec("select * from finish order by shortname");
    QStringList finished;
    while (finish.next()) {
        const QString name = FieldText(finish, "ShortName");
        finished << name;
        // Each value is 52 plus the segments in hundredths: Cy's 7 segments give 52.0700.
        QCOMPARE(LapsText(FieldLaps(finish, "Laps")), value[name]);
        QCOMPARE(FieldInt(finish, "Place"), place[name]);
        QCOMPARE(FieldInt(finish, "Points"), 0);
    }
    finish.finish(); // PostgreSQL reads one query at a time
    for (const QString& name : finished) {
        // One start, with the run's laps added to the stored ones: O'Neil's 7.7 plus 52.99 gives
        // 60.69. TDrivers must match Drivers.
        QCOMPARE(totals("drivers", name),
                 "1 " + LapsText(value[name].toDouble() + (name == "O'Neil" ? 7.7 : 0)));
        QCOMPARE(totals("tdrivers", name), totals("drivers", name));
    }
    QStringList drivers = lineUp.filter(QRegularExpression(".+"));
    drivers.sort();
    QCOMPARE(finished, drivers);
    // In the idle case Al never runs, so his totals stay untouched and he stays inactive, the one
    // row the count below finds.
    if (!lineUp.contains("Al"))
        QCOMPARE(totals("drivers", "Al"), QString("0 0.0000"));
    // SQLite stores the flag as 1 and PostgreSQL as a boolean, so the literal depends on the
    // engine.
    QCOMPARE(
        count("drivers where inaktiv=" + QString(m_engine == TestEngine::SQLite ? "1" : "true")),
        lineUp.contains("Al") ? 0 : 1);

    // Totals stay exact to four decimals, not a double's hair off.
    SqlStatement s(db());
    s.line("select laps from drivers where shortname=", SqlParam("O'Neil"));
    QSqlQuery o = s.exec();
    QVERIFY(o.next());
    // An exact == on 60.69 passes only if the stored sum carries no floating residue beyond four
    // decimals.
    QVERIFY2(o.value(0).toDouble() == 60.69, qPrintable(o.value(0).toString()));
}

void tst_HeatRecording::trackRowSpeedsAndBestLap_data() {
    QTest::addColumn<double>("trackLength");
    QTest::addColumn<int>("laps");
    QTest::addColumn<int>("ticksBest");
    QTest::addColumn<int>("ticksLapStart");
    QTest::addColumn<QString>("bestTime");
    QTest::addColumn<double>("bestSpeed");
    QTest::addColumn<double>("avSpeed");
    // A best lap of 60500 ticks shows as 01:00.500, so ticks count milliseconds. The best speed is
    // the length over 60.5 s times 3.6, and the average is ten laps, 125 m, over 605 s times 3.6.
    QTest::newRow("best lap 60.5 s")
        << 12.5 << 10 << 60500 << 605000 << "01:00.500" << 12.5 / 60.5 * 3.6 << 125 * 3.6 / 605;
    // Ten laps of 12.35 make 123.5 m, but the average uses 123 m over 50 s. The best speed keeps
    // 12.35 over 5 s.
    QTest::newRow("distance in whole metres")
        << 12.35 << 10 << 5000 << 50000 << "00:05.000" << 12.35 / 5 * 3.6 << 123 * 3.6 / 50;
    QTest::newRow("no best lap") << 12.5 << 0 << 0 << 0 << "00:00.000" << 0.0 << 0.0;
    // Under 1000 ticks both speeds are stored as 0, the average too, even though three laps in
    // 2997 ticks would give a finite value.
    QTest::newRow("best lap under a second")
        << 12.5 << 3 << 999 << 2997 << "00:00.999" << 0.0 << 0.0;
}

void tst_HeatRecording::trackRowSpeedsAndBestLap() {
    QFETCH(double, trackLength);
    QFETCH(int, laps);
    QFETCH(int, ticksBest);
    QFETCH(int, ticksLapStart);
    QFETCH(QString, bestTime);
    QFETCH(double, bestSpeed);
    QFETCH(double, avSpeed);
    RunRecord run = twoDriverRun(laps);
    run.trackLength = trackLength;
    // Bea's lane is switched off, so only Al's lane 1 yields a Tracks row, as the final check
    // confirms.
    run.lanes[1].aktiv = false;
    run.lanes[0].ticksBest = ticksBest;
    run.lanes[0].ticksLapStart = ticksLapStart;
    QCOMPARE(RecordHeat(db(), run, 0, kDateTime), 1);

    QSqlQuery q = db().exec("select * from tracks");
    QVERIFY(q.next());
    QCOMPARE(FieldInt(q, "Track"), 1);
    QCOMPARE(FieldInt(q, "Laps"), laps);
    QCOMPARE(FieldText(q, "BestTime"), bestTime);
    QCOMPARE(FieldFloat(q, "BestSpeed"), bestSpeed);
    QCOMPARE(FieldFloat(q, "AVSpeed"), avSpeed);
    QVERIFY(!q.next());
}

void tst_HeatRecording::failedRunEndStoresNothingOfIt_data() {
    QTest::addColumn<int>("earlierHeats");
    QTest::newRow("one-heat run") << 0;
    QTest::newRow("after a stored heat") << 1;
}

void tst_HeatRecording::failedRunEndStoresNothingOfIt() {
    QFETCH(int, earlierHeats);
    addDriver("Al", 1.0);
    addDriver("Bea", 1.0);
    RunRecord run = twoDriverRun();
    int32_t raceID = 0;
    // The earlier heat runs with lanes swapped and three passes, giving race 1 its Races row, two
    // Tracks rows and three LapPasses rows.
    if (earlierHeats) {
        RunRecord first = swapped(run);
        first.passes = passes(1, 3);
        raceID = RecordHeat(db(), first, 0, kDateTime);
    }
    run.passes = passes(1 + earlierHeats, 4);
    // A Finish row of run 1 that is in the way of Bea's, written after Al's.
    SqlInsert(db(), "Finish")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("RaceID", 1)
        .set("ShortName", "Bea")
        .set("Laps", 99.0)
        .exec();

    // 0 signals the failed run end. Its writes are undone, Al's Finish row and totals included,
    // while the earlier heat stays.
    QCOMPARE(RecordRunEnd(db(), run, raceID, kDateTime), 0);
    QCOMPARE(m_r->errors.size(), 1);
    // A Races row remains only if the earlier heat made one. The failed end leaves neither its own
    // race nor its heat's four passes.
    QCOMPARE(count("races"), earlierHeats ? 1 : 0);
    QCOMPARE(count("tracks"), earlierHeats * 2);
    QCOMPARE(count("finish"), 1);
    QCOMPARE(count("lappasses"), earlierHeats * 3);
    for (const char* name : {"Al", "Bea"}) {
        QCOMPARE(totals("drivers", name), QString("0 1.0000"));
        QCOMPARE(totals("tdrivers", name), QString("0 1.0000"));
    }
}

void tst_HeatRecording::failedFirstHeatLeavesNoRace() {
    // A Tracks row in the way of the heat's second lane.
    SqlInsert(db(), "Tracks")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("RaceID", 1)
        .set("Track", 2)
        .set("ShortName", "Bea")
        .exec();
    // The planted row blocks lane 2, so RecordHeat returns 0 and must leave no Races row and only
    // the planted Tracks row.
    QCOMPARE(RecordHeat(db(), twoDriverRun(), 0, kDateTime), 0);
    QCOMPARE(m_r->errors.size(), 1);
    QCOMPARE(count("races"), 0);
    QCOMPARE(count("tracks"), 1);
}

void tst_HeatRecording::discardedRunLeavesOtherRunsAlone() {
    addDriver("Al", 0.0);
    addDriver("Bea", 0.0);
    RunRecord run = twoDriverRun();
    run.passes = passes(1, 2);
    // The first run ends fully as race 1, with its two passes, two Finish rows and Al at 1 start
    // and 20 laps.
    QCOMPARE(RecordRunEnd(db(), run, 0, kDateTime), 1);

    // The next run is aborted in its third heat.
    RunRecord second = swapped(run);
    second.passes = passes(1, 5);
    run.passes = passes(2, 4);
    // The inner call starts race 2 from number 0 with five passes, and the outer call adds the
    // next heat's four, 9 in all.
    const int32_t raceID =
        RecordHeat(db(), run, RecordHeat(db(), second, 0, kDateTime), kDateTime);
    QCOMPARE(raceID, 2);
    QCOMPARE(count("lappasses where raceid=2"), 9);
    // Discarding race 2 removes its passes, Tracks rows and Races row, while race 1's rows and the
    // totals stay as they were.
    DiscardRun(db(), run, raceID);
    QVERIFY(m_r->errors.isEmpty());
    QCOMPARE(count("lappasses where raceid=2"), 0);
    QCOMPARE(count("lappasses where raceid=1"), 2);
    QCOMPARE(count("races"), 1);
    QCOMPARE(count("tracks"), 2);
    QCOMPARE(count("tracks where raceid=2"), 0);
    QCOMPARE(count("finish"), 2);
    QCOMPARE(totals("drivers", "Al"), QString("1 20.0000"));
}

// Each heat's log is stored under the run's number as the heat is, heat
// by heat; a log left behind by a deleted run of the same number is gone
// when a new run takes that number.
void tst_HeatRecording::passLogGoesWithItsHeat() {
    // Passes of heat 3 stored under race 1 while no Races row exists, as a deleted run would leave
    // them.
    std::vector<LapPasses::Row> stale = passes(3, 2);
    for (LapPasses::Row& r : stale) {
        r.tourID = 1;
        r.tabID = 1;
        r.raceID = 1;
    }
    LapPasses::StoreHeat(db(), stale);

    RunRecord run = twoDriverRun();
    run.passes = passes(1, 4);
    // Race number 1 is given out again because no Races row exists, even though passes are stored
    // under it.
    const int32_t raceID = RecordHeat(db(), run, 0, kDateTime);
    QCOMPARE(raceID, 1);
    run.passes = passes(2, 3);
    // The second heat, with lanes swapped and three passes, is recorded by the run end under the
    // same race.
    QCOMPARE(RecordRunEnd(db(), swapped(run), raceID, kDateTime), 1);
    QVERIFY(m_r->errors.isEmpty());

    const std::vector<LapPasses::Row> stored = LapPasses::Run(db(), 1, 1, 1);
    QStringList seen;
    for (const LapPasses::Row& r : stored)
        seen << QStringLiteral("%1/%2 %3 %4 k%5").arg(r.heat).arg(r.seq).arg(r.track).arg(
                    r.shortName).arg(int(r.kind));
    // Heats 1 and 2 in heat and sequence order, with the stale heat 3 gone; k1 and k2 are Armed
    // and Timed as integers.
    QCOMPARE(seen, (QStringList{"1/1 2 Bea k1", "1/2 1 Al k1", "1/3 2 Bea k2", "1/4 1 Al k2",
                                "2/1 2 Bea k1", "2/2 1 Al k1", "2/3 2 Bea k2"}));
}

KARTELLO_ENGINE_TEST_MAIN(tst_HeatRecording)
#include "tst_HeatRecording.moc"
