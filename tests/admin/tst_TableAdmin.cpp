/*
 * Runs the race-table corrections of TableAdmin against data filled by RaceTableFixture and judges
 * them only by reading rows back through three helpers: totals gives a driver's starts, laps and
 * points, runNames gives the four lane names of a run, and rows counts rows in finish or tracks.
 * Each test refills the fixture first, so all expected numbers start from the same data: runs 1
 * and 2, with Bea at 2 starts, 25.75 laps and 3 typed points.
 */
#include "AdminTestSupport.h"
#include "DbError.h"
#include "FieldReaders.h"
#include "RaceTableFixture.h"
#include "TableAdmin.h"

#include <QTest>

using namespace AdminTestSupport;
namespace RTF = RaceTableFixture;

// The corrections of the table administration on SQLite and PostgreSQL,
// checked by the rows they leave: what is deleted, the recomputed totals,
// the points carried into the tournament, and all-or-nothing on failure.
class tst_TableAdmin : public EngineTestCase {
    Q_OBJECT
public:
    using EngineTestCase::EngineTestCase;

private slots:
    void deletingADriversResultRecomputesOnlyThatDriver();
    void deletingAWholeRunRecomputesEveryDriverOfIt();
    void deletionFailingPartWayLeavesEverything_data();
    void deletionFailingPartWayLeavesEverything();
    void typedPointsAreCarriedIntoTheTournament_data();
    void typedPointsAreCarriedIntoTheTournament();
    void laneOfDriver();

private:
    // "starts|laps|points" of a driver in Drivers (race table) or TDrivers.
    QString totals(const char* table, const QString& shortName);
    QString runNames(int race);
    int rows(const char* table, int race, const QString& shortName = QString());
};

// Reads the driver's row in the given table for the fixture's tournament. A missing row gives
// "none", so a deleted row can be told apart from a row whose totals are zero.
QString tst_TableAdmin::totals(const char* table, const QString& shortName) {
    SqlStatement s(db());
    s.line("select starts,laps,points from ", table, " where tourid=", RTF::Tour);
    s.line("and shortname=", SqlParam(shortName));
    QSqlQuery q = s.exec();
    if (!q.next())
        return QStringLiteral("none");
    return QStringLiteral("%1|%2|%3")
        .arg(FieldInt(q, "starts"))
        .arg(FieldLaps(q, "laps"))
        .arg(FieldInt(q, "points"));
}

QString tst_TableAdmin::runNames(int race) {
    SqlStatement s(db());
    s.line("select * from races where tourid=", RTF::Tour, " and raceid=", race);
    QSqlQuery q = s.exec();
    if (!q.next())
        return QStringLiteral("none");
    QStringList names;
    // Lanes 1 to 4 come from Name1..Name4, and an empty lane gives an empty part, so "Al|Bea||" is
    // a run with lanes 3 and 4 free.
    for (int lane = 1; lane <= 4; ++lane)
        names << FieldText(q, QStringLiteral("Name%1").arg(lane));
    return names.join('|');
}

int tst_TableAdmin::rows(const char* table, int race, const QString& shortName) {
    SqlStatement s(db());
    s.line("select count(*) from ", table, " where tourid=", RTF::Tour, " and raceid=", race);
    // Only a null QString skips the name filter; an empty but non-null name still filters on
    // shortname=''.
    if (!shortName.isNull())
        s.line("and shortname=", SqlParam(shortName));
    QSqlQuery q = s.exec();
    // count(*) always returns exactly one row, so the result of next() is not checked.
    q.next();
    return q.value(0).toInt();
}

void tst_TableAdmin::deletingADriversResultRecomputesOnlyThatDriver() {
    RTF::fill(db());
    // Removes Bea's result from run 1 only, so her run-2 rows must survive.
    TableAdmin::DeleteDriverResult(db(), RTF::Tour, RTF::Tab, 1, 2, "Bea");

    // Bea's Finish row and both her lane results of run 1 are gone, her
    // run 2 stays; her totals are those of run 2, her typed points stay.
    QCOMPARE(rows("finish", 1, "Bea"), 0);
    QCOMPARE(rows("tracks", 1, "Bea"), 0);
    QCOMPARE(rows("finish", 2, "Bea"), 1);
    QCOMPARE(rows("tracks", 2, "Bea"), 2);
    // Her 25.75 laps over two runs, minus the 11.5 of run 1, leave 14.25 laps at one start. The 3
    // typed points survive the recomputation in both the race table and the tournament.
    QCOMPARE(totals("drivers", "Bea"), QStringLiteral("1|14.25|3"));
    QCOMPARE(totals("tdrivers", "Bea"), QStringLiteral("1|14.25|3"));
    // Her lane 2 of run 1 is emptied, and the other drivers keep their lanes.
    QCOMPARE(runNames(1), QStringLiteral("Al||Dan|Cy"));
    // The others untouched.
    QCOMPARE(rows("finish", 1), 3);
    QCOMPARE(rows("tracks", 1), 6);
    QCOMPARE(totals("drivers", "Al"), QStringLiteral("2|25.05|0"));
    QCOMPARE(runNames(2), QStringLiteral("Al|Bea||"));
}

void tst_TableAdmin::deletingAWholeRunRecomputesEveryDriverOfIt() {
    RTF::fill(db());
    // Run 2 goes together with its Finish and Tracks rows, and each of its drivers is recomputed
    // from run 1 alone.
    TableAdmin::DeleteRun(db(), RTF::Tour, RTF::Tab, 2);

    QCOMPARE(runNames(2), QStringLiteral("none"));
    QCOMPARE(rows("finish", 2), 0);
    QCOMPARE(rows("tracks", 2), 0);
    // Al's 25.05 laps lose the 13.0 of run 2. Bea drops to 11.5, the same run-1 share that the
    // driver deletion above took away.
    QCOMPARE(totals("drivers", "Al"), QStringLiteral("1|12.05|0"));
    QCOMPARE(totals("tdrivers", "Al"), QStringLiteral("1|12.05|0"));
    QCOMPARE(totals("drivers", "Bea"), QStringLiteral("1|11.5|3"));
    // Cy drove only run 1, so Cy's totals do not move.
    QCOMPARE(totals("drivers", "Cy"), QStringLiteral("1|9|0"));
    QCOMPARE(rows("finish", 1), 4);
    QCOMPARE(runNames(1), QStringLiteral("Al|Bea|Dan|Cy"));

    // Deleting the last run leaves the race table without runs.
    TableAdmin::DeleteRun(db(), RTF::Tour, RTF::Tab, 1);
    // Deleting the last remaining run leaves no Races row at all.
    QCOMPARE(runNames(1), QStringLiteral("none"));
    // Dan drove only run 1, so Dan's tournament row stays but reads zero starts, laps and points.
    QCOMPARE(totals("tdrivers", "Dan"), QStringLiteral("0|0|0"));
}

void tst_TableAdmin::deletionFailingPartWayLeavesEverything_data() {
    QTest::addColumn<bool>("wholeRun");
    QTest::addColumn<QString>("refused");
    QTest::newRow("driver, finish refused") << false << "finish";
    QTest::newRow("run, races refused") << true << "races";
}

void tst_TableAdmin::deletionFailingPartWayLeavesEverything() {
    QFETCH(bool, wholeRun);
    QFETCH(QString, refused);
    RTF::fill(db());
    // From here on the delete on the table named in `refused` is expected to fail partway through
    // the operation.
    refuseDeletes(*m_r, refused);

    QVERIFY_THROWS_EXCEPTION(DbError, wholeRun
                                          ? TableAdmin::DeleteRun(db(), RTF::Tour, RTF::Tab, 1)
                                          : TableAdmin::DeleteDriverResult(db(), RTF::Tour,
                                                                           RTF::Tab, 1, 2, "Bea"));
    // A depth of 0 means the failed operation left no transaction open.
    QCOMPARE(db().transactionDepth(), 0);
    // The fixture's full counts of 8 lane results and 4 Finish rows for run 1 show that the
    // deletes done before the refused one were undone too.
    QCOMPARE(rows("tracks", 1), 8);
    QCOMPARE(rows("finish", 1), 4);
    QCOMPARE(runNames(1), QStringLiteral("Al|Bea|Dan|Cy"));
    // Bea's tournament totals still include run 1.
    QCOMPARE(totals("tdrivers", "Bea"), QStringLiteral("2|25.75|3"));
}

void tst_TableAdmin::typedPointsAreCarriedIntoTheTournament_data() {
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("change");
    // `change` is the return value of SetTablePoints: the typed points minus the 3 already in the
    // race table, for example 5 - 3 = 2.
    QTest::newRow("3 to 5 adds 2") << 5 << 2;
    QTest::newRow("the same again changes nothing") << 3 << 0;
    QTest::newRow("3 to 0 takes 3") << 0 << -3;
}

void tst_TableAdmin::typedPointsAreCarriedIntoTheTournament() {
    QFETCH(int, typed);
    QFETCH(int, change);
    RTF::fill(db());
    // Points Bea earned in another race table of the tournament stay.
    SqlStatement(db()).line("update tdrivers set points=10 where shortname='Bea'").exec();

    // Typing the 3 points Bea already has must return a change of 0.
    QCOMPARE(TableAdmin::SetTablePoints(db(), RTF::Tour, RTF::Tab, "Bea", typed),
             change);
    QCOMPARE(totals("drivers", "Bea"), QStringLiteral("2|25.75|%1").arg(typed));
    // The tournament row is moved by the change, not overwritten: 10 + 2 = 12 in the first row and
    // 10 - 3 = 7 in the last, so the 10 from other tables is kept.
    QCOMPARE(totals("tdrivers", "Bea"), QStringLiteral("2|25.75|%1").arg(10 + change));
    // Another driver's tournament totals must not move.
    QCOMPARE(totals("tdrivers", "Al"), QStringLiteral("2|25.05|0"));
}

void tst_TableAdmin::laneOfDriver() {
    RTF::fill(db());
    // Cy is in lane 4 of run 1 and absent from run 2, which gives 0.
    QCOMPARE(TableAdmin::LaneOfDriver(db(), RTF::Tour, RTF::Tab, 1, "Cy"), 4);
    QCOMPARE(TableAdmin::LaneOfDriver(db(), RTF::Tour, RTF::Tab, 2, "Cy"), 0);
    // An empty name matches no lane, even though lanes 3 and 4 of run 2 are empty.
    QCOMPARE(TableAdmin::LaneOfDriver(db(), RTF::Tour, RTF::Tab, 2, ""), 0);
}

KARTELLO_ENGINE_TEST_MAIN(tst_TableAdmin)
#include "tst_TableAdmin.moc"
