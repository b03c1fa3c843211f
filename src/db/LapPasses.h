#pragma once

#include "PassKind.h"

#include <QString>
#include <cstdint>
#include <vector>

class TDatabase;

// The pass log of the lap audit in the database: table LapPasses, one row for
// every sensor contact the box reported on a lane in use during a heat, with
// what the program made of it. Kept per heat so the race director can check
// and correct a lane's laps after the run; the competition tables are not
// touched by it. Training keeps its log in memory only. Free functions on the
// GUI thread; errors throw DbError.
namespace LapPasses {

struct Row {
    int32_t tourID = 0;
    int32_t tabID = 0;
    int32_t raceID = 0;
    int32_t heat = 0;  // 1 for the first heat of the run
    int32_t seq = 0;   // order of the contact within the heat, from 1
    int32_t track = 0; // lane number 1 to 8
    QString shortName; // the driver on the lane in that heat
    int32_t ticks = 0; // ms of the heat's race clock
    PassKind kind = PassKind::None;
    int32_t lapTime = 0; // ms of the lap it completed when Timed, else 0
};

// Stores the contacts of one heat (all rows of one tourID, tabID, raceID and
// heat), replacing what that heat had. Runs in a transaction of its own, or
// as a savepoint inside the caller's, so the heat's Tracks rows and its log
// are written together.
void StoreHeat(TDatabase& db, const std::vector<Row>& rows);
// The contacts of one run, in heat and seq order.
std::vector<Row> Run(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID);
// The contacts of one lane's heat (track 1 to 8), in seq order.
std::vector<Row> Heat(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                      int32_t heat);
// Removes the log of a run (the run was discarded or deleted).
void RemoveRun(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID);

} // namespace LapPasses
