#include "DbConnectionLost.h"
#include "DbOpenError.h"
#include "DbTransaction.h"
#include "TDatabase.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

// The club server failing under a running program, on a throw-away server of
// the test's own (scripts/pg-test-server), so that stopping and pausing it
// disturbs no other test. Skips where no server can be started.
class tst_ServerOutage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pausedServerIsGivenUpWithinItsBound();
    void restartedServerIsConnectedAgain();

private:
    // Runs scripts/pg-test-server with `arguments`; its output, or why it failed.
    bool server(const QStringList& arguments, QString* output = nullptr);
    void open(TDatabase& db);
    static int count(TDatabase& db, const QString& sql) {
        QSqlQuery q = db.exec(sql);
        return q.next() ? q.value(0).toInt() : -1;
    }

    QString m_dir;
    QString m_host;
    int m_port = 0;
    QString m_user;
};

bool tst_ServerOutage::server(const QStringList& arguments, QString* output) {
    QProcess p;
    p.start(QStringLiteral(KARTELLO_SCRIPTS "/pg-test-server"), arguments);
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit &&
                    p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput());
    return ok;
}

void tst_ServerOutage::initTestCase() {
    QString exports;
    if (!server({}, &exports))
        QSKIP("no PostgreSQL server can be started here");
    for (const QString& word : exports.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
        const QString value = word.section('=', 1);
        if (word.startsWith("KARTELLO_TEST_PGDIR="))
            m_dir = value;
        else if (word.startsWith("KARTELLO_TEST_PGHOST="))
            m_host = value;
        else if (word.startsWith("KARTELLO_TEST_PGPORT="))
            m_port = value.toInt();
        else if (word.startsWith("KARTELLO_TEST_PGUSER="))
            m_user = value;
    }
    QVERIFY(!m_dir.isEmpty() && !m_host.isEmpty());
}

void tst_ServerOutage::cleanupTestCase() {
    if (!m_dir.isEmpty())
        server({"stop", m_dir});
}

void tst_ServerOutage::open(TDatabase& db) {
    db.setServerBounds({2, 1});
    db.openServer("QPSQL", m_host, m_port, "postgres", m_user, QString());
}

// A paused server holds a statement and a new connection no longer than
// their bounds; the operator reads why.
void tst_ServerOutage::pausedServerIsGivenUpWithinItsBound() {
    TDatabase db;
    open(db);
    db.exec("select 1");
    QVERIFY(server({"pause", m_dir}));
    auto resume = qScopeGuard([this] { server({"resume", m_dir}); });

    try {
        db.exec("select 1");
        QFAIL("a statement on a paused server came back");
    } catch (const DbConnectionLost& e) {
        QVERIFY(e.retryPossible());
        QVERIFY2(e.message().contains("nicht innerhalb von 3 s"), qPrintable(e.message()));
    }
    TDatabase other;
    QVERIFY_THROWS_EXCEPTION(DbOpenError, open(other));

    // Back again: the next statement connects anew.
    resume.dismiss();
    QVERIFY(server({"resume", m_dir}));
    QCOMPARE(count(db, "select 1"), 1);
}

// Stopped: reads and writes say that the server is away, and nothing is
// half written. Started again, or restarted while the program was idle: the
// next action works without a restart of the program.
void tst_ServerOutage::restartedServerIsConnectedAgain() {
    TDatabase db;
    open(db);
    db.exec("create table if not exists outage (n int)");
    db.exec("delete from outage");
    auto insert = [&db](int n) {
        DbTransaction t(db);
        db.exec("insert into outage (n) values (?)", {n});
        db.exec("insert into outage (n) values (?)", {n});
        t.commit();
    };
    insert(1);

    QVERIFY(server({"halt", m_dir}));
    auto start = qScopeGuard([this] { server({"restart", m_dir}); });
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                count(db, "select count(*) from outage");
            else
                insert(2);
            QFAIL("an action on a stopped server succeeded");
        } catch (const DbConnectionLost& e) {
            QVERIFY(e.retryPossible());
            QVERIFY2(e.message().startsWith("Keine Verbindung zum Datenbank-Server"),
                     qPrintable(e.message()));
        }
    }
    start.dismiss();
    QVERIFY(server({"restart", m_dir}));
    QCOMPARE(count(db, "select count(*) from outage"), 2);
    insert(3);

    // Restarted between two actions: the connection's end shows only at
    // the next statement, which is sent again on a new connection.
    QVERIFY(server({"restart", m_dir}));
    QCOMPARE(count(db, "select count(*) from outage"), 4);
    QVERIFY(server({"restart", m_dir}));
    insert(4);
    QCOMPARE(count(db, "select count(*) from outage where n=4"), 2);
}

QTEST_GUILESS_MAIN(tst_ServerOutage)
#include "tst_ServerOutage.moc"
