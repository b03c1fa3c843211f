/*
 * Checks how places are numbered for a race table's drivers, for one run's finishers and for the
 * tournament, and how starts, laps and points are recomputed. Each test adds Drivers, Finish and
 * TDrivers rows through the three add helpers, calls one engine function and reads the rows back.
 * The recording database behind m_r collects the statements it runs and the errors it reports, so
 * tests can also count writes and errors. refuseUpdates makes the update of one named row fail.
 */
#include "DbTestSupport.h"
#include "FieldReaders.h"
#include "LapsNumbers.h"
#include "Places.h"
#include "SqlInsert.h"
#include "TDatabase.h"

#include <QRegularExpression>
#include <QTest>
#include <memory>

// Numbering of places and recomputation of totals, on SQLite and on
// PostgreSQL, checked by the rows they leave.
class tst_Places : public EngineTestCase {
    Q_OBJECT
public:
    using EngineTestCase::EngineTestCase;

private slots:
    void tableDriversByLapsThenFewerStarts();
    void runByLapsOfActiveDrivers();
    void tournamentByPointsLapsHandicapAndName();
    void failedNumberingKeepsEveryOldPlace();
    void tableRecalcCountsOnlyThatTable();
    void tournamentRecalc_data();
    void tournamentRecalc();
    void failedTableRecalcStillRecalcsTheTournament();
    void manyDriversNumberedAndOnlyChangesWritten();

private:
    // "name:place" of every row the query selects (short name, place).
    QStringList places(const QString& sql);
    void addDriver(int tab, const QString& name, const QVariant& laps, const QVariant& starts,
                   const QVariant& inaktiv, int place);
    void addFinish(int tab, int race, const QString& name, double laps, int place = 0);
    void addTDriver(const QString& name, const QVariant& points, const QVariant& laps,
                    const QVariant& handicap, int tour = 1);
};

// Appends its own "order by shortname", so the query passed in must not sort itself. Column 0
// gives the name and the place is read by name. Sorting by name keeps the expected lists
// independent of the order the ranking chose.
QStringList tst_Places::places(const QString& sql) {
    QStringList result;
    QSqlQuery q = db().exec(sql + " order by shortname");
    while (q.next())
        result << q.value(0).toString() + ":" + QString::number(FieldInt(q, "place"));
    return result;
}

void tst_Places::addDriver(int tab, const QString& name, const QVariant& laps,
                           const QVariant& starts, const QVariant& inaktiv, int place) {
    SqlInsert(db(), "Drivers")
        .set("TourID", 1)
        .set("TabID", tab)
        .set("ShortName", name)
        .set("Laps", laps)
        .set("Starts", starts)
        .set("Inaktiv", inaktiv)
        .set("Place", place)
        .exec();
}

void tst_Places::addFinish(int tab, int race, const QString& name, double laps, int place) {
    SqlInsert(db(), "Finish")
        .set("TourID", 1)
        .set("TabID", tab)
        .set("RaceID", race)
        .set("ShortName", name)
        .set("Laps", laps)
        .set("Place", place)
        .exec();
}

void tst_Places::addTDriver(const QString& name, const QVariant& points, const QVariant& laps,
                            const QVariant& handicap, int tour) {
    SqlInsert(db(), "TDrivers")
        .set("TourID", tour)
        .set("ShortName", name)
        .set("Points", points)
        .set("Laps", laps)
        .set("Handicap", handicap)
        .set("Place", 0)
        .exec();
}

void tst_Places::tableDriversByLapsThenFewerStarts() {
    const QVariant null;
    addDriver(1, "O'Neil", 30.05, 3, false, 0);
    addDriver(1, "Bea", 24.12, 2, false, 0);
    addDriver(1, "Al", 0.0, 2, false, 0);
    addDriver(1, "Cy", 24.12, 3, null, 0); // no flag counts as active
    addDriver(1, "Dan", null, null, false, 0);
    addDriver(1, "Zed", 50.0, 5, true, 3); // inactive: keeps its old place
    addDriver(2, "Al", 99.0, 9, false, 9); // another race table
    // Al's total as a running sum leaves it: on SQLite a double a hair below
    // 24.12, which must still tie with Bea's.
    m_r->raw("update drivers set laps=10.1+14.02 where shortname='Al'");

    QVERIFY(RankTableDrivers(db(), 1, 1));
    // Equal laps: fewer starts first, as the standings show the rows.
    QCOMPARE(places("select shortname,place from drivers where tabid=1"),
             QStringList({"Al:2", "Bea:3", "Cy:4", "Dan:5", "O'Neil:1", "Zed:3"}));
    QCOMPARE(places("select shortname,place from drivers where tabid=2"), QStringList{"Al:9"});
    QVERIFY(m_r->errors.isEmpty());
}

// Only finishers of run 1 in table 1 who are active drivers of that table get numbered. O'Neil's
// 12.07 laps give place 1, and the tie at 12.05 gives Al 2 and Bea 3. Inactive Zed and Gone, who
// is missing from Drivers, keep the 7 they were inserted with despite having more laps.
void tst_Places::runByLapsOfActiveDrivers() {
    addDriver(1, "O'Neil", 0.0, 0, false, 0);
    addDriver(1, "Al", 0.0, 0, false, 0);
    addDriver(1, "Bea", 0.0, 0, false, 0);
    addDriver(1, "Zed", 0.0, 0, true, 0);
    addFinish(1, 1, "Bea", 12.05, 7);
    addFinish(1, 1, "Al", 12.05, 7);
    addFinish(1, 1, "O'Neil", 12.07, 7);
    addFinish(1, 1, "Zed", 20.0, 7);  // inactive in the race table
    addFinish(1, 1, "Gone", 30.0, 7); // no longer in the race table
    addFinish(1, 2, "Al", 1.0, 7);    // another run

    QVERIFY(RankRun(db(), 1, 1, 1));
    QCOMPARE(places("select shortname,place from finish where raceid=1"),
             QStringList({"Al:2", "Bea:3", "Gone:7", "O'Neil:1", "Zed:7"}));
    QCOMPARE(places("select shortname,place from finish where raceid=2"), QStringList{"Al:7"});
}

// Traced: Dan leads on 12 points with only 1 lap, and O'Neil, with 10 points and 30 laps, is 2.
// Al, Bea and Cy tie on 10 points and 20 laps, and the lower handicap goes first, so Al with 2 is
// 5. Bea comes before Cy although inserted after, so the last tie falls to the short name. Eve's
// nulls rank last.
void tst_Places::tournamentByPointsLapsHandicapAndName() {
    const QVariant null;
    addTDriver("Al", 10, 20.0, 2);
    addTDriver("Cy", 10, 20.0, 1);
    addTDriver("Bea", 10, 20.0, 1);
    addTDriver("O'Neil", 10, 30.0, 5);
    addTDriver("Dan", 12, 1.0, 9);
    addTDriver("Eve", null, null, null);
    addTDriver("Al", 50, 50.0, 0, 2);                                  // another tournament
    m_r->raw("update tdrivers set inaktiv=true where shortname='Cy'"); // counts all the same

    QVERIFY(RankTournament(db(), 1));
    QCOMPARE(places("select shortname,place from tdrivers where tourid=1"),
             QStringList({"Al:5", "Bea:3", "Cy:4", "Dan:1", "Eve:6", "O'Neil:2"}));
    QCOMPARE(places("select shortname,place from tdrivers where tourid=2"), QStringList{"Al:0"});
}

// All three start at place 7. Once Bea's row refuses its update, the call returns false and
// records exactly one error. Al and Cy also keep 7, so the numbering is written all or nothing.
void tst_Places::failedNumberingKeepsEveryOldPlace() {
    for (const char* name : {"Al", "Bea", "Cy"})
        addDriver(1, name, 10.0, 1, false, 7);
    refuseUpdates(*m_r, "drivers", "Bea");
    QVERIFY(!RankTableDrivers(db(), 1, 1));
    QCOMPARE(m_r->errors.size(), 1);
    QCOMPARE(places("select shortname,place from drivers"), QStringList({"Al:7", "Bea:7", "Cy:7"}));
}

// Traced for table 1: runs 1 and 2 give 2 starts and 0.1 + 0.2 laps. Table 2's run and the run of
// the driver named O are not counted, and points stay 5. The tournament row is recomputed from
// both tables: 3 starts, 0.1 + 0.2 + 1.0 = 1.3 laps, and 5 + 7 = 12 points.
void tst_Places::tableRecalcCountsOnlyThatTable() {
    addDriver(1, "O'Neil", 99.0, 9, false, 0);
    addDriver(2, "O'Neil", 98.0, 8, false, 0);
    m_r->raw("update drivers set points=5 where tabid=1");
    m_r->raw("update drivers set points=7 where tabid=2");
    addTDriver("O'Neil", 0, 0.0, 0);
    addFinish(1, 1, "O'Neil", 0.1);
    addFinish(1, 2, "O'Neil", 0.2);
    addFinish(2, 1, "O'Neil", 1.0);
    addFinish(1, 3, "O", 5.0);

    QVERIFY(RecalcTableDriver(db(), 1, 1, "O'Neil"));
    QSqlQuery d = db().exec("select * from drivers where tabid=1");
    QVERIFY(d.next());
    QCOMPARE(FieldInt(d, "starts"), 2);
    // 0.1 + 0.2 is 0.30000000000000004 as doubles: stored exactly 0.3.
    QVERIFY2(d.value("laps").toDouble() == 0.3, qPrintable(d.value("laps").toString()));
    QCOMPARE(FieldInt(d, "points"), 5);
    QSqlQuery other = db().exec("select * from drivers where tabid=2");
    QVERIFY(other.next());
    QCOMPARE(FieldInt(other, "starts"), 8);

    QSqlQuery t = db().exec("select * from tdrivers");
    QVERIFY(t.next());
    QCOMPARE(FieldInt(t, "starts"), 3);
    QVERIFY2(t.value("laps").toDouble() == 1.3, qPrintable(t.value("laps").toString()));
    QCOMPARE(FieldInt(t, "points"), 12);
}

// Every case runs once for one driver and once for all drivers. A null points value counts as 0,
// so 3 and null give 3. The runs case sums 12.05 + 12.07 = 24.12 laps over 2 starts and 3 + 4 = 7
// points.
void tst_Places::tournamentRecalc_data() {
    QTest::addColumn<QVariantList>("finishLaps");  // one run each, race tables 1, 2, ...
    QTest::addColumn<QVariantList>("tablePoints"); // Drivers.Points, race tables 1, 2, ...
    QTest::addColumn<int>("starts");
    QTest::addColumn<QString>("laps");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("everyDriver"); // all drivers at once, as deleting a race table does
    for (bool every : {false, true}) {
        const char* way = every ? "every driver: " : "one driver: ";
        QTest::addRow("%sno runs, no points", way)
            << QVariantList{} << QVariantList{} << 0 << "0.0000" << 0 << every;
        QTest::addRow("%sno runs, points typed", way)
            << QVariantList{} << QVariantList{3, QVariant()} << 0 << "0.0000" << 3 << every;
        QTest::addRow("%sruns in two tables", way)
            << QVariantList{12.05, 12.07} << QVariantList{3, 4} << 2 << "24.1200" << 7 << every;
    }
}

void tst_Places::tournamentRecalc() {
    QFETCH(QVariantList, finishLaps);
    QFETCH(QVariantList, tablePoints);
    QFETCH(int, starts);
    QFETCH(QString, laps);
    QFETCH(int, points);
    QFETCH(bool, everyDriver);
    // O'Neil starts at 99 points and 99 laps, so each expected value, zeros included, shows that
    // the recalculation overwrites the totals rather than adding to them.
    addTDriver("O'Neil", 99, 99.0, 0);
    addTDriver("Al", QVariant(), QVariant(), 0); // no totals yet: written as 0
    for (int i = 0; i < finishLaps.size(); ++i)
        addFinish(i + 1, 1, "O'Neil", finishLaps[i].toDouble());
    for (int i = 0; i < tablePoints.size(); ++i) {
        addDriver(i + 1, "O'Neil", 0.0, 0, false, 0);
        // The points go through SqlParam so that a null QVariant is stored as SQL null, which the
        // "points typed" case needs.
        SqlStatement(db())
            .line("update drivers set points=", SqlParam(tablePoints[i]))
            .line("where tabid=", i + 1)
            .exec();
    }

    if (everyDriver) {
        // The all-drivers variant runs inside ErrorScope, whose result must report success. Al,
        // who has no runs, must still end with laps that are not null and 0 starts.
        QVERIFY(db().ErrorScope([&] { RecalcTournamentDriversInScope(db(), 1); }));
        QSqlQuery al = db().exec("select * from tdrivers where shortname='Al'");
        QVERIFY(al.next());
        QCOMPARE(al.value("laps").isNull(), false);
        QCOMPARE(FieldInt(al, "starts"), 0);
    } else {
        QVERIFY(RecalcTournamentDriver(db(), 1, "O'Neil"));
    }
    QSqlQuery t = db().exec("select * from tdrivers where shortname='O''Neil'");
    QVERIFY(t.next());
    QCOMPARE(FieldInt(t, "starts"), starts);
    QCOMPARE(LapsText(FieldLaps(t, "laps")), laps);
    QCOMPARE(FieldInt(t, "points"), points);
}

// Max's table row refuses its update, so the call returns false with one error and the table row
// keeps its 9 starts. The tournament row still gets 1 start and 12.05 laps from the finish. The
// busy indicator switches on and off exactly once around the whole call.
void tst_Places::failedTableRecalcStillRecalcsTheTournament() {
    QList<bool> busy;
    db().setBusyIndicator([&](bool on) { busy << on; });
    addDriver(1, "Max", 99.0, 9, false, 0);
    addTDriver("Max", 0, 0.0, 0);
    addFinish(1, 1, "Max", 12.05);
    refuseUpdates(*m_r, "drivers", "Max");

    QVERIFY(!RecalcTableDriver(db(), 1, 1, "Max"));
    QCOMPARE(m_r->errors.size(), 1);
    QSqlQuery d = db().exec("select * from drivers");
    QVERIFY(d.next());
    QCOMPARE(FieldInt(d, "starts"), 9);
    QSqlQuery t = db().exec("select * from tdrivers");
    QVERIFY(t.next());
    QCOMPARE(FieldInt(t, "starts"), 1);
    QCOMPARE(LapsText(FieldLaps(t, "laps")), QString("12.0500"));
    QCOMPARE(busy, QList<bool>({true, false}));
}

// A season's race table holds hundreds of drivers: they are numbered in a few
// statements (more than one when the rows exceed what one statement carries),
// and numbering them again writes nothing when no place changes.
void tst_Places::manyDriversNumberedAndOnlyChangesWritten() {
    // Driver i gets i laps, so D'449 leads and place p belongs to D'(450 - p), which is checked
    // for every place.
    const int drivers = 450;
    QVERIFY(db().database().transaction()); // only to fill quickly
    for (int i = 0; i < drivers; ++i)
        addDriver(1, QStringLiteral("D'%1").arg(i, 3, 10, QLatin1Char('0')), double(i), 1, false, 0);
    QVERIFY(db().database().commit());

    // Counts the recorded statement heads that start with a lowercase "update". The statements are
    // cleared before each ranking, so only that call's writes are counted.
    auto updates = [this] {
        return int(m_r->heads().filter(QRegularExpression("^update")).size());
    };
    m_r->statements.clear();
    QVERIFY(RankTableDrivers(db(), 1, 1));
    QCOMPARE(updates(), 3);
    QSqlQuery q = db().exec("select shortname,place from drivers order by place");
    for (int place = 1; place <= drivers; ++place) {
        QVERIFY(q.next());
        QCOMPARE(FieldInt(q, "place"), place);
        QCOMPARE(FieldText(q, "shortname"),
                 QStringLiteral("D'%1").arg(drivers - place, 3, 10, QLatin1Char('0')));
    }
    m_r->statements.clear();
    // Every place is already right after the first ranking, so this second ranking must issue no
    // update at all.
    QVERIFY(RankTableDrivers(db(), 1, 1));
    QCOMPARE(updates(), 0);
    QVERIFY(m_r->errors.isEmpty());
}

KARTELLO_ENGINE_TEST_MAIN(tst_Places)
#include "tst_Places.moc"
