/*
 * Recomputes a stored run after its lap corrections change, inside one database transaction. For
 * every heat and lane it derives the laps from the logged passes under the old and the new set of
 * corrections in force, and only lanes whose derivation differs lead to writes. Those rewrite the
 * lane's Tracks row; net lap changes per driver then update the Finish row, the driver's table
 * entry and the run's places, and records whose lap stops or starts counting as a best lap have
 * their struck flag set or cleared. Apply stores a new correction and SetUndone toggles one, each
 * running the same recomputation before committing.
 */
#include "RunCorrections.h"

#include "DbTransaction.h"
#include "FieldReaders.h"
#include "HeatRecording.h"
#include "LapsNumbers.h"
#include "Places.h"
#include "SqlStatement.h"
#include "TDatabase.h"
#include "TimeTexts.h"
#include "TrackRecords.h"

#include <QMap>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <set>

namespace RunCorrections {
namespace {

// Ordered by heat, then track, so the maps below walk the lanes heat by heat.
struct LaneHeat {
    int32_t heat = 0;
    int32_t track = 0;
    bool operator<(const LaneHeat& o) const {
        return std::tie(heat, track) < std::tie(o.heat, o.track);
    }
};

struct LaneDiff {
    QString shortName;
    LaneLaps before;
    LaneLaps after;
};

// Narrows a statement to one run of one table of one tournament; every select and update here goes
// through it.
void whereRun(SqlStatement& s, int32_t tourID, int32_t tabID, int32_t raceID) {
    s.line("where tourid=", tourID);
    s.line("and tabid=", tabID);
    s.line("and raceid=", raceID);
}

// The Tracks row of a driver's heat: a driver drives each lane once in a
// run, so lane and short name name the heat's row. Its Laps are the driver's
// laps of the run up to the end of that heat (the lane panel's figure, which
// the heats carry over), so a change in one heat moves the rows of the
// heats after it too: `lapChange` is the change up to this heat. `lane`:
// the laps of this heat before and after.
void updateTracksRow(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                     int32_t track, const QString& shortName, int32_t lapChange,
                     const LaneDiff& lane, double trackLength) {
    SqlStatement s(db);
    s.line("select laps from tracks");
    whereRun(s, tourID, tabID, raceID);
    s.line("and track=", track);
    s.line("and shortname=", SqlParam(shortName));
    QSqlQuery q = s.exec();
    // A lane with no Tracks row for this run is left alone.
    if (!q.next())
        return;
    // The stored laps are moved by the change rather than replaced, so Laps keeps whatever the row
    // already counted beyond this derivation.
    const int32_t laps = FieldInt(q, "laps") + lapChange;
    // The select's result is released before the update runs on the same database.
    q.finish();
    const LaneLaps& before = lane.before;
    const LaneLaps& after = lane.after;
    SqlStatement u(db);
    u.line("update tracks set laps=", laps);
    // Best time and best speed are written only when the best lap changed, so an unchanged best
    // keeps its stored text.
    if (before.bestMs != after.bestMs) {
        u.line(",besttime=", SqlParam(BestTimeText(after.bestMs)));
        u.line(",bestspeed=", SqlParam(BestLapSpeed(trackLength, after.bestMs)));
    }
    // Average speed depends on laps, best lap and the end of the last lap, so it is rewritten when
    // any of the three moved.
    if (lapChange != 0 || before.bestMs != after.bestMs || before.lastEndMs != after.lastEndMs)
        u.line(",avspeed=",
               SqlParam(AverageSpeed(trackLength, laps, after.bestMs, after.lastEndMs)));
    whereRun(u, tourID, tabID, raceID);
    u.line("and track=", track);
    u.line("and shortname=", SqlParam(shortName));
    u.exec();
}

void addFinishLaps(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                   const QString& shortName, int32_t change) {
    SqlStatement s(db);
    s.line("select laps from finish");
    whereRun(s, tourID, tabID, raceID);
    s.line("and shortname=", SqlParam(shortName));
    QSqlQuery q = s.exec();
    if (!q.next())
        return;
    // The Finish laps are read as a possibly fractional figure and rounded after the whole-lap
    // change is added; a driver with no Finish row is skipped.
    const double laps = RoundLaps(FieldLaps(q, "laps") + change);
    q.finish();
    SqlStatement u(db);
    u.line("update finish set laps=", SqlLaps(laps));
    whereRun(u, tourID, tabID, raceID);
    u.line("and shortname=", SqlParam(shortName));
    u.exec();
}


// Every lane of every heat with its laps under both sets of corrections,
// and whether they differ.
struct LaneDiffs {
    std::map<LaneHeat, LaneDiff> all;
    std::set<LaneHeat> changed;
};

// Every (heat, track) seen in the passes is compared; lanes with no passes at all are never
// considered.
LaneDiffs laneDiffs(const std::vector<LapPasses::Row>& passes,
                    const std::vector<LapCorrections::Row>& before,
                    const std::vector<LapCorrections::Row>& after) {
    // emplace keeps the first short name logged for a lane, so later passes cannot rename it.
    std::map<LaneHeat, QString> lanes;
    for (const LapPasses::Row& p : passes)
        lanes.emplace(LaneHeat{p.heat, p.track}, p.shortName);
    LaneDiffs out;
    for (const auto& [lane, shortName] : lanes) {
        const std::vector<LapPasses::Row> own = LanePasses(passes, lane.heat, lane.track);
        LaneLaps was = CorrectedLaps::Derive(own, before);
        LaneLaps now = CorrectedLaps::Derive(own, after);
        // Sizes are compared first, so std::equal never reads past the shorter lap list; laps
        // match when their times and their best-lap eligibility match.
        const bool same =
            was.laps.size() == now.laps.size() && was.count == now.count &&
            was.bestMs == now.bestMs && was.lastEndMs == now.lastEndMs &&
            std::equal(was.laps.begin(), was.laps.end(), now.laps.begin(),
                       [](const CorrectedLap& a, const CorrectedLap& b) {
                           return a.mayBeBest() == b.mayBeBest() && a.time() == b.time();
                       });
        if (!same)
            out.changed.insert(lane);
        out.all.emplace(lane, LaneDiff{shortName, std::move(was), std::move(now)});
    }
    return out;
}

} // namespace

// Tracks rows are rewritten per lane; the Finish laps, table entry and places only when
// scope.results is set, and only for drivers whose laps changed in total.
void Recompute(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
               const std::vector<LapPasses::Row>& passes,
               const std::vector<LapCorrections::Row>& before,
               const std::vector<LapCorrections::Row>& after, double trackLength,
               const Scope& scope) {
    const LaneDiffs diffs = laneDiffs(passes, before, after);
    // When no lane derives differently, nothing is written at all.
    if (diffs.changed.empty())
        return;
    // A heat's row holds the laps of that heat alone (the start lights set
    // every lane's count back to 0), so a correction moves its own heat's
    // row; the run's total of the driver takes the sum of them.
    QMap<QString, int32_t> lapChange;
    const std::vector<int32_t>& heats = scope.tracksOfHeats;
    for (const auto& [lane, diff] : diffs.all) {
        const int32_t change = diff.after.count - diff.before.count;
        // Each driver's change is summed over every heat, including heats that fall outside
        // scope.tracksOfHeats.
        lapChange[diff.shortName] += change;
        // An empty heat list means the Tracks rows of every heat follow; otherwise only the listed
        // heats are rewritten.
        const bool follow =
            heats.empty() || std::find(heats.begin(), heats.end(), lane.heat) != heats.end();
        if (follow && (change != 0 || diffs.changed.count(lane)))
            updateTracksRow(db, tourID, tabID, raceID, lane.track, diff.shortName, change, diff,
                            trackLength);
    }
    if (!scope.results)
        return;
    bool placesMove = false;
    for (auto it = lapChange.cbegin(); it != lapChange.cend(); ++it) {
        // A driver whose changes cancel out, e.g. +1 lap in heat 2 and -1 in heat 3, keeps his
        // Finish row and place.
        if (it.value() == 0)
            continue;
        placesMove = true;
        addFinishLaps(db, tourID, tabID, raceID, it.key(), it.value());
        RecalcTableDriverInScope(db, tourID, tabID, it.key());
    }
    // Places are ranked again only once, after every driver's laps have been moved.
    if (placesMove)
        RankRunInScope(db, tourID, tabID, raceID);
}

// Each record of the run is matched to its heat and lane; a lane outside the derived lanes is left
// as it is.
void StrikeRecords(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                   const std::vector<LapPasses::Row>& passes,
                   const std::vector<LapCorrections::Row>& before,
                   const std::vector<LapCorrections::Row>& after) {
    const LaneDiffs diffs = laneDiffs(passes, before, after);
    if (diffs.changed.empty())
        return;
    for (const TrackRecords::Row& record : TrackRecords::OfRun(db, tourID, tabID, raceID)) {
        const auto it = diffs.all.find(LaneHeat{record.heat, record.track});
        if (it == diffs.all.end())
            continue;
        const bool was = it->second.before.HasBestCandidate(record.lapTime);
        const bool now = it->second.after.HasBestCandidate(record.lapTime);
        // Only a change flips the flag: a lap that stops being a best candidate strikes its
        // record, one that becomes a candidate again clears it.
        if (was != now)
            TrackRecords::SetStruck(db, record.recordID, !now);
    }
}

namespace {
// The whole recomputation of a stored run.
void recomputeStored(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                     const std::vector<LapCorrections::Row>& before,
                     const std::vector<LapCorrections::Row>& after, double trackLength) {
    // The passes are loaded once and shared by both steps, with a default Scope; its empty heat
    // list makes every heat's Tracks row follow.
    const std::vector<LapPasses::Row> passes = LapPasses::Run(db, tourID, tabID, raceID);
    Recompute(db, tourID, tabID, raceID, passes, before, after, trackLength, Scope{});
    StrikeRecords(db, tourID, tabID, raceID, passes, before, after);
}
} // namespace

// Keeps the passes of one heat and track in their logged order.
std::vector<LapPasses::Row> LanePasses(const std::vector<LapPasses::Row>& runPasses,
                                       int32_t heat, int32_t track) {
    std::vector<LapPasses::Row> out;
    std::copy_if(runPasses.begin(), runPasses.end(), std::back_inserter(out),
                 [&](const LapPasses::Row& p) { return p.heat == heat && p.track == track; });
    return out;
}

// Returns the new correction's id; the corrections in force are read before it is stored, so the
// old derivation excludes it.
int32_t Apply(TDatabase& db, LapCorrections::Row correction, double trackLength) {
    DbTransaction transaction(db);
    const std::vector<LapCorrections::Row> before = LapCorrections::InForce(
        LapCorrections::Run(db, correction.tourID, correction.tabID, correction.raceID));
    // A correction is always stored in force; a missing date is set to the current time.
    correction.undone = false;
    if (!correction.datum.isValid())
        correction.datum = QDateTime::currentDateTime();
    correction.corrID = LapCorrections::Store(db, correction);
    // The new set is the old one plus this correction, appended after Store has given it its id.
    std::vector<LapCorrections::Row> after = before;
    after.push_back(correction);
    recomputeStored(db, correction.tourID, correction.tabID, correction.raceID, before, after,
                    trackLength);
    transaction.commit();
    return correction.corrID;
}

// Reads all of the run's corrections before the flag is written, so before shows the old state and
// after is built by flipping the copy.
void SetUndone(TDatabase& db, int32_t corrID, bool undone, double trackLength) {
    DbTransaction transaction(db);
    const LapCorrections::Row row = LapCorrections::Find(db, corrID);
    // An unknown id (0) or a flag already in the wanted state returns before anything is written
    // or committed.
    if (row.corrID == 0 || row.undone == undone)
        return;
    const std::vector<LapCorrections::Row> all =
        LapCorrections::Run(db, row.tourID, row.tabID, row.raceID);
    const std::vector<LapCorrections::Row> before = LapCorrections::InForce(all);
    LapCorrections::SetUndone(db, corrID, undone);
    std::vector<LapCorrections::Row> changedAll = all;
    for (LapCorrections::Row& r : changedAll)
        if (r.corrID == corrID)
            r.undone = undone;
    recomputeStored(db, row.tourID, row.tabID, row.raceID, before,
                    LapCorrections::InForce(changedAll), trackLength);
    transaction.commit();
}

} // namespace RunCorrections
