/*
 * Checks the track records store on the engine this run tests. Store writes laps and returns their
 * numbers. LaneRecords gives the best lap of each lane for one mode and lap length. SetStruck
 * hides a lap without deleting it, Reset clears one lap length, and DatabaseCopy carries the
 * records into a file database. Each test fills db() through lap and reads it back through best.
 * Store's numbers are checked from 1 upward, so each test needs an empty table.
 */
#include "DatabaseCopy.h"
#include "DbTestSupport.h"
#include "TrackRecords.h"

#include <QTest>

// The track records table on SQLite and PostgreSQL: what counts as the
// record of a lane, a struck lap giving the record before it back, the reset
// of one track, and the copy to the other engine.
namespace {
using TrackRecords::Mode;
using TrackRecords::Row;
// Lap lengths are keyed in thousandths of a metre: LapLengthKey(10.0) gives this value, as the
// first test checks.
constexpr int32_t Ten = 10000; // 10.00 m

// Every lap gets the same date and tour 1, race table 2, race 3 and heat 1. Tour 1 with table 2
// matches the TabNames row inserted in the first test, so the stored tabName can be looked up.
Row lap(Mode mode, int32_t length, int track, int32_t ms, const QString& who) {
    Row r;
    r.mode = mode;
    r.lapLength = length;
    r.track = track;
    r.lapTime = ms;
    r.shortName = who;
    r.name = who + QStringLiteral(" Name");
    r.car = QStringLiteral("Car");
    r.datum = QDateTime(QDate(2026, 12, 12), QTime(20, 15));
    r.tourID = 1;
    r.tabID = 2;
    r.raceID = 3;
    r.heat = 1;
    return r;
}

// Lanes without a record come back with lapTime 0 and are skipped, so only lanes holding a record
// appear, in the order LaneRecords returns them.
QStringList best(const TDatabase& db, Mode mode, int32_t length) {
    QStringList out;
    for (const Row& r : TrackRecords::LaneRecords(db, mode, length)) {
        if (r.lapTime != 0)
            out << QStringLiteral("%1:%2:%3").arg(r.track).arg(r.lapTime).arg(r.shortName);
    }
    return out;
}
} // namespace

class tst_TrackRecords : public EngineTestCase {
    Q_OBJECT
public:
    using EngineTestCase::EngineTestCase;

private slots:
    void recordsPerLaneModeAndLength();
    void struckLapGivesTheRecordBeforeBack();
    void resetForgetsOnlyThatTrack();
    void copyCarriesTheRecords();
};

void tst_TrackRecords::recordsPerLaneModeAndLength() {
    SqlInsert(db(), "TabNames").set("TourID", 1).set("TabID", 2).set("Name", "O'Hara Cup").exec();
    const std::vector<int32_t> ids = TrackRecords::Store(
        db(), {lap(Mode::Heat, Ten, 1, 7500, "ANN"), lap(Mode::Heat, Ten, 1, 7300, "BOB"),
               lap(Mode::Heat, Ten, 3, 7100, "CID"), lap(Mode::Training, Ten, 1, 6000, "DAN"),
               lap(Mode::Heat, 12500, 1, 5000, "EVE"), lap(Mode::Heat, Ten, 1, 7300, "FAY")});
    // The numbers follow the order of the laps passed in.
    QCOMPARE(ids, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    // Equalling the record does not take it; training and another track
    // keep their own.
    QCOMPARE(best(db(), Mode::Heat, Ten), (QStringList{"1:7300:BOB", "3:7100:CID"}));
    QCOMPARE(best(db(), Mode::Training, Ten), QStringList{"1:6000:DAN"});
    QCOMPARE(best(db(), Mode::Heat, 12500), QStringList{"1:5000:EVE"});
    // LaneRecords holds track n at index n-1: index 2 is CID's track 3, and in the copy test index
    // 3 is track 4.
    const Row cid = TrackRecords::LaneRecords(db(), Mode::Heat, Ten)[2];
    // The apostrophe checks that the tab name is stored and read back intact.
    QCOMPARE(cid.tabName, QStringLiteral("O'Hara Cup")); // looked up when stored
    QCOMPARE(cid.datum, QDateTime(QDate(2026, 12, 12), QTime(20, 15)));
    QCOMPARE(cid.name, QStringLiteral("CID Name"));
    QCOMPARE(cid.raceID, 3);
    // Numbers go on after the highest.
    QCOMPARE(TrackRecords::Store(db(), {lap(Mode::Heat, Ten, 2, 8000, "GUS")}),
             std::vector<int32_t>{7});
    QCOMPARE(TrackRecords::LapLengthKey(10.0), Ten);
    // 12.4996 becomes 12500, so the key is rounded to the nearest thousandth; truncating would
    // give 12499.
    QCOMPARE(TrackRecords::LapLengthKey(12.4996), 12500);
}

void tst_TrackRecords::struckLapGivesTheRecordBeforeBack() {
    const std::vector<int32_t> ids = TrackRecords::Store(
        db(), {lap(Mode::Heat, Ten, 1, 7500, "ANN"), lap(Mode::Heat, Ten, 1, 7000, "BOB")});
    QCOMPARE(best(db(), Mode::Heat, Ten), QStringList{"1:7000:BOB"});
    // BOB's 7000 is struck, so ANN's slower 7500 becomes the lane record again.
    TrackRecords::SetStruck(db(), ids[1], true);
    QCOMPARE(best(db(), Mode::Heat, Ten), QStringList{"1:7500:ANN"});
    // Struck laps stay in the history; they only stop counting as records.
    QCOMPARE(int(TrackRecords::History(db(), Mode::Heat, Ten).size()), 2); // kept
    TrackRecords::SetStruck(db(), ids[1], false);
    QCOMPARE(best(db(), Mode::Heat, Ten), QStringList{"1:7000:BOB"});
}

void tst_TrackRecords::resetForgetsOnlyThatTrack() {
    TrackRecords::Store(db(), {lap(Mode::Heat, Ten, 1, 7500, "ANN"),
                               lap(Mode::Training, Ten, 2, 7000, "BOB"),
                               lap(Mode::Heat, 12500, 1, 9000, "CID")});
    // Two laps are at 10 m, the heat lap and the training lap, so 2 rows go; CID's 12.5 m lap
    // stays.
    QCOMPARE(TrackRecords::Reset(db(), Ten), 2);
    QVERIFY(best(db(), Mode::Heat, Ten).isEmpty());
    QVERIFY(best(db(), Mode::Training, Ten).isEmpty());
    QCOMPARE(best(db(), Mode::Heat, 12500), QStringList{"1:9000:CID"});
}

void tst_TrackRecords::copyCarriesTheRecords() {
    // Into a file database from whichever engine this run tests.
    TrackRecords::Store(db(), {lap(Mode::Heat, Ten, 4, 6543, "ANN")});
    RecordingDatabase target;
    target.open();
    // The test only requires a count of at least one.
    QVERIFY(DatabaseCopy::Copy(db(), target.db, false) >= 1);
    QCOMPARE(best(target.db, Mode::Heat, Ten), QStringList{"4:6543:ANN"});
    const Row r = TrackRecords::LaneRecords(target.db, Mode::Heat, Ten)[3];
    QCOMPARE(r.datum, QDateTime(QDate(2026, 12, 12), QTime(20, 15)));
    // The struck flag survives the copy, and so does the date.
    QVERIFY(!r.struck);
}

KARTELLO_ENGINE_TEST_MAIN(tst_TrackRecords)
#include "tst_TrackRecords.moc"
