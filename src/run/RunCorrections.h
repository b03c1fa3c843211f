#pragma once

#include "CorrectedLaps.h"
#include "LapCorrections.h"
#include "LapPasses.h"

#include <QString>
#include <cstdint>
#include <vector>

class TDatabase;

// A correction of a stored run's laps and what follows from it, written in
// one transaction: the correction's row (or its undo mark), the Tracks rows of
// the heats it touches (laps, best lap and the speeds, as the recording of a
// heat computes them), the drivers' Finish rows of the run (laps, the
// segments of the unfinished lap kept) and the run's places, the drivers'
// totals in the race table and the tournament, and the strike of a track
// record whose lap no longer counts (given back when the lap counts again).
//
// Everything is worked out as the change between the laps with the
// corrections in force before and after, so an undo gives back exactly what
// was stored before the correction, whatever else the stored rows hold. A
// failure throws DbError and leaves every row as it was. GUI thread.
namespace RunCorrections {

// The pass log of one lane in one heat out of a run's log.
std::vector<LapPasses::Row> LanePasses(const std::vector<LapPasses::Row>& runPasses,
                                       int32_t heat, int32_t track);

// Stores the correction (its CorrID, Datum and Undone are set here) and
// recomputes the run. trackLength: metres per lap, for the speeds. Returns
// the CorrID.
int32_t Apply(TDatabase& db, LapCorrections::Row correction, double trackLength);
// Marks the correction undone (or in force again) and recomputes the run.
void SetUndone(TDatabase& db, int32_t corrID, bool undone, double trackLength);

// What a recomputation writes: the Tracks rows of some heats (empty: all),
// and the run's results (Finish, places, totals) or not.
struct Scope {
    std::vector<int32_t> tracksOfHeats;
    bool results = true;
};

// The recomputation from the corrections in force `before` to those in force
// `after` on the run's pass log `passes`, inside the caller's transaction
// (throws). The record strikes are not part of it (see StrikeRecords).
void Recompute(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
               const std::vector<LapPasses::Row>& passes,
               const std::vector<LapCorrections::Row>& before,
               const std::vector<LapCorrections::Row>& after, double trackLength,
               const Scope& scope);
// Strikes the run's stored records whose lap counts no more from `before`
// to `after`, and gives back those whose lap counts again.
void StrikeRecords(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                   const std::vector<LapPasses::Row>& passes,
                   const std::vector<LapCorrections::Row>& before,
                   const std::vector<LapCorrections::Row>& after);

} // namespace RunCorrections
