/*
 * Checks which drivers the line-up offers and in what order, the group chosen next, the lane rules
 * and the heat duration. The class is built for one engine. initTestCase skips every test when no
 * database can be opened on that engine. Each test makes a fresh LineUpFixture holding the seeded
 * groups A, B and C. Tests that depend on place order call RankTournament first, because the
 * stored places are stale. CanPlace, FirstFreeLane and the duration functions need no database.
 */
#include "LineUpFixture.h"
#include "Places.h"
#include "StartLineUp.h"

#include <QtTest>

// Which drivers the line-up offers and in which order, the next group of
// F8, the lane rules and the heat duration, on a real database on both
// engines.
class tst_StartLineUp : public QObject {
    Q_OBJECT
public:
    explicit tst_StartLineUp(TestEngine engine) : m_engine(engine) {}

private slots:
    void initTestCase() {
        // Use also sets the fixtures' engine, so each LineUpFixture built later opens on m_engine.
        // It must run before any fixture is made.
        const QString why = LineUpFixture::Use(m_engine);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    // Increments the count of tests run on this engine.
    void init() { ++engineTestsRan(m_engine); }
    void activeDriversByGroupAndPlace();
    void nextGroup_data();
    void nextGroup();
    void nextGroupOfEmptyTable();
    void lookUpBindsTheName();
    void canPlace_data();
    void canPlace();
    void duration_data();
    void duration();

private:
    TestEngine m_engine;
};

namespace {
// Formats each driver as "short/group/starts" so a whole list can be compared in one QCOMPARE.
QStringList names(const std::vector<StartLineUp::Driver>& drivers) {
    QStringList result;
    for (const auto& d : drivers)
        result << d.ShortName + QLatin1Char('/') + d.Group + QLatin1Char('/') +
                      QString::number(d.Starts);
    return result;
}
} // namespace

void tst_StartLineUp::activeDriversByGroupAndPlace() {
    LineUpFixture f;
    // RankTournament renumbers the places from points. Otherwise group A's stored places (Anna 20,
    // Ben 19, Cleo 18) would put Cleo first.
    QVERIFY(RankTournament(f.db, f.TourID));
    // Inactive Jan and Otto of race table 2 are left out; within a group the
    // renumbered tournament places decide.
    QCOMPARE(names(StartLineUp::ActiveDrivers(f.db, f.TourID, f.TabID)),
             QStringList({"Anna/A/2", "Ben/A/2", "Cleo/A/3", "Ida/B/1", "Hugo/B/1", "Gus/B/1",
                          "Finn/B/1", "Emil/B/1", "Dora/B/1", "O'Neil/C/5"}));
    // Race table 9 has no drivers.
    QVERIFY(StartLineUp::ActiveDrivers(f.db, f.TourID, 9).empty());
}

void tst_StartLineUp::nextGroup_data() {
    QTest::addColumn<QString>("changedDriver");
    QTest::addColumn<int>("starts");
    QTest::addColumn<int>("lanes");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("lineUp");

    QTest::newRow("fewest starts, best places first, no more than lanes")
        << "" << 0 << 4 << "B" << QStringList{"Ida", "Hugo", "Gus", "Finn"};
    QTest::newRow("all six of B on eight lanes")
        << "" << 0 << 8 << "B" << QStringList{"Ida", "Hugo", "Gus", "Finn", "Emil", "Dora"};
    QTest::newRow("tie on least starts: the first group")
        << "Ben" << 1 << 4 << "A" << QStringList{"Anna", "Ben", "Cleo"};
    QTest::newRow("a group of one with an apostrophe in the name")
        << "O'Neil" << 0 << 2 << "C" << QStringList{"O'Neil"};
}

void tst_StartLineUp::nextGroup() {
    QFETCH(QString, changedDriver);
    QFETCH(int, starts);
    QFETCH(int, lanes);
    LineUpFixture f;
    if (!changedDriver.isEmpty())
        f.setStarts(changedDriver, starts);
    QVERIFY(RankTournament(f.db, f.TourID));
    const auto fill = StartLineUp::NextGroup(f.db, f.TourID, f.TabID, lanes);
    QVERIFY(fill);
    QTEST(fill->Group, "group");
    QTEST(fill->Names, "lineUp");
}

void tst_StartLineUp::nextGroupOfEmptyTable() {
    LineUpFixture f;
    // Race table 7 has no drivers, so NextGroup returns no group.
    QVERIFY(!StartLineUp::NextGroup(f.db, f.TourID, 7, 4));
}

void tst_StartLineUp::lookUpBindsTheName() {
    LineUpFixture f;
    // The apostrophe in the short name must match exactly, which a bound parameter allows.
    const auto details = StartLineUp::LookUp(f.db, f.TourID, f.TabID, "O'Neil");
    QVERIFY(details);
    QCOMPARE(details->Name, "O'Neil Full");
    QCOMPARE(details->Car, "O'Neil's car");
    // Otto's row is on race table 2, so looking him up on table 1 finds nothing.
    QVERIFY(!StartLineUp::LookUp(f.db, f.TourID, f.TabID, "Otto")); // another race table
}

void tst_StartLineUp::canPlace_data() {
    QTest::addColumn<int>("lane");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allowed");
    // Lanes in use: 4; lane 2 (index 1) carries "Ben", lane 6 (not in use)
    // still "Cleo" from a line-up with more lanes.
    QTest::newRow("empty lane") << 3 << "Anna" << true;
    // Placing a driver over another driver on a lane is allowed; only the same name twice among
    // the lanes in use is refused.
    QTest::newRow("over another driver") << 1 << "Anna" << true;
    QTest::newRow("already on lane 2") << 3 << "Ben" << false;
    QTest::newRow("onto his own lane") << 1 << "Ben" << false;
    // Names are compared case-sensitively, so "ben" does not clash with "Ben".
    QTest::newRow("names compare exactly") << 3 << "ben" << true;
    // Cleo sits at index 5, outside the four lanes in use, so she does not count as already
    // placed.
    QTest::newRow("left on a lane not in use") << 0 << "Cleo" << true;
    // Lane indexes are 0-based, so with 4 lanes in use only 0 to 3 are valid.
    QTest::newRow("lane not in use") << 4 << "Anna" << false;
    QTest::newRow("no lane") << -1 << "Anna" << false;
    QTest::newRow("no driver") << 0 << "" << false;
}

void tst_StartLineUp::canPlace() {
    QFETCH(int, lane);
    QFETCH(QString, name);
    StartLineUp::Lanes lanes;
    lanes[1] = QStringLiteral("Ben");
    lanes[5] = QStringLiteral("Cleo");
    QTEST(StartLineUp::CanPlace(lanes, 4, lane, name), "allowed");
    // Index 0 is the first empty lane among the four in use.
    QCOMPARE(StartLineUp::FirstFreeLane(lanes, 4), 0);
    lanes[0] = lanes[2] = lanes[3] = QStringLiteral("x");
    // With indexes 0 to 3 all taken, -1 is returned; the empty index 4 beyond the lanes in use is
    // not counted.
    QCOMPARE(StartLineUp::FirstFreeLane(lanes, 4), -1);
}

void tst_StartLineUp::duration_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("heat");
    QTest::newRow("as set") << "01:05:30" << "01:05:30";
    // A zero or empty duration defaults to two minutes.
    QTest::newRow("zero is two minutes") << "00:00:00" << "00:02:00";
    QTest::newRow("empty is two minutes") << "" << "00:02:00";
    // Missing parts count as zero, and the parts read as hours, minutes and seconds.
    QTest::newRow("short text") << "00:5" << "00:05:00";
    // Each part takes its digits up to the first other character, so "0x" gives 0 and "7s" gives
    // 7.
    QTest::newRow("digits up to the first other character") << "0x:10:7s" << "00:10:07";
    // No sign is accepted: a leading minus ends the part before any digit, so that part is zero.
    QTest::newRow("no signs") << "-1:-2:08" << "00:00:08";
}

void tst_StartLineUp::duration() {
    QFETCH(QString, text);
    QTEST(StartLineUp::DurationText(StartLineUp::HeatDuration(text)), "heat");
}

KARTELLO_ENGINE_TEST_MAIN(tst_StartLineUp)
#include "tst_StartLineUp.moc"
