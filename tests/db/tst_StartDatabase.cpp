/*
 * Runs StartDatabase as the main window would, with the message boxes replaced by recorders.
 * recordNotice logs each notice as "caption|text", and answerQuestion logs the question text and
 * returns g_answer. init() installs the hooks and clears both logs, and cleanup() removes the
 * hooks, so each test reads only its own messages. The cases cover a fresh working directory,
 * files that are not this program's database, errors inside ErrorScope, read-only files and
 * folders, unreachable, silent and absurdly configured servers, and a real PostgreSQL server when
 * the environment names one. Every file database lives in its own QTemporaryDir.
 */
#include "DatabaseSchema.h"
#include "../common/ScopedCapabilityDrop.h"
#include "ConnectionChoice.h"
#include "DbError.h"
#include "DbTestSupport.h"
#include "MessageBoxes.h"
#include "StandingsIndices.h"
#include "StartDatabase.h"
#include "TDatabase.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
QStringList g_notices; // "caption|text"
void recordNotice(const QString& caption, const QString& text) {
    g_notices << caption + "|" + text;
}
QStringList g_questions; // text
// init() does not reset g_answer, so every test that expects a question sets it before calling
// StartDatabase.
bool g_answer = false;
bool answerQuestion(const QString&, const QString& text) {
    g_questions << text;
    return g_answer;
}

// A server that cannot be reached: a socket folder that does not exist.
ConnectionChoice unreachableServer() {
    ConnectionChoice choice;
    choice.server = true;
    // A host starting with "/" is taken by the PostgreSQL client library as a socket folder. That
    // is why the question text below is expected to contain the socket path built from this folder
    // and port 5999.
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
    void foreignFileIsNamedAndLeftAlone_data();
    void foreignFileIsNamedAndLeftAlone();
    void errorScopesReportInTheNoticeBox();
    void failedTableIsNamedBeforeTheEnginesText();
    void unwritableDatabaseIsToldOnce_data();
    void unwritableDatabaseIsToldOnce();
    void unreachableServerOffersTheFileDatabase_data();
    void unreachableServerOffersTheFileDatabase();
    void silentServerIsGivenUpWithinItsBound();
    void absurdHostNameIsShownShortened();
    void reachableServerGetsTheFullSchema();
};

void tst_StartDatabase::emptyWorkingDirectoryGetsTheFullSchema() {
    QTemporaryDir dir;
    {
        // The first TDatabase lives in its own block, so its connection is closed before the
        // second start opens the same file.
        TDatabase db;
        QVERIFY(StartDatabase(db, dir.path()));
        QVERIFY(db.isOpen());
    }
    QVERIFY(g_notices.isEmpty());
    TDatabase again;
    // A second start finds everything in place and adds nothing.
    QVERIFY(StartDatabase(again, dir.path()));
    QVERIFY(g_notices.isEmpty());
    QCOMPARE(sqliteObjects(again, "table").size(), int(DatabaseSchema::tables().size()));
    const QStringList indices = sqliteObjects(again, "index");
    int schemaIndices = 0;
    for (const SchemaTable& t : DatabaseSchema::tables())
        schemaIndices += int(t.indices.size());
    // The standings indices are counted on top of the schema's own indices and must come after all
    // of them, in the order StandingsIndexNames gives.
    QCOMPARE(indices.size(), schemaIndices + StandingsIndexNames().size());
    QCOMPARE(indices.mid(schemaIndices), StandingsIndexNames());
}

void tst_StartDatabase::unreadableFileIsReportedAndTheProgramRunsOn() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("Data"));
    QFile f(dir.filePath("Data/Kartello.db"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 2048 bytes of '#' cannot be an SQLite header. Opening therefore fails with SQLite's "file is
    // not a database", StartDatabase returns false, and exactly one notice is shown.
    f.write(QByteArray(2048, '#'));
    f.close();

    TDatabase db;
    QVERIFY(!StartDatabase(db, dir.path()));
    QVERIFY(!db.isOpen());
    QCOMPARE(g_notices.size(), 1);
    QVERIFY2(g_notices.front().startsWith("Hinweis|Die Datenbank kann nicht geöffnet werden:\n"),
             qPrintable(g_notices.front()));
    QVERIFY2(g_notices.front().contains("Kartello.db") &&
                 g_notices.front().contains("file is not a database"),
             qPrintable(g_notices.front()));
}

void tst_StartDatabase::foreignFileIsNamedAndLeftAlone_data() {
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QString>("reason");
    // In the first row, tables of this program's names with other columns are enough to reject the
    // file, and the notice names Races. In the second row, only foreign tables exist, and the
    // notice names one of them.
    QTest::newRow("tables of our names, other columns")
        << QStringList{"create table Races (Nummer int, Strecke text)",
                       "create table Tournaments (Jahr int)"}
        << "Races";
    QTest::newRow("only tables of another program")
        << QStringList{"create table Kunden (Nr int, Name text)"} << "Kunden";
}

// Another program's SQLite file where the database is expected: the operator
// is told that it is not this program's, the program runs without a
// database, and not a byte of the file changes (no tables added, no journal
// mode set).
void tst_StartDatabase::foreignFileIsNamedAndLeftAlone() {
    QFETCH(QStringList, tables);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = TDatabase::DefaultFilePath(dir.path());
    QVERIFY(QDir(dir.path()).mkdir("Data"));
    {
        // The connection gets its own name so it cannot collide with TDatabase's. It is closed and
        // goes out of scope before removeDatabase, because Qt expects no live handle when a
        // connection is removed.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(path);
        QVERIFY(other.open());
        for (const QString& sql : tables)
            QVERIFY2(QSqlQuery(other).exec(sql), qPrintable(sql));
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The bytes read before the start are compared with the file afterwards, so any write by
    // StartDatabase, even a changed header, fails the test.
    const QByteArray before = f.readAll();
    f.close();

    TDatabase db;
    QVERIFY(!StartDatabase(db, dir.path()));
    QVERIFY(!db.isOpen());
    QCOMPARE(g_notices.size(), 1);
    QVERIFY2(g_notices.front().contains("keine Datenbank dieses Programms") &&
                 g_notices.front().contains(reason),
             qPrintable(g_notices.front()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // Only the database file may be in the folder: a journal or write-ahead log file beside it
    // would mean it was opened for writing.
    QCOMPARE(QDir(dir.filePath("Data")).entryList(QDir::Files), QStringList{"Kartello.db"});
}

void tst_StartDatabase::errorScopesReportInTheNoticeBox() {
    QTemporaryDir dir;
    TDatabase db;
    QVERIFY(StartDatabase(db, dir.path()));
    // A failing statement inside ErrorScope makes it return false and show one notice captioned
    // "Hinweis" that carries the engine's text.
    QVERIFY(!db.ErrorScope([&] { db.exec("select * from nosuchtable"); }));
    QCOMPARE(g_notices.size(), 1);
    QVERIFY2(g_notices.front().startsWith("Hinweis|") &&
                 g_notices.front().contains("no such table: nosuchtable"),
             qPrintable(g_notices.front()));
}

void tst_StartDatabase::failedTableIsNamedBeforeTheEnginesText() {
    QTemporaryDir dir;
    {
        // A view is not a table: the check misses it and the CREATE fails.
        TDatabase first;
        // open() is used without CheckDatabase, so only the view named Races exists. StartDatabase
        // still returns true and reports the one table that could not be made.
        first.open(dir.path());
        first.exec("create view Races as select 1 as x");
    }
    TDatabase db;
    QVERIFY(StartDatabase(db, dir.path()));
    QCOMPARE(g_notices.size(), 1);
    QVERIFY2(g_notices.front().startsWith("Hinweis|Die Tabelle Races kann nicht angelegt "
                                          "werden:\n") &&
                 g_notices.front().contains("already exists"),
             qPrintable(g_notices.front()));
}

void tst_StartDatabase::unwritableDatabaseIsToldOnce_data() {
    // In the rows, folder true removes write permission from the Data folder and false from the
    // file. opens states whether StartDatabase is expected to open the database, and why is the
    // expected reason, with %1 standing for the file and %2 for the folder.
    QTest::addColumn<bool>("folder"); // else the file is write-protected
    QTest::addColumn<bool>("rollbackJournal");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("why");
    QTest::newRow("file") << false << false << true << "Die Datei %1 ist schreibgeschützt.";
    QTest::newRow("folder, rollback journal")
        << true << true << true << "Im Ordner %2 dürfen keine Dateien angelegt werden.";
    // A write-ahead log cannot even be read without files beside it.
    QTest::newRow("folder, write-ahead log")
        << true << false << false << "Im Ordner %2 dürfen keine Dateien angelegt werden.";
}

void tst_StartDatabase::unwritableDatabaseIsToldOnce() {
#ifndef Q_OS_LINUX
    QSKIP("file permissions are checked on Linux");
#else
    QFETCH(bool, folder);
    QFETCH(bool, rollbackJournal);
    QFETCH(bool, opens);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = TDatabase::DefaultFilePath(dir.path());
    const QString data = QFileInfo(path).absolutePath();
    {
        TDatabase first;
        QVERIFY(StartDatabase(first, dir.path()));
        first.exec("insert into Drivers (TourID,TabID,ShortName) values (1,1,'Max')");
        // SQLite keeps the journal mode in the file, so leaving WAL here lets the later read-only
        // open work without write-ahead files beside the database.
        if (rollbackJournal)
            first.exec("pragma journal_mode=delete");
    }
    QVERIFY(g_notices.isEmpty());
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString target = folder ? data : path;
    const QFile::Permissions writable = QFile(target).permissions();
    // All four write bits are removed from the target. The scope guard restores the old
    // permissions, which lets QTemporaryDir delete the folder afterwards.
    QVERIFY(QFile::setPermissions(target, writable & ~(QFile::WriteOwner | QFile::WriteUser |
                                                       QFile::WriteGroup | QFile::WriteOther)));
    const auto restore = qScopeGuard([&] { QFile::setPermissions(target, writable); });

    TDatabase db;
    bool opened = false;
    {
        // As an ordinary user meets it, also where the tests run as root.
        ScopedCapabilityDrop ordinaryUser({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER});
        opened = StartDatabase(db, dir.path());
    }
    QCOMPARE(opened, opens);
    QCOMPARE(db.isOpen(), opens);
    QCOMPARE(g_notices.size(), 1);
    const QString notice = g_notices.front();
    // The expected start of the notice depends on the row: an open database is reported as not
    // writable with results that cannot be saved, while a failed open is reported as a database
    // that cannot be opened.
    const QString lead = opens ? "Hinweis|In die Datenbank " + QDir::toNativeSeparators(path) +
                                     " kann nicht geschrieben werden: Ergebnisse können nicht "
                                     "gespeichert werden.\n"
                               : QString("Hinweis|Die Datenbank kann nicht geöffnet werden:\n");
    QVERIFY2(notice.startsWith(lead), qPrintable(notice));
    // The placeholders in why are replaced with the native paths, %1 for the file and %2 for the
    // Data folder, before the notice is searched for them.
    QVERIFY2(notice.contains(why.replace("%1", QDir::toNativeSeparators(path))
                                 .replace("%2", QDir::toNativeSeparators(data))),
             qPrintable(notice));
    // The engine's own words come last.
    QVERIFY2(notice.endsWith(": attempt to write a readonly database"), qPrintable(notice));
    // Only an opened database can be queried. Its row written before the permissions changed must
    // still read back.
    if (opens) {
        // What is stored can still be read; the file is left as it was.
        QSqlQuery q = db.exec("select ShortName from Drivers");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("Max"));
        db.close();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
#endif
}

void tst_StartDatabase::unreachableServerOffersTheFileDatabase_data() {
    // goOn is the answer to the question whether to go on with the file database.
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
    // The question names the server as user@host:port/database and includes the client library's
    // socket path, while no notice is shown.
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
        QCOMPARE(sqliteObjects(db, "table").size(), int(DatabaseSchema::tables().size()));
}

// Something listens at the server's address but never says a word: the
// connection is given up after its bound, and the usual question comes.
void tst_StartDatabase::silentServerIsGivenUpWithinItsBound() {
    // The zeroed address leaves port 0, so the kernel picks a free loopback port, which
    // getsockname reads back. The socket listens but never accepts or answers, so a connection
    // attempt waits for a reply that never comes.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    auto closeListener = qScopeGuard([listener] { ::close(listener); });
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0);
    QVERIFY(::listen(listener, 8) == 0);
    QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);

    ConnectionChoice choice = unreachableServer();
    choice.host = "127.0.0.1";
    choice.port = ntohs(address.sin_port);
    g_answer = false;
    QTemporaryDir dir;
    TDatabase db;
    // setServerBounds limits the wait, so StartDatabase returns within the test's time. With
    // g_answer false, the question that follows ends in Quit.
    db.setServerBounds({2, 1});
    QCOMPARE(StartDatabase(db, dir.path(), choice), DatabaseStart::Quit);
    QCOMPARE(g_questions.size(), 1);
    QVERIFY2(g_questions.front().startsWith("Keine Verbindung zum Datenbank-Server:\nrl@127.0.0.1:"),
             qPrintable(g_questions.front()));
}

// A line of megabytes as the host (a damaged Kartello.ini): the question
// shows it shortened.
void tst_StartDatabase::absurdHostNameIsShownShortened() {
    ConnectionChoice choice = unreachableServer();
    // The host name is 4 Mi characters of 'h'. The question must stay under 2000 characters yet
    // still show the start of the host and the closing question.
    choice.host = QString(4 * 1024 * 1024, QLatin1Char('h'));
    g_answer = false;
    QTemporaryDir dir;
    TDatabase db;
    QCOMPARE(StartDatabase(db, dir.path(), choice), DatabaseStart::Quit);
    QCOMPARE(g_questions.size(), 1);
    QVERIFY2(g_questions.front().size() < 2000, qPrintable(g_questions.front().left(2000)));
    QVERIFY(g_questions.front().contains("rl@hhhh"));
    QVERIFY(g_questions.front().contains("Mit der Datei-Datenbank weiterarbeiten?"));
}

void tst_StartDatabase::reachableServerGetsTheFullSchema() {
    // The test is skipped unless the environment names a PostgreSQL host. openTestServer returns a
    // reason text when it cannot connect.
    if (qEnvironmentVariableIsEmpty("KARTELLO_TEST_PGHOST"))
        QSKIP(qPrintable(engineMissing(TestEngine::PostgreSQL)));
    // A database of its own, so that the schema lands in its public schema as
    // it would for a club.
    EngineDatabase admin;
    QString why = openTestServer(admin.db, admin.schema);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    // The database name is derived from the admin schema, so concurrent runs do not share it. It
    // is dropped again at the end.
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
        // A server database has no file path, and the table count shows that the whole schema was
        // created on the server.
        QVERIFY(db.filePath().isEmpty());
        QCOMPARE(db.tableNames().size(), int(DatabaseSchema::tables().size()));
    }
    // Nothing was written beside the program.
    QVERIFY(!QFile::exists(TDatabase::DefaultFilePath(dir.path())));
    admin.raw("drop database " + name);
}

QTEST_MAIN(tst_StartDatabase)
#include "tst_StartDatabase.moc"
