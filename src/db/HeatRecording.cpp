/*
 * Turns a RunRecord into rows of Races, Tracks, LapPasses, Finish, Drivers and TDrivers, and
 * removes the Races, Tracks and log rows of a discarded run. writeHeat and writeResult do the
 * writing, each in its own DbTransaction. RecordHeat, RecordRunResult and RecordRunEnd run them
 * inside db.ErrorScope, so failures are reported there, while WriteHeat and WriteRunEnd let the
 * exception reach the caller. The first writeHeat of a run, called with raceID 0, makes the RaceID
 * that every later call for that run must pass. Every writer does nothing when the run lacks a
 * tourID or tabID.
 */
#include "HeatRecording.h"

#include "DateTexts.h"
#include "DbTransaction.h"
#include "FieldReaders.h"
#include "LapCorrections.h"
#include "LapPasses.h"
#include "SqlInsert.h"
#include "SqlStatement.h"
#include "TDatabase.h"
#include "TimeTexts.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kLaneColumns = 8; // Races.Name1 to Name8

// Both a tournament and a race table must be chosen; 0 in either means nothing is written.
bool isActive(const RunRecord& run) {
    return run.tourID != 0 && run.tabID != 0;
}

// The race table's highest RaceID + 1, 1 for its first run. Must run in the
// transaction that inserts the Races row, so that no other writer takes the
// number in between (the caller locks the table against other stations).
int32_t nextRaceID(const TDatabase& db, const RunRecord& run) {
    SqlStatement s(db);
    s.line("select top 1 raceid from races");
    s.line("where tourid=", run.tourID);
    s.line("and tabid=", run.tabID);
    s.line("order by raceid desc");
    QSqlQuery q = s.exec();
    // No row yet for this tourID and tabID gives 1; a highest RaceID of 7 gives 8.
    return q.next() ? FieldInt(q, "raceid") + 1 : 1;
}

void insertRace(const TDatabase& db, const RunRecord& run, int32_t raceID,
                const QString& dateTimeText) {
    SqlInsert races(db, "Races");
    races.set("TourID", run.tourID)
        .set("TabID", run.tabID)
        .set("RaceID", raceID)
        .set("Datum", DateTimeValue(dateTimeText))
        .set("RaceTime", run.raceTime);
    // All eight NameN columns are always written. Inactive lanes and lanes past run.lanes get an
    // empty string, not NULL.
    for (int lane = 0; lane < kLaneColumns; ++lane) {
        const bool raced = lane < int(run.lanes.size()) && run.lanes[lane].aktiv;
        races.set(QStringLiteral("Name%1").arg(lane + 1),
                  raced ? run.lanes[lane].driverName : QString(""));
    }
    races.exec();
}

// The heat's rows, in one transaction; returns the run's RaceID.
int32_t writeHeat(TDatabase& db, const RunRecord& run, int32_t raceID,
                  const QString& dateTimeText) {
    DbTransaction transaction(db);
    // Only a new run locks the table and takes a number; a later heat adds its Tracks rows under
    // the RaceID it was given.
    if (raceID == 0) {
        transaction.lockTable(QStringLiteral("races"));
        raceID = nextRaceID(db, run);
        // A run deleted before may have left its pass log or corrections
        // under the number this run takes now.
        LapPasses::RemoveRun(db, run.tourID, run.tabID, raceID);
        LapCorrections::RemoveRun(db, run.tourID, run.tabID, raceID);
        insertRace(db, run, raceID, dateTimeText);
    }
    // Track is the index plus 1, so the lane at index 2 is stored as Track 3 even when earlier
    // lanes are inactive.
    for (size_t i = 0; i < run.lanes.size(); ++i) {
        const RecordedLane& lane = run.lanes[i];
        if (!lane.aktiv)
            continue;
        SqlInsert(db, "Tracks")
            .set("TourID", run.tourID)
            .set("TabID", run.tabID)
            .set("RaceID", raceID)
            .set("Track", int(i) + 1)
            .set("ShortName", lane.driverName)
            .set("Name", lane.fullName)
            .set("Car", lane.car)
            .set("Laps", lane.laps)
            .set("BestTime", BestTimeText(lane.ticksBest))
            .set("BestSpeed", BestLapSpeed(run.trackLength, lane.ticksBest))
            .set("AVSpeed",
                 AverageSpeed(run.trackLength, lane.laps, lane.ticksBest, lane.ticksLapStart))
            .exec();
    }
    if (!run.passes.empty()) {
        // Copied so the run keys can be set without changing the caller's RunRecord; StoreHeat
        // then replaces whatever this heat had logged.
        std::vector<LapPasses::Row> passes = run.passes;
        for (LapPasses::Row& r : passes) {
            r.tourID = run.tourID;
            r.tabID = run.tabID;
            r.raceID = raceID;
        }
        LapPasses::StoreHeat(db, passes);
    }
    transaction.commit();
    return raceID;
}

// Adds one run to a driver's totals row, if the driver has one. The sum is
// rounded by the engine so that SQLite's doubles keep four exact decimals,
// and computed in the statement so that no other writer's change is lost.
void addToTotals(const TDatabase& db, bool raceTable, const RunRecord& run,
                 const RecordedLane& lane, double laps) {
    SqlStatement u(db);
    // coalesce counts a NULL as 0, so a first run gives starts 1 and laps equal to this run's
    // value. A driver without a matching row is left unchanged. Drivers rows are also matched by
    // tabid, TDrivers rows only by tourid and short name.
    u.line(raceTable ? "update drivers" : "update tdrivers", " set starts=coalesce(starts,0)+1,");
    u.line("laps=round(coalesce(laps,0)+", SqlParam(laps), ",4),");
    u.line("inaktiv=", SqlParam(false));
    u.line("where tourid=", run.tourID);
    if (raceTable)
        u.line("and tabid=", run.tabID);
    u.line("and shortname=", SqlParam(lane.driverName));
    u.exec();
}

void writeResult(TDatabase& db, const RunRecord& run, int32_t raceID) {
    DbTransaction transaction(db);
    for (const RecordedLane& lane : run.lanes) {
        if (!lane.aktiv)
            continue;
        SqlInsert(db, "Finish")
            .set("TourID", run.tourID)
            .set("TabID", run.tabID)
            .set("RaceID", raceID)
            .set("ShortName", lane.driverName)
            .set("Name", lane.fullName)
            .set("Car", lane.car)
            .set("Laps", LapsValue(lane.lapsTotal, lane.segments))
            .set("Points", 0)
            .set("Inaktiv", false)
            .set("Place", lane.place)
            .exec();
    }
    // All Drivers updates run first, then all TDrivers updates, each adding the lane's LapsValue.
    for (const bool raceTable : {true, false}) {
        for (const RecordedLane& lane : run.lanes) {
            if (lane.aktiv)
                addToTotals(db, raceTable, run, lane, LapsValue(lane.lapsTotal, lane.segments));
        }
    }
    transaction.commit();
}
} // namespace

double LapsValue(int32_t lapsTotal, int32_t segments) {
    return QString::asprintf("%i.%02i", lapsTotal, std::clamp(segments, 0, 99)).toDouble();
}

double BestLapSpeed(double trackLength, int32_t ticksBest) {
    if (ticksBest < 1000)
        return 0.0;
    // Metres per second times 3600, then kilometres: a 20 m lap in 4000 ticks gives
    // 20*3600/4*0.001 = 18 km/h.
    return trackLength * 3600.0 / (ticksBest * 0.001) * 0.001;
}

double AverageSpeed(double trackLength, int32_t laps, int32_t ticksBest, int32_t ticksLapStart) {
    if (ticksBest < 1000 || ticksLapStart <= 0)
        return 0.0;
    // 10 laps of 20.55 m truncate to 205 m; over 60000 ticks that gives 205*3600/60*0.001 = 12.3
    // km/h.
    const double metres = std::trunc(laps * trackLength);
    return metres * 3600.0 / (ticksLapStart * 0.001) * 0.001;
}

int32_t RecordHeat(TDatabase& db, const RunRecord& run, int32_t raceID,
                   const QString& dateTimeText) {
    if (!isActive(run))
        return 0;
    // Stays at the raceID passed in when writeHeat throws, because the assignment in the lambda
    // never happens.
    int32_t result = raceID;
    db.ErrorScope([&] { result = writeHeat(db, run, raceID, dateTimeText); });
    return result;
}

void RecordRunResult(TDatabase& db, const RunRecord& run, int32_t raceID) {
    if (!isActive(run) || raceID == 0)
        return;
    db.ErrorScope([&] { writeResult(db, run, raceID); });
}

int32_t RecordRunEnd(TDatabase& db, const RunRecord& run, int32_t raceID,
                     const QString& dateTimeText) {
    int32_t result = 0;
    db.ErrorScope([&] { result = WriteRunEnd(db, run, raceID, dateTimeText); });
    return result;
}

int32_t WriteHeat(TDatabase& db, const RunRecord& run, int32_t raceID,
                  const QString& dateTimeText) {
    return isActive(run) ? writeHeat(db, run, raceID, dateTimeText) : 0;
}

int32_t WriteRunEnd(TDatabase& db, const RunRecord& run, int32_t raceID,
                    const QString& dateTimeText) {
    if (!isActive(run))
        return 0;
    // The outer transaction holds both writers' own transactions, so the last heat and the result
    // commit together.
    DbTransaction transaction(db);
    const int32_t id = writeHeat(db, run, raceID, dateTimeText);
    writeResult(db, run, id);
    transaction.commit();
    return id;
}

void DiscardRun(TDatabase& db, const RunRecord& run, int32_t raceID) {
    // Only tabID and raceID are checked here, not tourID.
    if (run.tabID == 0 || raceID == 0)
        return;
    db.ErrorScope([&] {
        DbTransaction transaction(db);
        // Only Races and Tracks rows go; Finish rows and the totals in Drivers and TDrivers are
        // left as they are.
        for (const char* table : {"races", "tracks"}) {
            SqlStatement d(db);
            d.line("delete from ", QString::fromLatin1(table), " where tourid=", run.tourID,
                   " and tabid=", run.tabID, " and raceid=", raceID);
            d.exec();
        }
        // The RaceID is given again to the next run: no log or correction of
        // this one may stay with it.
        LapPasses::RemoveRun(db, run.tourID, run.tabID, raceID);
        LapCorrections::RemoveRun(db, run.tourID, run.tabID, raceID);
        transaction.commit();
    });
}
