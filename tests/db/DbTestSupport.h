#pragma once

#include "DbOpenError.h"
#include "FieldReaders.h"
#include "SqlInsert.h"
#include "SqlStatement.h"
#include "TDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <exception>
#include <memory>
#include <typeindex>
#include <vector>

// Names of the schema objects of an SQLite file ("table" or "index"), in
// creation order; SQLite's own automatic indices left out.
inline QStringList sqliteObjects(const TDatabase& db, const char* type) {
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("select name from sqlite_master where type=? "
                             "and name not like 'sqlite_%' order by rowid"));
    q.addBindValue(QString::fromLatin1(type));
    if (!q.exec())
        return {QStringLiteral("<query failed>")};
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// A database file in a fresh temporary working directory, with every statement
// and every reported error recorded.
struct RecordingDatabase {
    QTemporaryDir dir;
    TDatabase db;
    QStringList statements;
    QStringList errors; // what() of every reported error
    std::vector<std::type_index> errorTypes;

    RecordingDatabase() {
        db.setStatementObserver([this](const QString& s) { statements << s; });
        db.setErrorReporter([this](const std::exception& e) {
            errors << QString::fromStdString(e.what());
            errorTypes.push_back(std::type_index(typeid(e)));
        });
    }
    void open() { db.open(dir.path()); }
    // The first line of every recorded statement.
    QStringList heads() const {
        QStringList result;
        for (const QString& s : statements)
            result << s.section(QLatin1Char('\n'), 0, 0).trimmed();
        return result;
    }
    // Runs SQL directly on the connection, bypassing the recorder.
    void raw(const QString& sql) {
        QSqlQuery q(db.database());
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
};

// Stores one Finish row per laps value (runs 1, 2, ...) of driver "Max" in one
// transaction (only to keep the tests quick; the program uses none).
inline void writeFinishLaps(TDatabase& db, int tourId, const std::vector<double>& laps) {
    QVERIFY(db.database().transaction());
    for (size_t i = 0; i < laps.size(); ++i) {
        SqlInsert(db, "Finish")
            .set("TourID", tourId)
            .set("TabID", 1)
            .set("RaceID", int(i) + 1)
            .set("ShortName", "Max")
            .set("Laps", laps[i])
            .exec();
    }
    QVERIFY(db.database().commit());
}

// Count and laps sum of driver "Max", read as the totals recomputation does.
inline std::pair<int, double> finishTotals(TDatabase& db, int tourId) {
    SqlStatement s(db);
    s.line("select count(raceid) as scount,sum(laps) as lsum  from finish");
    s.line("where tourid=", tourId);
    s.line("and shortname=", SqlParam("Max"));
    QSqlQuery q = s.exec();
    if (!q.next())
        return {-1, 0.0};
    return {FieldInt(q, "scount"), FieldLaps(q, "lsum")};
}

enum class TestEngine { SQLite, PostgreSQL };

// Why tests on `engine` cannot run here, empty when they can be tried.
inline QString engineMissing(TestEngine engine) {
    if (engine == TestEngine::PostgreSQL && qEnvironmentVariableIsEmpty("KARTELLO_TEST_PGHOST"))
        return QStringLiteral(
            "KARTELLO_TEST_PGHOST is not set: no PostgreSQL server to test against");
    return QString();
}

// Opens the PostgreSQL server named by KARTELLO_TEST_PGHOST (a host or a
// socket folder; with KARTELLO_TEST_PGPORT, _PGDATABASE, _PGUSER, _PGPASSWORD
// as needed) and makes a new, empty schema the connection's working schema,
// so that the tests never touch existing tables. Returns empty text when
// ready, else why not (the caller skips).
inline QString openTestServer(TDatabase& db, QString& schema) {
    const QString host = qEnvironmentVariable("KARTELLO_TEST_PGHOST");
    if (host.isEmpty())
        return engineMissing(TestEngine::PostgreSQL);
    try {
        db.openServer("QPSQL", host, qEnvironmentVariableIntValue("KARTELLO_TEST_PGPORT"),
                      qEnvironmentVariable("KARTELLO_TEST_PGDATABASE", "postgres"),
                      qEnvironmentVariable("KARTELLO_TEST_PGUSER"),
                      qEnvironmentVariable("KARTELLO_TEST_PGPASSWORD"));
    } catch (const DbOpenError& e) {
        return QStringLiteral("no PostgreSQL server reachable: ") + e.what();
    }
    static int serial = 0;
    const QString name = QStringLiteral("kartello_test_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(++serial);
    QSqlQuery q(db.database());
    for (const QString& sql : {"create schema " + name, "set search_path to " + name}) {
        if (!q.exec(sql))
            return sql + QStringLiteral(": ") + q.lastError().text();
    }
    schema = name;
    return QString();
}

inline void dropTestSchema(TDatabase& db, const QString& schema) {
    QSqlQuery q(db.database());
    q.exec(QStringLiteral("set client_min_messages to warning"));
    if (!q.exec(QStringLiteral("drop schema ") + schema + QStringLiteral(" cascade")))
        qWarning("cannot drop %s: %s", qPrintable(schema), qPrintable(q.lastError().text()));
}

// A fresh database with the whole schema on one engine, statements and
// reported errors recorded. On PostgreSQL it lives in a schema of its own,
// dropped again by the destructor.
struct EngineDatabase : RecordingDatabase {
    QString schema;

    // Empty text when the database is ready, else why not (the test skips).
    QString openEmpty(TestEngine engine) {
        if (engine == TestEngine::SQLite) {
            open();
        } else {
            const QString why = openTestServer(db, schema);
            if (!why.isEmpty())
                return why;
        }
        db.CheckDatabase();
        if (!errors.isEmpty())
            return QStringLiteral("schema not created: ") + errors.join('\n');
        statements.clear();
        return QString();
    }
    ~EngineDatabase() {
        if (!schema.isEmpty())
            dropTestSchema(db, schema);
    }
};

// Makes the engine refuse every update of `table`'s rows of driver
// `shortName` (a trigger), to make a piece of work fail part-way.
inline void refuseUpdates(EngineDatabase& r, const QString& table, const QString& shortName) {
    if (r.db.dialect().engine() == SqlDialect::Engine::SQLite) {
        r.raw(QStringLiteral("create trigger refuse_%1 before update on %1 when old.shortname='%2' "
                             "begin select raise(abort, 'update refused'); end")
                  .arg(table, shortName));
    } else {
        r.raw(QStringLiteral("create function refuse_%1() returns trigger language plpgsql as "
                             "$$ begin raise exception 'update refused'; end $$")
                  .arg(table));
        r.raw(QStringLiteral("create trigger refuse_%1 before update on %1 for each row "
                             "when (old.shortname='%2') execute function refuse_%1()")
                  .arg(table, shortName));
    }
}

// How many test functions (data rows each) got a database on each engine in
// this process.
inline int& engineTestsRan(TestEngine engine) {
    static int counts[2] = {0, 0};
    return counts[engine == TestEngine::SQLite ? 0 : 1];
}

// Prints how many tests ran on each engine, so that a run on a machine
// without a server shows it, and appends "<name> <sqlite> <postgresql>" to
// the file KARTELLO_ENGINE_COUNTS names (scripts/test adds them up).
inline void reportEngineCounts(const char* name) {
    const int sqlite = engineTestsRan(TestEngine::SQLite);
    const int postgres = engineTestsRan(TestEngine::PostgreSQL);
    std::printf("%s: %d database tests ran on SQLite, %d on PostgreSQL\n", name, sqlite,
                postgres);
    const QString path = qEnvironmentVariable("KARTELLO_ENGINE_COUNTS");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(QStringLiteral("%1 %2 %3\n").arg(name).arg(sqlite).arg(postgres).toUtf8());
}

// Makes `r` a fresh database on `engine` and counts it as a test that ran
// there; returns empty text when ready, else why not (the caller skips).
inline QString openCountedDatabase(std::unique_ptr<EngineDatabase>& r, TestEngine engine) {
    r = std::make_unique<EngineDatabase>();
    const QString why = r->openEmpty(engine);
    if (why.isEmpty())
        ++engineTestsRan(engine);
    return why;
}

// Base of the test classes that run on both engines: a fresh database with
// the whole schema for every test function; all tests skip on an engine that
// is not available.
class EngineTestCase : public QObject {
    Q_OBJECT
public:
    explicit EngineTestCase(TestEngine engine) : m_engine(engine) {}

protected:
    TDatabase& db() { return m_r->db; }

    TestEngine m_engine;
    std::unique_ptr<EngineDatabase> m_r;

private slots:
    void initTestCase() {
        const QString why = engineMissing(m_engine);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void init() {
        const QString why = openCountedDatabase(m_r, m_engine);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanup() { m_r.reset(); }
};

// main() of a test class whose constructor takes the TestEngine: runs every
// test once on SQLite and once on PostgreSQL (skipped without a server, see
// openTestServer). The _APP form makes `App` the application (QApplication
// for widget tests).
#define KARTELLO_ENGINE_TEST_MAIN_APP(TestClass, App)                                              \
    int main(int argc, char** argv) {                                                              \
        App app(argc, argv);                                                                       \
        TestClass onSqlite(TestEngine::SQLite);                                                    \
        TestClass onPostgres(TestEngine::PostgreSQL);                                              \
        const int failedOnSqlite = QTest::qExec(&onSqlite, argc, argv);                            \
        const int failedOnPostgres = QTest::qExec(&onPostgres, argc, argv);                        \
        reportEngineCounts(#TestClass);                                                            \
        return failedOnSqlite + failedOnPostgres;                                                  \
    }
#define KARTELLO_ENGINE_TEST_MAIN(TestClass) KARTELLO_ENGINE_TEST_MAIN_APP(TestClass, QCoreApplication)
