/*
 * Checks how the database connection is chosen from Kartello.ini and the command line, each case
 * in a fresh temporary folder. Every case goes through choose(), which writes the ini (or none),
 * parses the arguments with the options ConnectionChoice adds, reads the file and then lays the
 * arguments over it. The result is compared by its describe() text, or by the exception thrown.
 * The last test sends one host, port and database through both the ini and --server and requires
 * the two to agree, whether they accept or refuse.
 */
#include "ConnectionChoice.h"
#include "DbOpenError.h"
#include "TDatabase.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

// The choice of database from Kartello.ini and the command line.
class tst_ConnectionChoice : public QObject {
    Q_OBJECT
private slots:
    void iniAndArguments_data();
    void iniAndArguments();
    void malformedServerIsRefused_data();
    void malformedServerIsRefused();
    void iniAndCommandLineTakeTheSameForms_data();
    void iniAndCommandLineTakeTheSameForms();
};

namespace {
// Builds a choice in the order the program uses: the file first, then the arguments on top of it,
// so arguments override the file. A null ini writes no file, so FromFile reads a path that does
// not exist; an empty but non-null array would write an empty file. Parse errors become
// runtime_error so that a case sees them as a throw.
ConnectionChoice choose(const QTemporaryDir& dir, const QByteArray& ini, QStringList args) {
    const QString path = ConnectionChoice::FilePath(dir.path());
    if (!ini.isNull()) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the ini file");
        f.write(ini);
    }
    QCommandLineParser parser;
    ConnectionChoice::AddOptions(parser);
    // QCommandLineParser::parse takes the first element as the program name, so without this the
    // first real option would be skipped.
    args.prepend("kartello");
    if (!parser.parse(args))
        throw std::runtime_error(parser.errorText().toStdString());
    ConnectionChoice choice = ConnectionChoice::FromFile(path);
    // Must come after FromFile; the "--file overrides the file" row depends on the arguments being
    // applied last.
    choice.applyArguments(parser);
    return choice;
}
} // namespace

void tst_ConnectionChoice::iniAndArguments_data() {
    QTest::addColumn<QByteArray>("ini"); // null: no file
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected"); // "file" or describe()

    // describe() is expected as user@host:port/database, so this file alone gives
    // "rl@clubpc:5433/kartello".
    const QByteArray club = "[Server]\nhost=clubpc\nport=5433\ndatabase=kartello\nuser=rl\n";
    QTest::newRow("no file: the file database") << QByteArray() << QStringList() << "file";
    QTest::newRow("file without a host")
        << QByteArray("[Server]\ndatabase=x\n") << QStringList() << "file";
    QTest::newRow("file names the server") << club << QStringList() << "rl@clubpc:5433/kartello";
    QTest::newRow("--file overrides the file") << club << QStringList{"--file"} << "file";
    // --server "other/season" replaces host, port and database, so no port appears, but user rl
    // still comes from the file.
    QTest::newRow("--server overrides host, port and database; user stays")
        << club << QStringList{"--server", "other/season"} << "rl@other/season";
    QTest::newRow("--server and --user without a file")
        << QByteArray() << QStringList{"--server", "h:6000/db", "--user", "u"} << "u@h:6000/db";
    QTest::newRow("--file wins over --server")
        << QByteArray() << QStringList{"--server", "h/db", "--file"} << "file";
}

void tst_ConnectionChoice::iniAndArguments() {
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const ConnectionChoice choice = choose(dir, ini, args);
    // When server is false the file database was chosen, and the row expects the word "file".
    QCOMPARE(choice.server ? choice.describe() : QStringLiteral("file"), expected);
}

void tst_ConnectionChoice::malformedServerIsRefused_data() {
    QTest::addColumn<QString>("server");
    // Each of these is refused by choose with invalid_argument, with no ini present.
    QTest::newRow("no database") << "clubpc";
    QTest::newRow("port not a number") << "clubpc:abc/db";
    QTest::newRow("empty host") << ":5432/db";
}

void tst_ConnectionChoice::malformedServerIsRefused() {
    QFETCH(QString, server);
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             choose(dir, QByteArray(), {"--server", server}));
}

void tst_ConnectionChoice::iniAndCommandLineTakeTheSameForms_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("expected"); // describe(), empty: refused by both

    // Rows whose expected text is empty must be refused by both the ini and --server.
    QTest::newRow("name and port") << "clubpc"
                                   << "5433"
                                   << "kartello"
                                   << "clubpc:5433/kartello";
    QTest::newRow("socket folder") << "/run/postgresql"
                                   << ""
                                   << "kartello"
                                   << "/run/postgresql/kartello";
    // A socket folder may contain a blank and still take a port.
    QTest::newRow("socket folder and port") << "/tmp/pg sock"
                                            << "5433"
                                            << "season"
                                            << "/tmp/pg sock:5433/season";
    QTest::newRow("relative folder") << "run/postgresql"
                                     << ""
                                     << "kartello"
                                     << "";
    // In the --server text, a colon would split the host.
    QTest::newRow("colon in the host") << "club:pc"
                                       << ""
                                       << "kartello"
                                       << "";
    // 70000 and 0 both fall outside the ports 1 to 65535, and both are refused.
    QTest::newRow("port above 65535") << "clubpc"
                                      << "70000"
                                      << "kartello"
                                      << "";
    QTest::newRow("port zero") << "clubpc"
                               << "0"
                               << "kartello"
                               << "";
    QTest::newRow("port not a number") << "clubpc"
                                       << "x1"
                                       << "kartello"
                                       << "";
    QTest::newRow("no database") << "clubpc"
                                 << ""
                                 << ""
                                 << "";
}

// What Kartello.ini takes, --server takes written as host[:port]/database,
// with the same meaning; what one refuses the other refuses, the ini's
// refusal told when the server is opened (the operator may then go on
// with the file database).
void tst_ConnectionChoice::iniAndCommandLineTakeTheSameForms() {
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, database);
    QFETCH(QString, expected);
    // dir holds the ini; noIni stays empty, so the --server check cannot pick up the ini's values.
    QTemporaryDir dir, noIni;
    const QByteArray ini = "[Server]\nhost=" + host.toUtf8() + "\nport=" + port.toUtf8() +
                           "\ndatabase=" + database.toUtf8() + "\n";
    const ConnectionChoice fromIni = choose(dir, ini, {});
    // Even a malformed [Server] section yields a server choice, with the refusal kept in fault
    // rather than falling back to the file.
    QVERIFY(fromIni.server);
    // For example, clubpc, 5433 and kartello give "clubpc:5433/kartello"; an empty port drops the
    // colon, giving "/run/postgresql/kartello".
    const QString text = host + (port.isEmpty() ? QString() : ":" + port) + "/" + database;
    if (expected.isEmpty()) {
        QVERIFY(!fromIni.fault.isEmpty());
        TDatabase db;
        QVERIFY_THROWS_EXCEPTION(DbOpenError, fromIni.openServer(db));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 choose(noIni, QByteArray(), {"--server", text}));
        return;
    }
    QCOMPARE(fromIni.fault, QString());
    QCOMPARE(fromIni.describe(), expected);
    QCOMPARE(choose(noIni, QByteArray(), {"--server", text}).describe(), expected);
}

QTEST_GUILESS_MAIN(tst_ConnectionChoice)
#include "tst_ConnectionChoice.moc"
