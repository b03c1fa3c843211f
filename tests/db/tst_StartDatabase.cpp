#include "ConnectionChoice.h"
#include "DbError.h"
#include "DbTestSupport.h"
#include "MessageBoxes.h"
#include "StandingsIndices.h"
#include "StartDatabase.h"
#include "TDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>

namespace {
QStringList g_notices; // "caption|text"
void recordNotice(const QString& caption, const QString& text) {
    g_notices << caption + "|" + text;
}
QStringList g_questions; // text
bool g_answer = false;
bool answerQuestion(const QString&, const QString& text) {
    g_questions << text;
    return g_answer;
}

// A server that cannot be reached: a socket folder that does not exist.
ConnectionChoice unreachableServer() {
    ConnectionChoice choice;
    choice.server = true;
    choice.host = "/nonexistent-kartello-socket";
    choice.port = 5999;
    choice.database = "season";
    choice.user = "rl";
    return choice;
}
} // namespace

// Start-up as the main window runs it, with the notice box answered by a hook.
class tst_StartDatabase : public QObject {
    Q_OBJECT
private slots:
    void init() {
        g_notices.clear();
        g_questions.clear();
        MessageBoxHooks::setNoticeHook(recordNotice);
        MessageBoxHooks::setQuestionHook(answerQuestion);
    }
    void cleanup() {
        MessageBoxHooks::setNoticeHook(nullptr);
        MessageBoxHooks::setQuestionHook(nullptr);
    }
    void emptyWorkingDirectoryGetsTheFullSchema();
    void unreadableFileIsReportedAndTheProgramRunsOn();
    void errorScopesReportInTheNoticeBox();
    void unreachableServerOffersTheFileDatabase_data();
    void unreachableServerOffersTheFileDatabase();
    void reachableServerGetsTheFullSchema();
};

void tst_StartDatabase::emptyWorkingDirectoryGetsTheFullSchema() {
    QTemporaryDir dir;
    {
        TDatabase db;
        QVERIFY(StartDatabase(db, dir.path()));
        QVERIFY(db.isOpen());
    }
    QVERIFY(g_notices.isEmpty());
    TDatabase again;
    // A second start finds everything in place and adds nothing.
    QVERIFY(StartDatabase(again, dir.path()));
    QVERIFY(g_notices.isEmpty());
    QCOMPARE(sqliteObjects(again, "table").size(), 8);
    const QStringList indices = sqliteObjects(again, "index");
    QCOMPARE(indices.size(), 5 + StandingsIndexNames().size());
    QCOMPARE(indices.mid(5), StandingsIndexNames());
}

void tst_StartDatabase::unreadableFileIsReportedAndTheProgramRunsOn() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("Data"));
    QFile f(dir.filePath("Data/Kartello.db"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, '#'));
    f.close();

    TDatabase db;
    QVERIFY(!StartDatabase(db, dir.path()));
    QVERIFY(!db.isOpen());
    QCOMPARE(g_notices.size(), 1);
    QVERIFY2(g_notices.front().startsWith("Hinweis|DbOpenError "), qPrintable(g_notices.front()));
    QVERIFY2(g_notices.front().contains("Kartello.db") &&
                 g_notices.front().contains("file is not a database"),
             qPrintable(g_notices.front()));
}

void tst_StartDatabase::errorScopesReportInTheNoticeBox() {
    QTemporaryDir dir;
    TDatabase db;
    QVERIFY(StartDatabase(db, dir.path()));
    QVERIFY(!db.ErrorScope([&] { db.exec("select * from nosuchtable"); }));
    QCOMPARE(g_notices.size(), 1);
    QVERIFY2(g_notices.front().startsWith("Hinweis|") &&
                 g_notices.front().contains("no such table: nosuchtable"),
             qPrintable(g_notices.front()));
}

void tst_StartDatabase::unreachableServerOffersTheFileDatabase_data() {
    QTest::addColumn<bool>("goOn");
    QTest::newRow("go on with the file") << true;
    QTest::newRow("quit") << false;
}

void tst_StartDatabase::unreachableServerOffersTheFileDatabase() {
    QFETCH(bool, goOn);
    g_answer = goOn;
    QTemporaryDir dir;
    TDatabase db;
    const DatabaseStart start = StartDatabase(db, dir.path(), unreachableServer());
    QCOMPARE(g_questions.size(), 1);
    // Which server, and the client library's reason.
    QVERIFY2(g_questions.front().contains("rl@/nonexistent-kartello-socket:5999/season") &&
                 g_questions.front().contains("nonexistent-kartello-socket/.s.PGSQL.5999"),
             qPrintable(g_questions.front()));
    QVERIFY(g_notices.isEmpty());
    QCOMPARE(start, goOn ? DatabaseStart::Open : DatabaseStart::Quit);
    QCOMPARE(db.isOpen(), goOn);
    // Quitting leaves no file database behind.
    QCOMPARE(QFile::exists(TDatabase::DefaultFilePath(dir.path())), goOn);
    if (goOn)
        QCOMPARE(sqliteObjects(db, "table").size(), 8);
}

void tst_StartDatabase::reachableServerGetsTheFullSchema() {
    if (qEnvironmentVariableIsEmpty("KARTELLO_TEST_PGHOST"))
        QSKIP(qPrintable(engineMissing(TestEngine::PostgreSQL)));
    // A database of its own, so that the schema lands in its public schema as
    // it would for a club.
    EngineDatabase admin;
    QString why = openTestServer(admin.db, admin.schema);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    const QString name = admin.schema + "_db";
    admin.raw("create database " + name);
    ConnectionChoice choice;
    choice.server = true;
    choice.host = qEnvironmentVariable("KARTELLO_TEST_PGHOST");
    choice.port = qEnvironmentVariableIntValue("KARTELLO_TEST_PGPORT");
    choice.database = name;
    choice.user = qEnvironmentVariable("KARTELLO_TEST_PGUSER");
    QTemporaryDir dir;
    {
        TDatabase db;
        QCOMPARE(StartDatabase(db, dir.path(), choice), DatabaseStart::Open);
        QVERIFY(g_questions.isEmpty());
        QVERIFY2(g_notices.isEmpty(), qPrintable(g_notices.join('\n')));
        QVERIFY(db.filePath().isEmpty());
        QCOMPARE(db.tableNames().size(), 8);
    }
    // Nothing was written beside the program.
    QVERIFY(!QFile::exists(TDatabase::DefaultFilePath(dir.path())));
    admin.raw("drop database " + name);
}

QTEST_MAIN(tst_StartDatabase)
#include "tst_StartDatabase.moc"
