#include "CorrectionFixture.h"
#include "DbTestSupport.h"
#include "RunCorrections.h"
#include "TimeTexts.h"
#include "TrackRecords.h"

#include <QTest>

// Corrections of a stored run through the database on both engines: the
// missed lap added moves the places and the totals, a struck record comes
// back with the undo, and undoing gives back every row exactly.
using namespace CorrectionFixture;
using LapCorrections::Verb;

namespace {
LapCorrections::Row correction(int32_t raceID, int heat, int track, const char* name, Verb verb,
                               int32_t seq, const char* reason) {
    LapCorrections::Row c;
    c.tourID = Tour;
    c.tabID = Tab;
    c.raceID = raceID;
    c.heat = heat;
    c.track = track;
    c.shortName = QString::fromLatin1(name);
    c.verb = verb;
    c.passSeq = seq;
    c.reason = QString::fromUtf8(reason);
    c.who = QStringLiteral("Rennleitung");
    return c;
}

QString finish(const TDatabase& db, const char* column, const char* name) {
    return field(db, QStringLiteral("select %1 from finish where tourid=%2 and tabid=%3 "
                                    "and shortname='%4'")
                         .arg(QLatin1String(column))
                         .arg(Tour)
                         .arg(Tab)
                         .arg(QLatin1String(name)));
}

QString total(const TDatabase& db, const char* table, const char* name) {
    return field(db, QStringLiteral("select laps from %1 where tourid=%2 and shortname='%3'")
                         .arg(QLatin1String(table))
                         .arg(Tour)
                         .arg(QLatin1String(name)));
}

bool struck(const TDatabase& db, int track) {
    for (const TrackRecords::Row& r :
         TrackRecords::History(db, TrackRecords::Mode::Heat, TrackRecords::LapLengthKey(10.0)))
        if (r.track == track)
            return r.struck;
    return false;
}
} // namespace

class tst_RunCorrections : public EngineTestCase {
    Q_OBJECT
public:
    using EngineTestCase::EngineTestCase;

private slots:
    void missedLapMovesThePlaces();
    void undoGivesBackEveryRow();
    void discardedRunTakesItsCorrections();
};

void tst_RunCorrections::missedLapMovesThePlaces() {
    const int32_t raceID = storeRun(db());
    QCOMPARE(finish(db(), "place", "Al"), QStringLiteral("1"));
    QCOMPARE(finish(db(), "laps", "Bea").toDouble(), 10.7);

    const int32_t id = RunCorrections::Apply(
        db(), correction(raceID, 1, 2, "Bea", Verb::Split, lapEndSeq(1, 2, 3), "Sensor verpasst"),
        TrackLength);
    QCOMPARE(finish(db(), "laps", "Bea").toDouble(), 11.7);
    QCOMPARE(finish(db(), "place", "Bea"), QStringLiteral("1"));
    QCOMPARE(finish(db(), "place", "Al"), QStringLiteral("2"));
    QCOMPARE(total(db(), "drivers", "Bea").toDouble(), 11.7);
    QCOMPARE(total(db(), "tdrivers", "Bea").toDouble(), 11.7);
    QCOMPARE(total(db(), "tdrivers", "Al").toDouble(), 11.5);
    // The heat's row: one lap more; its best lap stays a measured one.
    QCOMPARE(field(db(), QStringLiteral("select laps||'/'||besttime from tracks where "
                                        "shortname='Bea' and track=2")),
             QStringLiteral("6/") + BestTimeText(7000));

    const LapCorrections::Row stored = LapCorrections::Find(db(), id);
    QCOMPARE(stored.reason, QStringLiteral("Sensor verpasst"));
    QCOMPARE(stored.who, QStringLiteral("Rennleitung"));
    QVERIFY(stored.datum.isValid());
    QVERIFY(!stored.undone);
}

void tst_RunCorrections::undoGivesBackEveryRow() {
    const int32_t raceID = storeRun(db());
    const QStringList asStored = storedRows(db());
    QVERIFY(!struck(db(), 1));
    QVERIFY(!struck(db(), 2));

    // The bounce removed strikes lane 2's record; Al's record lap thrown out
    // strikes lane 1's; the missed lap added.
    const int32_t bounce = RunCorrections::Apply(
        db(), correction(raceID, 2, 2, "Al", Verb::Remove, lapEndSeq(2, 2, 3), "Doppelauslösung"),
        TrackLength);
    const int32_t penalty = RunCorrections::Apply(
        db(), correction(raceID, 1, 1, "Al", Verb::ThrowOut, lapEndSeq(1, 1, 2), "Abkürzung"),
        TrackLength);
    const int32_t missed = RunCorrections::Apply(
        db(), correction(raceID, 1, 2, "Bea", Verb::Split, lapEndSeq(1, 2, 3), "Sensor verpasst"),
        TrackLength);
    QVERIFY(struck(db(), 1));
    QVERIFY(struck(db(), 2));
    QCOMPARE(finish(db(), "laps", "Al").toDouble(), 9.5);
    QCOMPARE(field(db(), QStringLiteral("select laps||'/'||besttime from tracks where "
                                        "shortname='Al' and track=2")),
             QStringLiteral("5/") + BestTimeText(7000)); // 0.4 + 6.7 s: a lap of 7.1 s

    // Undone in another order than made: the record lap counts again first.
    RunCorrections::SetUndone(db(), penalty, true, TrackLength);
    QVERIFY(!struck(db(), 1));
    QVERIFY(struck(db(), 2));
    RunCorrections::SetUndone(db(), missed, true, TrackLength);
    RunCorrections::SetUndone(db(), bounce, true, TrackLength);
    QCOMPARE(storedRows(db()), asStored);

    // The rows stay, marked; a redo applies again.
    const std::vector<LapCorrections::Row> rows =
        LapCorrections::Run(db(), Tour, Tab, raceID);
    QCOMPARE(rows.size(), size_t(3));
    QVERIFY(std::all_of(rows.begin(), rows.end(),
                        [](const LapCorrections::Row& r) { return r.undone; }));
    RunCorrections::SetUndone(db(), bounce, false, TrackLength);
    QVERIFY(struck(db(), 2));
    QCOMPARE(finish(db(), "laps", "Al").toDouble(), 10.5);
}

// The next run takes a discarded run's RaceID: it must not inherit its log or
// its corrections.
void tst_RunCorrections::discardedRunTakesItsCorrections() {
    const int32_t raceID = storeRun(db());
    RunCorrections::Apply(
        db(), correction(raceID, 1, 2, "Bea", Verb::Split, lapEndSeq(1, 2, 3), "Sensor verpasst"),
        TrackLength);
    DiscardRun(db(), record(2), raceID);
    QVERIFY(LapCorrections::Run(db(), Tour, Tab, raceID).empty());
    QVERIFY(LapPasses::Run(db(), Tour, Tab, raceID).empty());
}

KARTELLO_ENGINE_TEST_MAIN(tst_RunCorrections)
#include "tst_RunCorrections.moc"
