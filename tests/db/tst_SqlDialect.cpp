/*
 * Checks, as plain text, what SqlDialect and DatabaseSchema produce for PostgreSQL and SQLite, so
 * the tests run without any server. Every schema table's CREATE lines are searched for forbidden
 * type names. One table is compared line by line, and single lines of other tables pin how a
 * column type maps on each engine. A data-driven test then confirms that both engines rewrite a
 * leading "top 1" into a trailing "limit 1". The tests only compare strings and share no state, so
 * their order does not matter.
 */
#include "DatabaseSchema.h"
#include "SqlDialect.h"

#include <QRegularExpression>
#include <QTest>

// The statements for PostgreSQL are checked as text: no server is needed.
class tst_SqlDialect : public QObject {
    Q_OBJECT
private slots:
    void postgresSchemaUsesPortableTypes();
    void postgresTable();
    void topOneBecomesLimit_data();
    void topOneBecomesLimit();
};

void tst_SqlDialect::postgresSchemaUsesPortableTypes() {
    const SqlDialect pg(SqlDialect::Engine::PostgreSQL);
    // The old engine's type names must not reach the server.
    const QRegularExpression oldTypes("\\b(int|memo|datetime|currency|float|bit)\\b");
    // The pattern is case sensitive, so the upper-case INTEGER, BOOLEAN and TEXT of the PostgreSQL
    // lines never match. The word boundaries keep "int" inside longer words such as "integer" from
    // matching.
    for (const SchemaTable& t : DatabaseSchema::tables()) {
        const QString ddl = DatabaseSchema::createTableLines(t, pg).join('\n');
        // QVERIFY2 prints the whole statement of the failing table, so the offending line shows up
        // in the test log.
        QVERIFY2(!oldTypes.match(ddl).hasMatch(), qPrintable(ddl));
    }
}

void tst_SqlDialect::postgresTable() {
    const SqlDialect pg(SqlDialect::Engine::PostgreSQL);
    const SqlDialect lite(SqlDialect::Engine::SQLite);
    // Index 0 of the returned list is the "create table" line, and each column follows on its own
    // padded line. The last line carries the primary key constraint and the closing parenthesis.
    QCOMPARE(DatabaseSchema::createTableLines(*DatabaseSchema::table("tdrivers"), pg),
             QStringList({
                 "create table TDrivers (",
                 "TourID       INTEGER      NOT NULL,",
                 "ShortName    varchar(12)  NOT NULL,",
                 "Name         varchar(30)  NULL,",
                 "Car          varchar(20)  NULL,",
                 "Races        INTEGER      NULL,",
                 "Starts       INTEGER      NULL,",
                 "Laps         NUMERIC(19,4) NULL,",
                 "Points       INTEGER      NULL,",
                 "Inaktiv      BOOLEAN      NULL,",
                 "Place        INTEGER      NULL,",
                 "Handicap     INTEGER      NULL,",
                 "CONSTRAINT PK_TDRIVERS PRIMARY KEY (TourID,ShortName))",
             }));
    // Index 10 is the tenth column of Tracks, BestSpeed, because index 0 holds the header line.
    // The same schema column becomes DOUBLE PRECISION on PostgreSQL and REAL on SQLite.
    const QStringList tracksPg =
        DatabaseSchema::createTableLines(*DatabaseSchema::table("Tracks"), pg);
    QCOMPARE(tracksPg.at(10), QString("BestSpeed    DOUBLE PRECISION NULL,"));
    QCOMPARE(DatabaseSchema::createTableLines(*DatabaseSchema::table("Tracks"), lite).at(10),
             QString("BestSpeed    REAL         NULL,"));
    const QStringList tabs =
        DatabaseSchema::createTableLines(*DatabaseSchema::table("TabNames"), pg);
    QCOMPARE(tabs.at(4), QString("Datum        TIMESTAMP    NULL,"));
    QCOMPARE(tabs.at(5), QString("RaceTime     varchar(8)   NULL,"));
    QCOMPARE(DatabaseSchema::createTableLines(*DatabaseSchema::table("Tournaments"), pg).at(3),
             QString("Comment      TEXT         NULL,"));
    // createIndexStatements is called without a dialect, so the index text expected here is
    // independent of the engine.
    QCOMPARE(DatabaseSchema::createIndexStatements(*DatabaseSchema::table("Drivers")),
             QStringList({"create index Drivers_Laps on Drivers (TourID,TabID,Laps,Starts)",
                          "create index Drivers_Grp on Drivers (TourID,TabID,Grp)"}));
}

// The rows pin three things: the keyword case of the rest of the statement is kept, a missing
// final line break is supplied before "limit 1\n", and a statement without "top 1" passes through
// unchanged.
void tst_SqlDialect::topOneBecomesLimit_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("top 1 with order")
        << "select top 1 raceid from races\nwhere tourid=1\nand tabid=2\norder by raceid desc\n"
        << "select raceid from races\nwhere tourid=1\nand tabid=2\norder by raceid desc\nlimit 1\n";
    QTest::newRow("upper case, no final break")
        << "SELECT TOP 1 * from tabnames where tourid=3"
        << "SELECT * from tabnames where tourid=3\nlimit 1\n";
    QTest::newRow("no top") << "select * from drivers\n"
                            << "select * from drivers\n";
}

void tst_SqlDialect::topOneBecomesLimit() {
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    // Both engines must give the same text, so SQLite goes through the same rewrite as PostgreSQL.
    QCOMPARE(SqlDialect(SqlDialect::Engine::SQLite).mapStatement(statement), expected);
    QCOMPARE(SqlDialect(SqlDialect::Engine::PostgreSQL).mapStatement(statement), expected);
}

QTEST_GUILESS_MAIN(tst_SqlDialect)
#include "tst_SqlDialect.moc"
