#include "DatabaseSchema.h"
#include "DbError.h"
#include "DbOpenError.h"
#include "DbTestSupport.h"
#include "TDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Every statement an empty file needs, by its first line, in order.
const QStringList kFullSchema = {
    "create table NameList (",
    "create table Tournaments (",
    "create table TabNames (",
    "create table TDrivers (",
    "create index TDrivers_Laps on TDrivers (TourID,Laps,Races)",
    "create table Drivers (",
    "create index Drivers_Laps on Drivers (TourID,TabID,Laps,Starts)",
    "create index Drivers_Grp on Drivers (TourID,TabID,Grp)",
    "create table Races (",
    "create table Finish (",
    "create table Tracks (",
    "create index Tracks_Laps on Tracks (TourID,TabID,RaceID,Laps)",
    "create index Tracks_Names on Tracks (TourID,TabID,ShortName,RaceID)",
    "create table TrackRecords (",
    "create index TrackRecords_Best on TrackRecords (Mode,LapLength,Track,LapTime)",
    "create table LapPasses (",
    "create table LapCorrections (",
    "create index LapCorrections_Run on LapCorrections (TourID,TabID,RaceID)",
};
// The order matches that of kFullSchema, because the list returned by sqliteObjects is compared
// with this one as a whole.
const QStringList kTables = {"NameList", "Tournaments", "TabNames", "TDrivers",
                             "Drivers",  "Races",       "Finish",   "Tracks",
                             "TrackRecords", "LapPasses", "LapCorrections"};

QString pragma(const TDatabase& db, const QString& name) {
    QSqlQuery q(db.database());
    if (!q.exec(QStringLiteral("pragma ") + name) || !q.next())
        return QStringLiteral("<failed>");
    return q.value(0).toString();
}
} // namespace

class tst_TDatabase : public QObject {
    Q_OBJECT
private slots:
    void openCreatesFolderAndFileInWalMode();
    void openRefusesWhatIsNotADatabase_data();
    void openRefusesWhatIsNotADatabase();
    void instancesHaveTheirOwnConnections();
    void emptyFileGetsTheWholeSchemaInOrder();
    void completeFileRunsNoStatement();
    void onlyTheDeletedTableIsRecreated();
    void tableNameInAnyCaseCountsAsPresent_data();
    void tableNameInAnyCaseCountsAsPresent();
    void failingStatementSkipsTheRestOfItsTable_data();
    void failingStatementSkipsTheRestOfItsTable();
    void closedConnectionChecksNothing();
    void createdColumnsAndKeys();
    void retryPossibleByEngineCode_data();
    void retryPossibleByEngineCode();
};

void tst_TDatabase::openCreatesFolderAndFileInWalMode() {
    RecordingDatabase r;
    const QString path = r.dir.filePath("Data/Kartello.db");
    QVERIFY(!QFile::exists(path));
    QCOMPARE(TDatabase::DefaultFilePath(r.dir.path()), path);
    r.open();
    QVERIFY(r.db.isOpen());
    QVERIFY(QFile::exists(path));
    QCOMPARE(r.db.filePath(), path);
    QCOMPARE(pragma(r.db, "journal_mode"), QString("wal"));
    QCOMPARE(pragma(r.db, "synchronous"), QString("2")); // FULL
    QCOMPARE(r.db.dialect().engine(), SqlDialect::Engine::SQLite);
}

void tst_TDatabase::openRefusesWhatIsNotADatabase_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("text file") << QByteArray(4096, 'x') << false;
    QTest::newRow("folder in its place") << QByteArray() << true;
}

void tst_TDatabase::openRefusesWhatIsNotADatabase() {
    QFETCH(QByteArray, content);
    QFETCH(bool, asFolder);
    RecordingDatabase r;
    const QString path = TDatabase::DefaultFilePath(r.dir.path());
    // In the folder row, the database path itself is created as a directory. Otherwise only Data
    // is created and the file is filled with content.
    QVERIFY(QDir().mkpath(asFolder ? path : r.dir.filePath("Data")));
    if (!asFolder) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QVERIFY_THROWS_EXCEPTION(DbOpenError, r.open());
    QVERIFY(!r.db.isOpen());
    // CheckDatabase on the closed connection must throw nothing and send no statement.
    r.db.CheckDatabase(); // runs on without a database
    QVERIFY(r.statements.isEmpty());
    if (!asFolder) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content); // left as it was
    }
}

void tst_TDatabase::instancesHaveTheirOwnConnections() {
    RecordingDatabase a, b;
    a.open();
    b.open();
    QVERIFY(a.db.connectionName() != b.db.connectionName());
    a.db.CheckDatabase();
    // Only a runs CheckDatabase, and b's count of zero shows that the check on a did not reach b.
    QCOMPARE(sqliteObjects(a.db, "table").size(), int(DatabaseSchema::tables().size()));
    QCOMPARE(sqliteObjects(b.db, "table").size(), 0);
}

void tst_TDatabase::emptyFileGetsTheWholeSchemaInOrder() {
    RecordingDatabase r;
    r.open();
    r.db.CheckDatabase();
    QCOMPARE(r.heads(), kFullSchema);
    QVERIFY(r.errors.isEmpty());
    QCOMPARE(sqliteObjects(r.db, "table"), kTables);
    QCOMPARE(sqliteObjects(r.db, "index"),
             QStringList(
                 {"TDrivers_Laps", "Drivers_Laps", "Drivers_Grp", "Tracks_Laps", "Tracks_Names",
                  "TrackRecords_Best", "LapCorrections_Run"}));
}

void tst_TDatabase::completeFileRunsNoStatement() {
    RecordingDatabase r;
    r.open();
    r.db.CheckDatabase();
    r.statements.clear();
    // The second check on a full file sends nothing. The fresh TDatabase below does the same,
    // showing that the check reads the file rather than remembering earlier work.
    r.db.CheckDatabase();
    QVERIFY(r.statements.isEmpty());

    // The next start of the program, with its own connection.
    TDatabase next;
    QStringList sent;
    next.setStatementObserver([&](const QString& s) { sent << s; });
    next.open(r.dir.path());
    next.CheckDatabase();
    QVERIFY(sent.isEmpty());
}

void tst_TDatabase::onlyTheDeletedTableIsRecreated() {
    RecordingDatabase r;
    r.open();
    r.db.CheckDatabase();
    r.raw("insert into Drivers (TourID,TabID,ShortName) values (1,1,'Max')");
    r.raw("insert into Tracks (TourID,TabID,RaceID,Track,ShortName) values (1,1,1,1,'Max')");
    r.raw("drop table Tracks");
    r.statements.clear();

    r.db.CheckDatabase();
    // mid(10, 3) is the "create table Tracks (" line and its two indices, Tracks_Laps and
    // Tracks_Names. The Drivers row surviving shows that no other table was touched.
    QCOMPARE(r.heads(), kFullSchema.mid(10, 3));
    QSqlQuery q(r.db.database());
    QVERIFY(q.exec("select count(*) from Drivers") && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(q.exec("select count(*) from Tracks") && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

void tst_TDatabase::tableNameInAnyCaseCountsAsPresent_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("upper") << "DRIVERS";
    QTest::newRow("lower") << "drivers";
    QTest::newRow("mixed") << "dRiVeRs";
}

void tst_TDatabase::tableNameInAnyCaseCountsAsPresent() {
    QFETCH(QString, name);
    RecordingDatabase r;
    r.open();
    QStringList create = DatabaseSchema::createTableLines(*DatabaseSchema::table("Drivers"),
                                                         r.db.dialect());
    // Only the table name's case is changed in the Drivers statement, so the table and its columns
    // are otherwise the real ones.
    create[0] = "create table " + name + " (";
    r.raw(create.join('\n'));
    r.db.CheckDatabase();
    QStringList expected = kFullSchema;
    // Removing positions 5 to 7 drops the Drivers table and both of its indices. A present table
    // also gets no index statements.
    expected.erase(expected.begin() + 5, expected.begin() + 8);
    QCOMPARE(r.heads(), expected);
    QVERIFY(r.errors.isEmpty());
}

void tst_TDatabase::failingStatementSkipsTheRestOfItsTable_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("message");
    QStringList noDriverIndices = kFullSchema;
    // Positions 6 and 7 are the two Drivers indices. The failed "create table Drivers (" stays in
    // the expectation because it was sent.
    noDriverIndices.erase(noDriverIndices.begin() + 6, noDriverIndices.begin() + 8);
    // A view is not a table, so the check misses it, and the CREATE fails.
    QTest::newRow("create table fails")
        << "create view Drivers as select 1 as x" << noDriverIndices << "Drivers";
    // An index name is taken by another table: the table is made, its first
    // index fails, the second is skipped.
    QStringList noSecondIndex = kFullSchema;
    // Position 7 is Drivers_Grp, which is skipped after Drivers_Laps fails. mid(1) drops the
    // NameList statement, since the obstacle already made that table.
    noSecondIndex.removeAt(7);
    QTest::newRow("first index fails")
        << "create table NameList (ShortName varchar(12) not null, Name varchar(30), Car "
           "varchar(20), Handicap int); create index Drivers_Laps on NameList (Name)"
        << noSecondIndex.mid(1)
        << "Drivers_Laps";
}

void tst_TDatabase::failingStatementSkipsTheRestOfItsTable() {
    QFETCH(QString, obstacle);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);
    RecordingDatabase r;
    r.open();
    // Each obstacle is split on "; " into statements sent past the checks.
    for (const QString& sql : obstacle.split("; "))
        r.raw(sql);
    r.db.CheckDatabase();
    QCOMPARE(r.heads(), expected);
    QCOMPARE(r.errors.size(), 1);
    // The error type is compared exactly, so a subclass of DbError would fail here.
    QVERIFY(r.errorTypes.front() == std::type_index(typeid(DbError)));
    QVERIFY2(r.errors.front().contains(message, Qt::CaseInsensitive), qPrintable(r.errors.front()));
    // The tables after the failing one were still created.
    QVERIFY(sqliteObjects(r.db, "table").contains("Tracks"));
}

void tst_TDatabase::closedConnectionChecksNothing() {
    RecordingDatabase r;
    r.db.CheckDatabase();
    QVERIFY(r.statements.isEmpty());
    QVERIFY(r.errors.isEmpty());
}

void tst_TDatabase::createdColumnsAndKeys() {
    RecordingDatabase r;
    r.open();
    r.db.CheckDatabase();
    // Key columns in key order and the NOT NULL columns, as SQLite sees them.
    QSqlQuery q(r.db.database());
    QVERIFY(q.exec("pragma table_info(Tracks)"));
    QStringList columns, key(5), notNull;
    while (q.next()) {
        const QString name = q.value("name").toString();
        columns << name;
        if (q.value("notnull").toInt())
            notNull << name;
        if (const int k = q.value("pk").toInt())
            key[k - 1] = name;
    }
    QCOMPARE(columns, QStringList({"TourID", "TabID", "RaceID", "Track", "ShortName", "Name", "Car",
                                   "Laps", "BestTime", "BestSpeed", "AVSpeed", "Points"}));
    QCOMPARE(key, QStringList({"TourID", "TabID", "RaceID", "Track", "ShortName"}));
    QCOMPARE(notNull, key);
    // The key refuses a duplicate row.
    const QString row =
        "insert into Tracks (TourID,TabID,RaceID,Track,ShortName) values (1,1,1,1,'A')";
    QVERIFY(q.exec(row));
    // Repeating the same key values must be refused.
    QVERIFY(!q.exec(row));
}

// SQLite's result codes and PostgreSQL's SQLSTATEs (five characters, often
// all digits) are told apart: a refused statement is not worth repeating, a
// busy file, a full disk or a lost server is.
void tst_TDatabase::retryPossibleByEngineCode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("retry");
    QTest::newRow("SQLite busy") << "5" << true;
    QTest::newRow("SQLite disk full") << "13" << true;
    QTest::newRow("SQLite busy, extended") << "517" << true;
    QTest::newRow("SQLite unique key") << "2067" << false;
    QTest::newRow("PostgreSQL disk full") << "53100" << true;
    QTest::newRow("PostgreSQL connection failure") << "08006" << true;
    QTest::newRow("PostgreSQL statement bound") << "57014" << true;
    QTest::newRow("PostgreSQL unique key") << "23505" << false;
    QTest::newRow("PostgreSQL syntax") << "42601" << false;
}

void tst_TDatabase::retryPossibleByEngineCode() {
    QFETCH(QString, code);
    QFETCH(bool, retry);
    // The code is passed as the native error code of a StatementError, which is the only thing
    // that differs between the rows.
    const DbError error(QSqlError("driver", "database", QSqlError::StatementError, code));
    QCOMPARE(error.retryPossible(), retry);
}

QTEST_GUILESS_MAIN(tst_TDatabase)
#include "tst_TDatabase.moc"
