/*
 * Exercises Tournaments on numbering, creation and deletion. fillTournament puts a tournament with
 * race results under each test, and tournamentCounts or countRows read back what is left. New
 * numbers are the highest TourID plus one, so a deleted newest number is handed out again.
 * Creation may copy the global NameList into TDrivers. Deleting a tournament or a single driver
 * must either complete or, on a DbError, leave every row in place.
 */
#include "AdminTestSupport.h"
#include "DbError.h"
#include "FieldReaders.h"
#include "Tournaments.h"
#include "ValidationError.h"

#include <QTest>

using namespace AdminTestSupport;

// Numbering, creation with the copy of the global list, and the deletions
// that reach across tables, on SQLite and PostgreSQL, checked by the rows
// they leave.
class tst_Tournaments : public EngineTestCase {
    Q_OBJECT
public:
    using EngineTestCase::EngineTestCase;

private slots:
    void nextNumber_data();
    void nextNumber();
    void deletedNewestNumberIsGivenAgainWithNothingUnderIt();
    void createCopiesTheGlobalListAsTyped();
    void createWithoutCopyOrWithEmptyListHasNoDrivers();
    void titleLongerThanItsColumnIsRefused();
    void deleteRemovesOnlyThatTournament();
    void deleteFailingPartWayLeavesEverything();
    void deleteDriver_data();
    void deleteDriver();
    void deleteDriverFailingPartWayLeavesEverything();
    void driverInRaceTables();
};

// Separates drivers who appear in a race table of the tournament, with or without runs, from those
// who are only in its TDrivers list or only in another tournament.
void tst_Tournaments::driverInRaceTables() {
    fillTournament(db(), 1, {"O'Neill"});
    fillTournament(db(), 2, {"Max"});
    // Neu exists only in tournament 1's list. Eva is also in race table 1's Drivers but has no
    // run.
    SqlInsert(db(), "TDrivers").set("TourID", 1).set("ShortName", "Neu").exec();
    SqlInsert(db(), "TDrivers").set("TourID", 1).set("ShortName", "Eva").exec();
    SqlInsert(db(), "Drivers").set("TourID", 1).set("TabID", 1).set("ShortName", "Eva").exec();
    // The apostrophe in O'Neill has to reach the query intact for this lookup to succeed.
    QVERIFY(Tournaments::DriverInRaceTables(db(), 1, "O'Neill")); // with results
    QVERIFY(Tournaments::DriverInRaceTables(db(), 1, "Eva"));     // in a table, no run yet
    QVERIFY(!Tournaments::DriverInRaceTables(db(), 1, "Neu"));
    QVERIFY(!Tournaments::DriverInRaceTables(db(), 1, "Max")); // another tournament's
    QCOMPARE(m_r->errors, QStringList{});
}

void tst_Tournaments::nextNumber_data() {
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<int>("next");
    QTest::newRow("none") << QList<int>{} << 1;
    // Gaps below the highest number are not reused: after 1, 2 and 5 the next number is 6.
    QTest::newRow("after 1, 2, 5") << QList<int>{1, 2, 5} << 6;
}

void tst_Tournaments::nextNumber() {
    QFETCH(QList<int>, existing);
    QFETCH(int, next);
    for (int id : existing)
        SqlInsert(db(), "Tournaments").set("TourID", id).exec();
    // NextTourID only reports the number, and Create then takes that same number.
    QCOMPARE(Tournaments::NextTourID(db()), next);
    QCOMPARE(Tournaments::Create(db(), "Neu", QString(), false), next);
}

void tst_Tournaments::deletedNewestNumberIsGivenAgainWithNothingUnderIt() {
    fillTournament(db(), 1, {"Max"});
    fillTournament(db(), 2, {"Max", "Eva"});
    // Deleting the newest tournament makes 2 the highest-plus-one again.
    Tournaments::Delete(db(), 2);
    QCOMPARE(Tournaments::Create(db(), "Wieder", QString(), false), 2);
    // Only the new tournament's own row exists under number 2, with none of the deleted
    // tournament's tables or results. Tournament 1 keeps its full set.
    QCOMPARE(tournamentCounts(db(), 2), (QList<int>{1, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(tournamentCounts(db(), 1), (QList<int>{1, 1, 1, 1, 1, 1, 1}));
}

void tst_Tournaments::createCopiesTheGlobalListAsTyped() {
    SqlInsert(db(), "NameList")
        .set("ShortName", "O'Neill")
        .set("Name", "Seán O'Neill")
        .set("Car", "Ford GT")
        .set("Handicap", 3)
        .exec();
    SqlInsert(db(), "NameList").set("ShortName", "Zoë").set("Name", "Zoë Łukasz").exec();
    fillTournament(db(), 1, {"Max"}); // the active one, untouched

    // The title has non-ASCII letters and quotes, the comment spans two lines, and a copy of the
    // global list is requested. Tournament 1 already exists, so the new one gets 2.
    const int id = Tournaments::Create(db(), "Łódź-Cup 'Winter'", "Zeile 1\nZeile 2", true);
    QCOMPARE(id, 2);
    // Ordering by handicap descending puts O'Neill (3) before Zoë (0).
    QSqlQuery q = db().exec("select * from tdrivers where tourid=2 order by handicap desc");
    QStringList rows;
    while (q.next()) {
        rows << QStringList{FieldText(q, "shortname"),
                            FieldText(q, "name"),
                            FieldText(q, "car"),
                            FieldText(q, "handicap"),
                            FieldText(q, "races"),
                            FieldText(q, "starts"),
                            FieldText(q, "points"),
                            FieldText(q, "place"),
                            QString::number(FieldBool(q, "inaktiv")),
                            QString::number(FieldLaps(q, "laps"))}
                    .join('|');
    }
    // Name, car and handicap arrive as typed. Zoë's missing car arrives empty with handicap 0, and
    // every result column starts at 0 for both drivers.
    QCOMPARE(rows, (QStringList{"O'Neill|Seán O'Neill|Ford GT|3|0|0|0|0|0|0",
                                "Zoë|Zoë Łukasz||0|0|0|0|0|0|0"}));
    QSqlQuery t = db().exec("select name, comment from tournaments where tourid=2");
    QVERIFY(t.next());
    QCOMPARE(FieldText(t, "name"), QString("Łódź-Cup 'Winter'"));
    QCOMPARE(FieldText(t, "comment"), QString("Zeile 1\nZeile 2"));
    // Tournament 1 still has its single driver.
    QCOMPARE(countRows(db(), "tdrivers", 1), 1);
}

void tst_Tournaments::createWithoutCopyOrWithEmptyListHasNoDrivers() {
    // Copying an empty NameList yields a tournament with no drivers.
    QCOMPARE(Tournaments::Create(db(), "Leer", QString(), true), 1);
    SqlInsert(db(), "NameList").set("ShortName", "Max").exec();
    // Max is now in the list, but without the copy flag tournament 2 still gets no drivers.
    QCOMPARE(Tournaments::Create(db(), "Ohne", QString(), false), 2);
    QCOMPARE(countRows(db(), "tdrivers", 1), 0);
    QCOMPARE(countRows(db(), "tdrivers", 2), 0);
}

void tst_Tournaments::titleLongerThanItsColumnIsRefused() {
    // A title of exactly TitleMax characters, made of a non-ASCII letter, is the longest one
    // accepted.
    const QString longest(Tournaments::TitleMax, QChar(0x00FC)); // ü
    QCOMPARE(Tournaments::Create(db(), longest, QString(), false), 1);
    QVERIFY_THROWS_EXCEPTION(ValidationError,
                             Tournaments::Create(db(), longest + "x", QString(), false));
    // Update is held to the same limit as Create.
    QVERIFY_THROWS_EXCEPTION(ValidationError, Tournaments::Update(db(), 1, longest + "x", "c"));
    QSqlQuery q = db().exec("select count(*), max(name) from tournaments");
    QVERIFY(q.next());
    // Only the first tournament exists, and the refused Update left its title unchanged.
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), longest);
}

void tst_Tournaments::deleteRemovesOnlyThatTournament() {
    fillTournament(db(), 1, {"Max", "Eva"});
    fillTournament(db(), 2, {"Max"});
    // Tournament 2 also has driver Max but must keep all of its rows.
    Tournaments::Delete(db(), 1);
    QCOMPARE(tournamentCounts(db(), 1), (QList<int>{0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(tournamentCounts(db(), 2), (QList<int>{1, 1, 1, 1, 1, 1, 1}));
}

void tst_Tournaments::deleteFailingPartWayLeavesEverything() {
    fillTournament(db(), 1, {"Max", "Eva"});
    refuseDeletes(*m_r, "tracks"); // after tabnames, tdrivers, drivers, races, finish
    QVERIFY_THROWS_EXCEPTION(DbError, Tournaments::Delete(db(), 1));
    // The counts are exactly what fillTournament left with two drivers, so the deletes already
    // done before tracks were rolled back.
    QCOMPARE(tournamentCounts(db(), 1), (QList<int>{1, 1, 2, 2, 1, 2, 2}));
}

void tst_Tournaments::deleteDriver_data() {
    // Both names need care in SQL text: one has an apostrophe, the other a letter outside ASCII.
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophe") << "O'Neill";
    QTest::newRow("non-ASCII") << "Łukasz";
}

void tst_Tournaments::deleteDriver() {
    QFETCH(QString, name);
    fillTournament(db(), 1, {name, "Eva"});
    // Tournament 2 has the same driver, so the deletion must stay within tournament 1.
    fillTournament(db(), 2, {name});
    Tournaments::DeleteDriver(db(), 1, name);
    // In each of the four per-driver tables, only that driver's rows in tournament 1 go; Eva's
    // rows and tournament 2's rows stay.
    for (const char* t : {"tdrivers", "drivers", "finish", "tracks"}) {
        QCOMPARE(countRows(db(), t, 1, name), 0);
        QCOMPARE(countRows(db(), t, 1, "Eva"), 1);
        QCOMPARE(countRows(db(), t, 2, name), 1);
    }
    QCOMPARE(countRows(db(), "races", 1), 1); // heats keep the name in their lanes
}

void tst_Tournaments::deleteDriverFailingPartWayLeavesEverything() {
    fillTournament(db(), 1, {"Max"});
    refuseDeletes(*m_r, "tracks");
    QVERIFY_THROWS_EXCEPTION(DbError, Tournaments::DeleteDriver(db(), 1, "Max"));
    // The refused tracks delete undoes the driver's deletes in the other tables.
    QCOMPARE(tournamentCounts(db(), 1), (QList<int>{1, 1, 1, 1, 1, 1, 1}));
}

KARTELLO_ENGINE_TEST_MAIN(tst_Tournaments)
#include "tst_Tournaments.moc"
