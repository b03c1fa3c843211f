#include "DbTestSupport.h"
#include "NumberedRows.h"
#include "TwoStations.h"

#include <QLocale>
#include <QTest>

// Two programs on one PostgreSQL database take new numbers (RaceID, TabID,
// TourID: the highest plus one) at the same moment. Each station makes
// several rows; the first of station A is held at the point where it has
// chosen its number until station B has either written the same number or
// waits for A. Checked by the rows on the server: every row arrived, no
// number twice.
class tst_TwoStations : public QObject {
    Q_OBJECT
public:
    tst_TwoStations() { QLocale::setDefault(QLocale("de_DE")); }

private slots:
    void initTestCase() {
        const QString why = engineMissing(TestEngine::PostgreSQL);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void numbersAreNeverHandedOutTwice_data();
    void numbersAreNeverHandedOutTwice();
};

namespace {
constexpr int kPerStation = 3;
} // namespace

void tst_TwoStations::numbersAreNeverHandedOutTwice_data() {
    QTest::addColumn<QString>("pauseAt");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("kind");
    QTest::newRow("RaceID of a new run") << "insert into races"
                                         << "races"
                                         << "raceid" << 0;
    QTest::newRow("TabID of a race table") << "insert into tabnames"
                                           << "tabnames"
                                           << "tabid" << 1;
    QTest::newRow("TourID of a tournament") << "insert into tournaments"
                                            << "tournaments"
                                            << "tourid" << 2;
}

void tst_TwoStations::numbersAreNeverHandedOutTwice() {
    QFETCH(QString, pauseAt);
    QFETCH(QString, table);
    QFETCH(QString, number);
    QFETCH(int, kind);
    EngineDatabase server;
    const QString why = server.openEmpty(TestEngine::PostgreSQL);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));

    const TwoStations::Work work = [kind](TDatabase& db) {
        for (int i = 0; i < kPerStation; ++i)
            NumberedRows::make(db, kind);
    };
    TwoStations stations(server.schema, pauseAt);
    stations.run(work, work);
    QVERIFY(stations.interleaved());
    QVERIFY2(stations.errors().isEmpty(), qPrintable(stations.errors().join('\n')));

    QSqlQuery q = server.db.exec(
        QStringLiteral("select count(*), count(distinct %1), max(%1) from %2").arg(number, table));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2 * kPerStation);
    QCOMPARE(q.value(1).toInt(), 2 * kPerStation);
    QCOMPARE(q.value(2).toInt(), 2 * kPerStation);
    if (kind == 0) {
        // Every run's two lanes, each under its own run.
        QSqlQuery t = server.db.exec("select count(*), count(distinct raceid) from tracks");
        QVERIFY(t.next());
        QCOMPARE(t.value(0).toInt(), 2 * 2 * kPerStation);
        QCOMPARE(t.value(1).toInt(), 2 * kPerStation);
    }
}

QTEST_GUILESS_MAIN(tst_TwoStations)
#include "tst_TwoStations.moc"
