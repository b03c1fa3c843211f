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
} // namespace

// Start-up as the main window runs it, with the notice box answered by a hook.
class tst_StartDatabase : public QObject {
    Q_OBJECT
private slots:
    void init() {
        g_notices.clear();
        MessageBoxHooks::setNoticeHook(recordNotice);
    }
    void cleanup() { MessageBoxHooks::setNoticeHook(nullptr); }
    void emptyWorkingDirectoryGetsTheFullSchema();
    void unreadableFileIsReportedAndTheProgramRunsOn();
    void errorScopesReportInTheNoticeBox();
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

QTEST_MAIN(tst_StartDatabase)
#include "tst_StartDatabase.moc"
