/*
 * Reads and writes the TrackRecords table through the given TDatabase, so every failure throws
 * from its exec(). Queries are built with SqlStatement and turned into Row values by readRow and
 * readAll. History and LaneRecords share the oldest-first rows of one mode and lap length;
 * LaneRecords reduces them to the best row per lane. Store appends rows with SqlInsert inside one
 * DbTransaction, numbering them itself. SetStruck and Reset change existing rows.
 */
#include "TrackRecords.h"

#include "DbTransaction.h"
#include "FieldReaders.h"
#include "SqlInsert.h"
#include "SqlStatement.h"
#include "TDatabase.h"

#include <QSqlQuery>
#include <cmath>

namespace TrackRecords {
namespace {
// Lanes are numbered 1 to kLanes; rows with any other Track are ignored by LaneRecords.
constexpr int kLanes = 8;

// Reads by column name, so it needs every column the select lists (the callers use select *); Mode
// is cast from the stored integer without a range check.
Row readRow(const QSqlQuery& q) {
    Row r;
    r.recordID = FieldInt(q, "RecordID");
    r.mode = Mode(FieldInt(q, "Mode"));
    r.lapLength = FieldInt(q, "LapLength");
    r.track = FieldInt(q, "Track");
    r.lapTime = FieldInt(q, "LapTime");
    r.shortName = FieldText(q, "ShortName");
    r.name = FieldText(q, "Name");
    r.car = FieldText(q, "Car");
    // A null Datum gives an invalid QDateTime, the same value Store writes as null.
    r.datum = q.value(QStringLiteral("Datum")).toDateTime();
    r.tourID = FieldInt(q, "TourID");
    r.tabID = FieldInt(q, "TabID");
    r.raceID = FieldInt(q, "RaceID");
    r.heat = FieldInt(q, "Heat");
    r.tabName = FieldText(q, "TabName");
    r.struck = FieldBool(q, "Struck");
    return r;
}

// Takes the query by value and steps it to its end; an empty result gives an empty vector.
std::vector<Row> readAll(QSqlQuery q) {
    std::vector<Row> out;
    while (q.next())
        out.push_back(readRow(q));
    return out;
}

// Oldest first: a record equalled later stays with the one who set it.
std::vector<Row> rows(const TDatabase& db, Mode mode, int32_t lapLength) {
    SqlStatement s(db);
    s.line("select * from TrackRecords");
    s.line("where Mode=", int32_t(mode));
    s.line("and LapLength=", lapLength);
    // Store numbers rows upwards, so RecordID order is the order they were stored in.
    s.line("order by RecordID");
    return readAll(s.exec());
}
} // namespace

// Non-finite, zero or negative lengths give key 0. Capping at 1e6 m keeps the millimetre value (at
// most 1e9) inside int32. Example: 9.9996 m becomes 9999.6, which rounds to 10000, the same key as
// 10.00 m.
int32_t LapLengthKey(double metres) {
    if (!std::isfinite(metres) || metres <= 0.0)
        return 0;
    return int32_t(std::lround(std::min(metres, 1.0e6) * 1000.0));
}

std::vector<Row> History(const TDatabase& db, Mode mode, int32_t lapLength) {
    return rows(db, mode, lapLength);
}

std::vector<Row> OfRun(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID) {
    SqlStatement s(db);
    s.line("select * from TrackRecords");
    s.line("where Mode=", int32_t(Mode::Heat));
    s.line("and TourID=", tourID);
    s.line("and TabID=", tabID);
    s.line("and RaceID=", raceID);
    s.line("order by RecordID");
    return readAll(s.exec());
}

std::vector<Row> LaneRecords(const TDatabase& db, Mode mode, int32_t lapLength) {
    // Eight placeholder rows with lapTime 0 ("no record"), already carrying mode, lap length and
    // lane number, so a lane without a record still names its lane.
    std::vector<Row> best(kLanes);
    for (int i = 0; i < kLanes; ++i) {
        best[size_t(i)].mode = mode;
        best[size_t(i)].lapLength = lapLength;
        best[size_t(i)].track = i + 1;
    }
    for (const Row& r : rows(db, mode, lapLength)) {
        // Struck rows, lanes outside 1 to 8 and times of zero or below never become a record.
        if (r.struck || r.track < 1 || r.track > kLanes || r.lapTime <= 0)
            continue;
        Row& b = best[size_t(r.track - 1)];
        // Strict less-than on rows read oldest first: for lane 3 with times 5200, 5100, 5100 the
        // second row stays the record and the later equal time does not replace it.
        if (b.lapTime == 0 || r.lapTime < b.lapTime)
            b = r;
    }
    return best;
}

std::vector<int32_t> Store(TDatabase& db, const std::vector<Row>& toStore) {
    std::vector<int32_t> ids;
    // Empty input opens no transaction and returns no numbers.
    if (toStore.empty())
        return ids;
    DbTransaction transaction(db);
    // The lock is taken before the highest RecordID is read, so reading it and inserting after it
    // both happen under that lock.
    transaction.lockTable(QStringLiteral("TrackRecords"));
    SqlStatement s(db);
    // The text is adapted to the engine by exec() before it is sent.
    s.line("select top 1 RecordID from TrackRecords");
    s.line("order by RecordID desc");
    QSqlQuery q = s.exec();
    // An empty table starts at 1; otherwise the numbering goes on from the highest: with 41
    // present, two rows get 42 and 43.
    int32_t next = q.next() ? FieldInt(q, "RecordID") + 1 : 1;
    // Each row is a copy, so filling in tabName leaves the caller's vector untouched.
    for (Row r : toStore) {
        // The name is looked up only when it is missing and a race table is named; when TabNames
        // has no such row, tabName stays empty.
        if (r.tabName.isEmpty() && r.tabID != 0) {
            // The race table's name as it is now: the row outlives a
            // renamed or removed table.
            SqlStatement name(db);
            name.line("select Name from TabNames");
            name.line("where TourID=", r.tourID);
            name.line("and TabID=", r.tabID);
            QSqlQuery t = name.exec();
            if (t.next())
                r.tabName = FieldText(t, "Name");
        }
        SqlInsert(db, "TrackRecords")
            .set("RecordID", next)
            .set("Mode", int32_t(r.mode))
            .set("LapLength", r.lapLength)
            .set("Track", r.track)
            .set("LapTime", r.lapTime)
            .set("ShortName", r.shortName)
            .set("Name", r.name)
            .set("Car", r.car)
            .set("Datum", r.datum.isValid() ? QVariant(r.datum) : QVariant())
            .set("TourID", r.tourID)
            .set("TabID", r.tabID)
            .set("RaceID", r.raceID)
            .set("Heat", r.heat)
            .set("TabName", r.tabName)
            .set("Struck", r.struck)
            .exec();
        // The numbers come back in the order of the input rows.
        ids.push_back(next++);
    }
    // Reached only after every insert succeeded; an exception thrown earlier leaves commit
    // uncalled.
    transaction.commit();
    return ids;
}

void SetStruck(TDatabase& db, int32_t recordID, bool struck) {
    SqlStatement s(db);
    // An unknown recordID changes no row and raises no error.
    s.line("update TrackRecords set Struck=", SqlParam(struck));
    s.line("where RecordID=", recordID);
    s.exec();
}

// The count and the delete run in one transaction, and the number returned is the count read
// before the delete.
int Reset(TDatabase& db, int32_t lapLength) {
    DbTransaction transaction(db);
    SqlStatement count(db);
    count.line("select count(*) as n from TrackRecords");
    count.line("where LapLength=", lapLength);
    QSqlQuery q = count.exec();
    const int n = q.next() ? FieldInt(q, "n") : 0;
    SqlStatement s(db);
    s.line("delete from TrackRecords");
    s.line("where LapLength=", lapLength);
    s.exec();
    transaction.commit();
    return n;
}

} // namespace TrackRecords
