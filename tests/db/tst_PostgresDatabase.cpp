/*
 * Runs the engine's schema creation, value reading, laps sums and prepared writes against a live
 * PostgreSQL server, with every slot sharing the one recorded connection in m_r. initTestCase
 * skips the whole case when openTestServer returns a reason. It also sets a German default locale,
 * which is why laps read as text show a decimal comma. cleanupTestCase drops the test schema and
 * restores the C locale. Slots run in the order they are declared on the same connection, so rows
 * written by one stay there for the next.
 */
#include "DatabaseSchema.h"
#include "DateTexts.h"
#include "DbError.h"
#include "DbTestSupport.h"
#include "FieldReaders.h"
#include "SqlInsert.h"
#include "SqlStatement.h"
#include "TDatabase.h"

#include <QLocale>
#include <QTest>

// The same schema and statements on a PostgreSQL server. Runs only when
// KARTELLO_TEST_PGHOST names a server (a host or a socket folder; with
// KARTELLO_TEST_PGPORT, _PGDATABASE, _PGUSER, _PGPASSWORD as needed) and skips
// otherwise. Works in a schema of its own, dropped at the end, so it never
// touches existing tables.
class tst_PostgresDatabase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void schemaIsCreatedOnceAndFoundInAnyCase();
    void valuesRoundTrip();
    void lapsSumsAreExact();
    void repeatedWritesArePreparedOnce();

private:
    RecordingDatabase m_r;
    QString m_schema;
};

void tst_PostgresDatabase::initTestCase() {
    // An empty reason means the server is open. The schema name comes back in m_schema and is
    // dropped only when it is set.
    const QString why = openTestServer(m_r.db, m_schema);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    QCOMPARE(m_r.db.dialect().engine(), SqlDialect::Engine::PostgreSQL);
    QLocale::setDefault(QLocale("de_DE"));
}

void tst_PostgresDatabase::cleanupTestCase() {
    if (!m_schema.isEmpty())
        dropTestSchema(m_r.db, m_schema);
    QLocale::setDefault(QLocale::c());
}

void tst_PostgresDatabase::schemaIsCreatedOnceAndFoundInAnyCase() {
    m_r.db.CheckDatabase();
    QVERIFY2(m_r.errors.isEmpty(), qPrintable(m_r.errors.join('\n')));
    // The first check must succeed without errors and issue exactly one statement per table plus
    // one per index of DatabaseSchema. The second check finds everything and issues none.
    int indices = 0;
    for (const SchemaTable& t : DatabaseSchema::tables())
        indices += int(t.indices.size());
    QCOMPARE(m_r.heads().size(), int(DatabaseSchema::tables().size()) + indices);
    // The server folds the names to lower case; the check still finds them.
    QVERIFY(m_r.db.tableNames().contains("drivers"));
    m_r.statements.clear();
    m_r.db.CheckDatabase();
    QVERIFY(m_r.statements.isEmpty());
}

void tst_PostgresDatabase::valuesRoundTrip() {
    TDatabase& db = m_r.db;
    SqlInsert(db, "Drivers")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("ShortName", "O'Neil")
        .set("Laps", 12.05)
        .set("Inaktiv", false)
        .set("Handicap", -2)
        .set("Grp", "")
        .exec();
    // This row has only its keys set. It is read back below to show that null columns read as
    // empty text, 0 and false.
    SqlInsert(db, "Drivers").set("TourID", 1).set("TabID", 1).set("ShortName", "Null").exec();
    SqlInsert(db, "Races")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("RaceID", 1)
        .set("Datum", DateTimeValue("14.03.2004 14:05"))
        .set("RaceTime", "00:03:00")
        .exec();
    SqlInsert(db, "Races")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("RaceID", 2)
        .set("Datum", DateTimeValue("15.03.2004"))
        .exec();

    SqlStatement s(db);
    s.line("select * from drivers");
    s.line("where tourid=", 1);
    s.line("and shortname=", SqlParam("O'Neil"));
    s.line("and inaktiv=", SqlParam(false));
    QSqlQuery q = s.exec();
    QVERIFY(q.next());
    QCOMPARE(FieldText(q, "ShortName"), QString("O'Neil"));
    // The German default locale gives the text form a decimal comma, while FieldLaps returns the
    // number itself.
    QCOMPARE(FieldText(q, "Laps"), QString("12,05"));
    QCOMPARE(FieldLaps(q, "Laps"), 12.05);
    QCOMPARE(FieldBool(q, "Inaktiv"), false);
    QCOMPARE(FieldInt(q, "Handicap"), -2);
    QCOMPARE(FieldText(q, "Grp"), QString());

    QSqlQuery n = SqlStatement(db).line("select * from drivers where shortname='Null'").exec();
    QVERIFY(n.next());
    QCOMPARE(FieldText(n, "Name"), QString());
    QCOMPARE(FieldInt(n, "Handicap"), 0);
    QCOMPARE(FieldBool(n, "Inaktiv"), false);

    // Written with "top 1", yet only one row comes back on this server, as the second next()
    // shows.
    SqlStatement top(db);
    top.line("select top 1 * from races");
    top.line("where tourid=", 1);
    top.line("order by raceid");
    QSqlQuery r = top.exec();
    QVERIFY(r.next());
    QCOMPARE(FieldDateTimeText(r, "Datum"), QString("14.03.2004 14:05:00"));
    QCOMPARE(FieldText(r, "RaceTime"), QString("00:03:00"));
    QVERIFY(!r.next());
    // A date stored without a time reads back as the date alone, unlike the full date and time
    // above.
    QSqlQuery r2 = SqlStatement(db).line("select * from races where raceid=2").exec();
    QVERIFY(r2.next());
    QCOMPARE(FieldText(r2, "Datum"), QString("15.03.2004"));
}

void tst_PostgresDatabase::lapsSumsAreExact() {
    TDatabase& db = m_r.db;
    // A thousand laps of 12.07 must sum to exactly 12070.0000 as text, with no drift from adding
    // doubles.
    writeFinishLaps(db, 2, std::vector<double>(1000, 12.07));
    const auto [count, sum] = finishTotals(db, 2);
    QCOMPARE(count, 1000);
    QCOMPARE(LapsText(sum), QString("12070.0000"));

    SqlStatement u(db);
    u.line("update finish set ");
    u.line("laps=", SqlLaps(24.12), " ");
    u.line("where tourid=", 2, " ");
    u.line("and shortname=", SqlParam("Max"));
    u.exec();
}

namespace {
// What the server holds prepared for this connection, by statement text.
QStringList preparedOnServer(const TDatabase& db) {
    // Reads through the raw connection rather than through the engine. pg_prepared_statements
    // lists the statements prepared in this session, and simplified() folds their whitespace so
    // the filter on the insert text matches.
    QSqlQuery q(db.database());
    q.exec(QStringLiteral("select statement from pg_prepared_statements order by statement"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString().simplified();
    return out;
}
} // namespace

void tst_PostgresDatabase::repeatedWritesArePreparedOnce() {
    TDatabase& db = m_r.db;
    // Every lane shares the same key prefix and has its own Seq, so repeating lane 3 below
    // collides with an existing key.
    const auto insert = [&](int lane) {
        SqlInsert(db, "LapPasses")
            .set("TourID", 9)
            .set("TabID", 1)
            .set("RaceID", 1)
            .set("Heat", 1)
            .set("Seq", lane)
            .set("Track", lane)
            .exec();
    };
    for (int lane = 1; lane <= 8; ++lane)
        insert(lane);
    // One statement kept on the server for the eight rows, not a prepare
    // and a deallocate around each; reads are not kept.
    SqlStatement count(db);
    count.line("select count(*) from LapPasses where TourID=", 9, " and Track>", SqlParam(0));
    QSqlQuery q = count.exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 8);
    const QStringList kept =
        preparedOnServer(db).filter(QLatin1String("insert into LapPasses"));
    QVERIFY2(kept.size() == 1, qPrintable(preparedOnServer(db).join('\n')));
    // A refused write (the key exists) leaves the statement usable.
    QVERIFY_THROWS_EXCEPTION(DbError, insert(3));
    // After the refused duplicate, the same insert still works: lane 9 is stored and the count
    // reaches 9.
    insert(9);
    q = count.exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 9);
}

QTEST_GUILESS_MAIN(tst_PostgresDatabase)
#include "tst_PostgresDatabase.moc"
