/*
 * Checks the race-table functions: list item texts, the numbering of new tables, creating a table
 * with a copy of the tournament drivers, refusing an impossible date, adding drivers who joined
 * late, copying tournament places, and deleting a table together with its dependent rows. Each
 * test adds rows through SqlInsert or addTDriver, calls one function and compares driverRows or
 * row counts. The whole case runs under a German default locale, which is set back to C at the
 * end.
 */
#include "DbTestSupport.h"
#include "FieldReaders.h"
#include "RaceTables.h"
#include "SqlInsert.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

// The race tables of a tournament, checked by the rows they leave, on both
// engines.
class tst_RaceTables : public EngineTestCase {
    Q_OBJECT
public:
    using EngineTestCase::EngineTestCase;

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void itemTexts();
    void numberingAndOrder();
    void newTableCopiesTheTournamentDrivers();
    void impossibleDateIsRefused();
    void lateDriverJoinsOnRefresh();
    void tournamentPlacesCopied();
    void deleteRecomputesTheTournament();

private:
    void addTDriver(const QString& name, int starts, double laps, int points, int place,
                    int handicap);
    QStringList driverRows(int tab);
};

void tst_RaceTables::addTDriver(const QString& name, int starts, double laps, int points,
                                int place, int handicap) {
    SqlInsert(db(), "TDrivers")
        .set("TourID", 1)
        .set("ShortName", name)
        .set("Name", name.toLower())
        .set("Car", "Car " + name)
        .set("Starts", starts)
        .set("Laps", laps)
        .set("Points", points)
        .set("Place", place)
        .set("Handicap", handicap)
        .set("Inaktiv", false)
        .exec();
}

// "name starts laps points place handicap grp inaktiv" of a table's drivers.
QStringList tst_RaceTables::driverRows(int tab) {
    QStringList out;
    QSqlQuery q = db().exec("select * from drivers where tourid=1 and tabid=? order by shortname",
                            {tab});
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 [%7] %8")
                   .arg(FieldText(q, "shortname"))
                   .arg(FieldInt(q, "starts"))
                   .arg(FieldLaps(q, "laps"))
                   .arg(FieldInt(q, "points"))
                   .arg(FieldInt(q, "place"))
                   .arg(FieldInt(q, "handicap"))
                   .arg(FieldText(q, "grp"))
                   .arg(FieldBool(q, "inaktiv") ? "yes" : "no");
    return out;
}

void tst_RaceTables::itemTexts() {
    // The item text traced: the TabID 3 padded to six digits, then the name and the date, then in
    // brackets the run count 4 times the race time. ItemTabID reads the number back and gives 0
    // for an empty text.
    const RaceTables::Table t{3, "Vorlauf", "14.03.2004", "00:03:00"};
    const QString item = RaceTables::ItemText(t, 4);
    QCOMPARE(item, QStringLiteral("000003: Vorlauf 14.03.2004 [4x00:03:00]"));
    QCOMPARE(RaceTables::ItemTabID(item), 3);
    QCOMPARE(RaceTables::ItemTabID(QString()), 0);
    QCOMPARE(RaceTables::RaceInfoText(4, "00:03:00"), QStringLiteral("4 x 00:03:00"));
}

void tst_RaceTables::numberingAndOrder() {
    // Create returns the number it assigned, one above the tournament's highest TabID. That is 1
    // here, then 6 after tables 2 and 5 are inserted directly, and not 10 from tournament 2's
    // table 9. List returns the highest number first, so back() is the oldest table.
    QCOMPARE(RaceTables::Create(db(), 1, "Erster", "14.03.2004", "00:03:00"), 1);
    for (int tab : {2, 5})
        SqlInsert(db(), "TabNames").set("TourID", 1).set("TabID", tab).set("Name", "T").exec();
    // Another tournament's tables do not count.
    SqlInsert(db(), "TabNames").set("TourID", 2).set("TabID", 9).set("Name", "X").exec();
    QList<int> order;
    for (const RaceTables::Table& t : RaceTables::List(db(), 1))
        order << t.TabID;
    QCOMPARE(order, (QList<int>{5, 2, 1}));
    QCOMPARE(RaceTables::Create(db(), 1, "Neu", "15.03.2004", "00:03:00"), 6);
    // The newest deleted, its number comes again.
    QVERIFY(RaceTables::Delete(db(), 1, 6));
    QCOMPARE(RaceTables::Create(db(), 1, "Wieder", "16.03.2004", "00:02:00"), 6);
    const RaceTables::Table first = RaceTables::List(db(), 1).back();
    QCOMPARE(first.Name, QStringLiteral("Erster"));
    QCOMPARE(first.DateText, QStringLiteral("14.03.2004"));
    QCOMPARE(first.RaceTime, QStringLiteral("00:03:00"));
}

void tst_RaceTables::newTableCopiesTheTournamentDrivers() {
    addTDriver("ANN", 4, 20.5, 7, 2, 3);
    addTDriver("O'NEIL", 2, 10.25, 9, 1, -1);
    // A new table copies each tournament driver and keeps the handicap, 3 and -1. Starts, laps,
    // points and place are set to 0, the group is empty and the driver is active.
    QCOMPARE(RaceTables::Create(db(), 1, "Lauf", "14.03.2004", "00:03:00"), 1);
    QCOMPARE(driverRows(1),
             (QStringList{"ANN 0 0 0 0 3 [] no", "O'NEIL 0 0 0 0 -1 [] no"}));
}

void tst_RaceTables::impossibleDateIsRefused() {
    addTDriver("ANN", 4, 20.5, 7, 2, 3);
    QStringList reported;
    db().setErrorReporter([&](const std::exception& e) { reported << e.what(); });
    // 31.02.2004 is not a real date, so Create returns 0 and reports exactly one error through the
    // reporter. It leaves neither a table nor any driver row, so the creation is undone as a
    // whole.
    QCOMPARE(RaceTables::Create(db(), 1, "Lauf", "31.02.2004", "00:03:00"), 0);
    QCOMPARE(reported.size(), 1);
    QVERIFY(RaceTables::List(db(), 1).empty());
    QVERIFY(driverRows(1).isEmpty());
}

void tst_RaceTables::lateDriverJoinsOnRefresh() {
    addTDriver("ANN", 4, 20.5, 7, 1, 3);
    QCOMPARE(RaceTables::Create(db(), 1, "Lauf", "14.03.2004", "00:03:00"), 1);
    // ANN's table totals are changed here so the test can see that the refresh leaves existing
    // rows alone.
    db().exec("update drivers set starts=1, laps=5 where shortname='ANN'");
    addTDriver("BOB", 3, 12.75, 1, 2, 0); // joined the tournament later
    // Only BOB is added, with his tournament starts 3 and laps 12.75, points 0 and place 3. A
    // second call finds nobody missing and still returns true.
    QVERIFY(RaceTables::AddMissingDrivers(db(), 1, 1));
    QCOMPARE(driverRows(1),
             (QStringList{"ANN 1 5 0 0 3 [] no", "BOB 3 12.75 0 3 0 [] no"}));
    QVERIFY(RaceTables::AddMissingDrivers(db(), 1, 1)); // nothing more to add
    QCOMPARE(driverRows(1).size(), 2);
}

void tst_RaceTables::tournamentPlacesCopied() {
    addTDriver("ANN", 4, 20.5, 7, 2, 3);
    addTDriver("ANNA", 4, 20.5, 7, 1, 3); // not taken for ANN: whole names only
    QCOMPARE(RaceTables::Create(db(), 1, "Lauf", "14.03.2004", "00:03:00"), 1);
    // Places are matched by whole short name, so ANN takes 2 and ANNA takes 1. The second copy
    // below finds every place current and must send no update.
    QVERIFY(RaceTables::CopyTournamentPlaces(db(), 1, 1));
    QCOMPARE(driverRows(1), (QStringList{"ANN 0 0 0 2 3 [] no", "ANNA 0 0 0 1 3 [] no"}));
    // Copied again at the next opening: nothing to write when nothing changed.
    m_r->statements.clear();
    QVERIFY(RaceTables::CopyTournamentPlaces(db(), 1, 1));
    QCOMPARE(m_r->heads().filter(QRegularExpression("^update")), QStringList());
}

// Each of the two tables gets one row in every dependent table. Deleting table 2 must leave none
// of its rows in any of the seven. ANN's tournament totals, added as 2 starts, 24.12 laps and 10
// points, are recomputed from table 1 alone: 1 start, 12.05 laps and 4 points.
void tst_RaceTables::deleteRecomputesTheTournament() {
    addTDriver("ANN", 2, 24.12, 10, 1, 0);
    for (int tab : {1, 2}) {
        SqlInsert(db(), "TabNames").set("TourID", 1).set("TabID", tab).set("Name", "T").exec();
        SqlInsert(db(), "Drivers")
            .set("TourID", 1)
            .set("TabID", tab)
            .set("ShortName", "ANN")
            .set("Points", tab == 1 ? 4 : 6)
            .exec();
        SqlInsert(db(), "Races").set("TourID", 1).set("TabID", tab).set("RaceID", 1).exec();
        SqlInsert(db(), "Finish")
            .set("TourID", 1)
            .set("TabID", tab)
            .set("RaceID", 1)
            .set("ShortName", "ANN")
            .set("Laps", tab == 1 ? 12.05 : 12.07)
            .exec();
        SqlInsert(db(), "Tracks")
            .set("TourID", 1)
            .set("TabID", tab)
            .set("RaceID", 1)
            .set("Track", 1)
            .set("ShortName", "ANN")
            .exec();
        SqlInsert(db(), "LapPasses")
            .set("TourID", 1)
            .set("TabID", tab)
            .set("RaceID", 1)
            .set("Heat", 1)
            .set("Seq", 1)
            .exec();
        SqlInsert(db(), "LapCorrections")
            .set("CorrID", tab)
            .set("TourID", 1)
            .set("TabID", tab)
            .set("RaceID", 1)
            .exec();
    }
    QVERIFY(RaceTables::Delete(db(), 1, 2));
    for (const char* table :
         {"tabnames", "drivers", "races", "finish", "tracks", "lappasses", "lapcorrections"}) {
        QSqlQuery left = db().exec(
            QStringLiteral("select count(*) from %1 where tabid=2").arg(QLatin1String(table)));
        QVERIFY(left.next());
        QCOMPARE(left.value(0).toInt(), 0);
    }
    // The tournament counts only what is left: table 1's run and points.
    QSqlQuery t = db().exec("select starts, laps, points from tdrivers where shortname='ANN'");
    QVERIFY(t.next());
    QCOMPARE(FieldInt(t, "starts"), 1);
    QCOMPARE(FieldLaps(t, "laps"), 12.05);
    QCOMPARE(FieldInt(t, "points"), 4);
}

KARTELLO_ENGINE_TEST_MAIN(tst_RaceTables)
#include "tst_RaceTables.moc"
