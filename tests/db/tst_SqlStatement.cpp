/*
 * Exercises SqlStatement, SqlInsert and the laps and date helpers against a RecordingDatabase.
 * init() builds that database fresh for every test function, creates the schema and clears the
 * statement log, so each test starts with empty tables and sees only its own statements. The tests
 * check the text and bound values a builder produces, that awkward names survive a round trip as
 * parameters, that "top 1" is rewritten before it reaches the engine, that laps sums stay exact,
 * that date texts are stored as timestamps, and that refusals by the engine throw DbError. The
 * German default locale set in init() is reset in cleanup().
 */
#include "ConvertError.h"
#include "DateTexts.h"
#include "DbError.h"
#include "DbTestSupport.h"
#include "FieldReaders.h"
#include "LapsNumbers.h"
#include "SqlInsert.h"
#include "SqlStatement.h"

#include <QLocale>
#include <QTest>

class tst_SqlStatement : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void linesPiecesAndValues();
    void apostropheInAShortNameRoundTrips_data();
    void apostropheInAShortNameRoundTrips();
    void topOneRunsOnTheEngine();
    void lapsSumsAreExactOverManyRows();
    void lapsWrittenIntoAStatement();
    void dateTextsBecomeTimestamps();
    void refusedStatementThrowsWithTheEngineMessage();

private:
    std::unique_ptr<RecordingDatabase> m_r;
};

void tst_SqlStatement::init() {
    // Under de_DE the decimal separator is a comma, yet the laps texts below are expected with a
    // point. This shows the formatting does not follow the default locale.
    QLocale::setDefault(QLocale("de_DE"));
    m_r = std::make_unique<RecordingDatabase>();
    m_r->open();
    m_r->db.CheckDatabase();
    // Clearing the log drops the schema statements of CheckDatabase, so statements.last() and
    // statements.isEmpty() in the tests refer only to what the test itself sent.
    m_r->statements.clear();
}

void tst_SqlStatement::cleanup() {
    m_r.reset();
    QLocale::setDefault(QLocale::c());
}

// Each line() call appends its pieces plus a line break. Plain integers and qint64 are written as
// text, and SqlLaps is written with four decimals, so 24.12 becomes "24.1200". SqlParam is written
// as "?" and its value is collected into values().
void tst_SqlStatement::linesPiecesAndValues() {
    SqlStatement s(m_r->db);
    s.line("update tdrivers set ");
    s.line("starts=", 3, ",");
    s.line("laps=", SqlLaps(24.12), ",");
    s.line("points=", -5, " ");
    s.line("where tourid=", qint64(7), " ");
    s.line("and shortname=", SqlParam("O'Neil"));
    QCOMPARE(s.text(), QString("update tdrivers set \nstarts=3,\nlaps=24.1200,\npoints=-5 \n"
                               "where tourid=7 \nand shortname=?\n"));
    QCOMPARE(s.values(), QVariantList({QVariant("O'Neil")}));
}

// The rows cover quotes of both kinds, a doubled apostrophe, a fragment that would end a statement
// if spliced in as text, and a non-ASCII letter.
void tst_SqlStatement::apostropheInAShortNameRoundTrips_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophe") << "O'Neil";
    QTest::newRow("two and a quote") << "'x'' \"y";
    QTest::newRow("SQL in a name") << "a';drop--";
    QTest::newRow("umlaut") << "Jürgen";
}

void tst_SqlStatement::apostropheInAShortNameRoundTrips() {
    QFETCH(QString, name);
    TDatabase& db = m_r->db;
    SqlInsert(db, "TDrivers").set("TourID", 1).set("ShortName", name).set("Starts", 1).exec();
    // The second row lets the test show that the update and the select match only the row with the
    // given name.
    SqlInsert(db, "TDrivers").set("TourID", 1).set("ShortName", "Other").set("Starts", 1).exec();

    SqlStatement update(db);
    update.line("update tdrivers set starts=starts+1");
    update.line("where tourid=", 1);
    update.line("and shortname=", SqlParam(name));
    update.exec();

    SqlStatement select(db);
    select.line("select * from tdrivers");
    select.line("where tourid=", 1);
    select.line("and shortname=", SqlParam(name));
    QSqlQuery q = select.exec();
    QVERIFY(q.next());
    QCOMPARE(FieldText(q, "ShortName"), name);
    // Starts rises from 1 to 2, so the update reached the row through the bound parameter.
    QCOMPARE(FieldInt(q, "Starts"), 2);
    QVERIFY(!q.next());

    QSqlQuery all = SqlStatement(db).line("select count(*) as n from tdrivers").exec();
    QVERIFY(all.next());
    // A count of two proves that the name text created, removed or altered no other rows.
    QCOMPARE(FieldInt(all, "n"), 2);
}

void tst_SqlStatement::topOneRunsOnTheEngine() {
    TDatabase& db = m_r->db;
    // Tab 1 gets race ids 1, 2 and 4, and tab 2 gets 9. The expected answer of 4 therefore needs
    // both the tab filter and the descending order with a single row.
    for (int raceId : {1, 2, 4})
        SqlInsert(db, "Races").set("TourID", 1).set("TabID", 1).set("RaceID", raceId).exec();
    SqlInsert(db, "Races").set("TourID", 1).set("TabID", 2).set("RaceID", 9).exec();
    SqlStatement s(db);
    s.line("select top 1 raceid from races");
    s.line("where tourid=", 1);
    s.line("and tabid=", 1);
    s.line("order by raceid desc");
    QSqlQuery q = s.exec();
    QVERIFY(q.next());
    QCOMPARE(FieldInt(q, "raceid"), 4);
    QVERIFY(!q.next());
    // The recorded text shows that the rewritten form, not "top 1", was what went to the engine.
    QVERIFY(m_r->statements.last().endsWith("order by raceid desc\nlimit 1\n"));
}

void tst_SqlStatement::lapsSumsAreExactOverManyRows() {
    // 10,000 runs of values with segments: the stored doubles drift, the sum
    // read back must not.
    TDatabase& db = m_r->db;
    const int rows = 10000;
    qint64 hundredths = 0;
    std::vector<double> laps;
    for (int i = 1; i <= rows; ++i) {
        // Worked example for i=1: whole is 11 and segments is 37, giving 11.37 and adding 1137 to
        // hundredths. The integer counter gives the exact expected total, while the doubles
        // accumulate rounding error.
        const int whole = 10 + i % 7, segments = (i * 37) % 100;
        hundredths += whole * 100 + segments;
        laps.push_back(RoundLaps(whole + segments / 100.0));
    }
    writeFinishLaps(db, 1, laps);

    const auto [count, sum] = finishTotals(db, 1);
    QCOMPARE(count, rows);
    // The expected text is built from the integer counter: the whole part, then the remainder
    // padded to two digits, then "00" for the four decimals. For example, 12345 hundredths gives
    // "123.45" plus "00".
    QCOMPARE(LapsText(sum),
             QString("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QChar('0')) +
                 "00");
    QVERIFY(sum == RoundLaps(hundredths / 100.0)); // exactly, not QCOMPARE's fuzzy compare

    // Written back with four decimals and read again: still exact.
    SqlStatement u(db);
    u.line("update finish set ");
    u.line("laps=", SqlLaps(sum), " ");
    u.line("where raceid=", 1);
    u.exec();
    QSqlQuery back = SqlStatement(db).line("select laps from finish where raceid=1").exec();
    QVERIFY(back.next());
    QCOMPARE(LapsText(FieldFloat(back, "laps")), LapsText(sum));
}

// These cases fix the rounding to four places. A tiny binary excess such as 12.050000000000001
// disappears, -0.00001 rounds to zero without a minus sign, and 123456.789049 rounds down to
// .7890.
void tst_SqlStatement::lapsWrittenIntoAStatement() {
    QCOMPARE(LapsText(12.05), QString("12.0500"));
    QCOMPARE(LapsText(12.050000000000001), QString("12.0500"));
    QCOMPARE(LapsText(0.0), QString("0.0000"));
    QCOMPARE(LapsText(-0.00001), QString("0.0000"));
    QCOMPARE(LapsText(24.12), QString("24.1200"));
    QCOMPARE(LapsText(123456.789049), QString("123456.7890"));
}

void tst_SqlStatement::dateTextsBecomeTimestamps() {
    TDatabase& db = m_r->db;
    // DateTimeValue accepts a date alone and a date with hours and minutes. The empty text is
    // expected to read back as an empty field.
    SqlInsert(db, "TabNames")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("Name", "Vorlauf")
        .set("Datum", DateTimeValue("14.03.2004"))
        .set("RaceTime", "00:03:00")
        .exec();
    SqlInsert(db, "TabNames")
        .set("TourID", 1)
        .set("TabID", 2)
        .set("Name", "Finale")
        .set("Datum", DateTimeValue("02.01.2005 09:30"))
        .exec();
    SqlInsert(db, "TabNames")
        .set("TourID", 1)
        .set("TabID", 3)
        .set("Datum", DateTimeValue(""))
        .exec();
    // Timestamps order by time, not by their text.
    QSqlQuery q = SqlStatement(db).line("select * from tabnames order by datum desc").exec();
    QVERIFY(q.next());
    // A value with a time reads back with seconds added, while a date stored without a time reads
    // back as the date alone.
    QCOMPARE(FieldText(q, "Datum"), QString("02.01.2005 09:30:00"));
    QVERIFY(q.next());
    QCOMPARE(FieldText(q, "Datum"), QString("14.03.2004"));
    QCOMPARE(FieldText(q, "RaceTime"), QString("00:03:00"));
    QVERIFY(q.next());
    // SQLite sorts NULL below every value, so with "desc" the row without a date comes last.
    QCOMPARE(FieldText(q, "Datum"), QString());

    // A date text that is not a date stops before anything is sent.
    m_r->statements.clear();
    // ErrorScope returns false when its body throws, and the error lands in the recorder's errors
    // instead of propagating. The text "31.02.2004" names no real day, and the empty log shows the
    // check happens before any statement is sent.
    QVERIFY(!db.ErrorScope([&] {
        SqlInsert(db, "TabNames")
            .set("TourID", 1)
            .set("TabID", 4)
            .set("Datum", DateTimeValue("31.02.2004"))
            .exec();
    }));
    QVERIFY(m_r->statements.isEmpty());
    QCOMPARE(m_r->errors.size(), 1);
}

void tst_SqlStatement::refusedStatementThrowsWithTheEngineMessage() {
    TDatabase& db = m_r->db;
    // NameList's key refuses a second row with the same ShortName. The message expected below is
    // SQLite's own wording, passed on unchanged.
    SqlInsert(db, "NameList").set("ShortName", "Max").exec();
    try {
        SqlInsert(db, "NameList").set("ShortName", "Max").exec();
        QFAIL("duplicate key accepted");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains("UNIQUE constraint failed"), qPrintable(e.message()));
    }
    // An unknown table also surfaces as a DbError thrown from exec().
    QVERIFY_THROWS_EXCEPTION(DbError, SqlStatement(db).line("select * from nosuchtable").exec());
}

QTEST_GUILESS_MAIN(tst_SqlStatement)
#include "tst_SqlStatement.moc"
