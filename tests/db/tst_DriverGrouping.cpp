/*
 * Tests DriverGrouping at two levels. Letters maps a list of active flags and a maximum group size
 * to one group letter per driver. FormGroups seeds a race table's drivers in a chosen Order and
 * writes each driver's Grp. Letter lists are reduced to a size string by sizes(), while the
 * database tests insert drivers of tour 1, table 2 through addDriver and compare the name:grp
 * pairs that groups() returns. Regrouping an unchanged table must issue no update, and a refused
 * update must leave every group as it was.
 */
#include "DbTestSupport.h"
#include "DriverGrouping.h"
#include "SqlInsert.h"

#include <QRegularExpression>
#include <QTest>

// Splitting a race table's drivers into start groups: the group sizes for a
// maximum size and a number of drivers, and what FormGroups leaves in the
// database on both engines.
class tst_DriverGrouping : public EngineTestCase {
    Q_OBJECT
public:
    using EngineTestCase::EngineTestCase;

private slots:
    void groupSizes_data();
    void groupSizes();
    void inactiveDriversNeitherCountNorInterrupt();
    void pastZ();
    void seedingOrders_data();
    void seedingOrders();
    void failureChangesNothing();

private:
    // Always tour 1, table 2, the pair that groups() and the FormGroups calls read.
    void addDriver(const QString& name, int place, int handicap, double laps, int starts,
                   bool inaktiv = false, const QString& grp = QString());
    // "name:grp" in seeding order of the given query order.
    QStringList groups();
};

namespace {
// Sizes of the groups in letter order, e.g. "4 3 2".
QString sizes(const std::vector<QChar>& letters) {
    QStringList out;
    QChar current;
    int n = 0;
    for (QChar c : letters) {
        // Inactive drivers have a null letter and are skipped, so a group split by them still
        // counts as one run: A, null, A gives 2.
        if (c.isNull())
            continue;
        // A change of letter closes the run before it; n > 0 keeps the first letter from emitting
        // a 0.
        if (c != current && n > 0) {
            out << QString::number(n);
            n = 0;
        }
        current = c;
        ++n;
    }
    // The last run is flushed here; a list with no active letters gives an empty string.
    if (n > 0)
        out << QString::number(n);
    return out.join(' ');
}
} // namespace

void tst_DriverGrouping::groupSizes_data() {
    QTest::addColumn<int>("maxSize");
    QTest::addColumn<int>("drivers");
    QTest::addColumn<QString>("groups");
    QTest::newRow("4 of 8") << 4 << 8 << "4 4";
    // Nine drivers at most four give 4 3 2 rather than 4 4 1, while ten give 4 4 2.
    QTest::newRow("4 of 9") << 4 << 9 << "4 3 2";
    QTest::newRow("4 of 10") << 4 << 10 << "4 4 2";
    QTest::newRow("4 of 13") << 4 << 13 << "4 4 3 2";
    QTest::newRow("4 of 5: first group never adjusted") << 4 << 5 << "4 1";
    QTest::newRow("3 of 7") << 3 << 7 << "3 2 2";
    QTest::newRow("2 of 5") << 2 << 5 << "2 2 1";
    QTest::newRow("8 of 17") << 8 << 17 << "8 5 4";
    QTest::newRow("exactly one group") << 4 << 4 << "4";
    QTest::newRow("one lane: one driver a group") << 1 << 3 << "1 1 1";
    QTest::newRow("none active") << 4 << 0 << "";
}

void tst_DriverGrouping::groupSizes() {
    QFETCH(int, maxSize);
    QFETCH(int, drivers);
    QFETCH(QString, groups);
    // All drivers are active, so the letters form unbroken runs.
    QCOMPARE(sizes(DriverGrouping::Letters(std::vector<bool>(size_t(drivers), true), maxSize)),
             groups);
}

void tst_DriverGrouping::inactiveDriversNeitherCountNorInterrupt() {
    const std::vector<QChar> l =
        DriverGrouping::Letters({true, false, true, true, false, false, true, true}, 2);
    QString text;
    for (QChar c : l)
        text += c.isNull() ? QChar('-') : c;
    // Five active drivers in groups of at most two: 2, 2, 1.
    QCOMPARE(text, QStringLiteral("A-AB--BC"));
}

void tst_DriverGrouping::pastZ() {
    // With one driver a group, letters count on by character code past Z: index 26 gets '[' and
    // index 29 gets '^', never wrapping back to A.
    const std::vector<QChar> l = DriverGrouping::Letters(std::vector<bool>(30, true), 1);
    QCOMPARE(l[25], QChar('Z'));
    QCOMPARE(l[26], QChar('['));
    QCOMPARE(l[29], QChar('^'));
}

void tst_DriverGrouping::addDriver(const QString& name, int place, int handicap, double laps,
                                   int starts, bool inaktiv, const QString& grp) {
    SqlInsert(db(), "Drivers")
        .set("TourID", 1)
        .set("TabID", 2)
        .set("ShortName", name)
        .set("Place", place)
        .set("Handicap", handicap)
        .set("Laps", laps)
        .set("Starts", starts)
        .set("Inaktiv", inaktiv)
        .set("Grp", grp)
        .exec();
}

QStringList tst_DriverGrouping::groups() {
    QStringList out;
    QSqlQuery q = db().exec("select shortname, grp from drivers where tourid=1 and tabid=2 "
                            "order by grp, shortname");
    while (q.next())
        out << q.value(0).toString() + ':' + q.value(1).toString();
    return out;
}

void tst_DriverGrouping::seedingOrders_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    // Place, handicap, laps, starts:
    //   ANN 1 5 30 3 · BOB 2 9 20 3 · CID 3 1 20 2 · DAN 4 9 10 3 · O'NEIL 5 1 40 1 (inactive)
    QTest::newRow("tournament place, worst first")
        << int(DriverGrouping::Order::PlaceThenHandicap)
        << QStringList{"O'NEIL:", "DAN:A", "CID:B", "BOB:C", "ANN:D"};
    // BOB and DAN tie on handicap 9, and DAN's 10 laps against BOB's 20 put DAN first.
    QTest::newRow("handicap descending, then laps")
        << int(DriverGrouping::Order::Handicap)
        << QStringList{"O'NEIL:", "DAN:A", "BOB:B", "ANN:C", "CID:D"};
    // BOB and CID tie on 20 laps, and BOB's higher handicap of 9 puts him ahead of CID's 1.
    QTest::newRow("laps ascending, then handicap")
        << int(DriverGrouping::Order::LapsThenHandicap)
        << QStringList{"O'NEIL:", "DAN:A", "BOB:B", "CID:C", "ANN:D"};
}

void tst_DriverGrouping::seedingOrders() {
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    addDriver("ANN", 1, 5, 30, 3);
    addDriver("BOB", 2, 9, 20, 3);
    addDriver("CID", 3, 1, 20, 2);
    addDriver("DAN", 4, 9, 10, 3);
    // The empty Grp he must end up with sorts his pair first in groups().
    addDriver("O'NEIL", 5, 1, 40, 1, true, "C"); // loses the group typed earlier
    // One driver a group shows the whole seeding order.
    QVERIFY(DriverGrouping::FormGroups(db(), 1, 2, DriverGrouping::Order(order), 1));
    QCOMPARE(groups(), expected);
    // The grid's order after grouping lists the drivers as they were seeded.
    QSqlQuery q = db().exec("select shortname, grp from drivers where tourid=1 and tabid=2\n" +
                            DriverGrouping::SeedingOrderBy(DriverGrouping::Order(order)));
    // Only grouped drivers are collected. O'NEIL's blank Grp is skipped, leaving the letters in
    // the order SeedingOrderBy returns the rows.
    QStringList letters;
    while (q.next()) {
        if (!q.value(1).toString().trimmed().isEmpty())
            letters << q.value(1).toString();
    }
    QCOMPARE(letters, (QStringList{"A", "B", "C", "D"}));
    // Grouped again the same way: every driver keeps his group, nothing written.
    m_r->statements.clear();
    // The statement log was cleared just before, so the update filter below sees only this second
    // call.
    QVERIFY(DriverGrouping::FormGroups(db(), 1, 2, DriverGrouping::Order(order), 1));
    QCOMPARE(m_r->heads().filter(QRegularExpression("^update")), QStringList());
    QCOMPARE(groups(), expected);
}

void tst_DriverGrouping::failureChangesNothing() {
    addDriver("ANN", 1, 5, 30, 3, false, "X");
    addDriver("BOB", 2, 9, 20, 3, false, "Y");
    QStringList reported;
    db().setErrorReporter([&](const std::exception& e) { reported << e.what(); });
    // With BOB's update refused, ANN's group must also stay X, so FormGroups' writes stand or fall
    // together. One error reaches the reporter set above.
    refuseUpdates(*m_r, "drivers", "BOB");
    QVERIFY(!DriverGrouping::FormGroups(db(), 1, 2, DriverGrouping::Order::Handicap, 4));
    QCOMPARE(reported.size(), 1);
    QCOMPARE(groups(), (QStringList{"ANN:X", "BOB:Y"}));
}

KARTELLO_ENGINE_TEST_MAIN(tst_DriverGrouping)
#include "tst_DriverGrouping.moc"
