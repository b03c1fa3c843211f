#pragma once

#include "HeatRecording.h"
#include "RaceTables.h"
#include "TDatabase.h"
#include "Tournaments.h"

#include <stdexcept>

// The rows whose numbers (the highest plus one) two stations must never
// share: what the two-station tests make, each station many times over.
namespace NumberedRows {

enum Kind { Run = 0, RaceTable = 1, Tournament = 2 };

// A run of two lanes, Al and Bea, 20 laps each.
inline RunRecord twoLaneRun() {
    RunRecord run{1, 1, "00:03:00", 12.5, {}, {}};
    for (const char* name : {"Al", "Bea"}) {
        RecordedLane lane;
        lane.aktiv = true;
        lane.driverName = name;
        lane.laps = lane.lapsTotal = 20;
        run.lanes.push_back(lane);
    }
    return run;
}

// Makes one row of `kind` (a recorded heat, a race table, a tournament);
// throws when the program made none.
inline void make(TDatabase& db, int kind) {
    switch (kind) {
    case Run:
        if (RecordHeat(db, twoLaneRun(), 0, "14.03.2004 14:05") == 0)
            throw std::runtime_error("RecordHeat stored no run");
        break;
    case RaceTable:
        if (RaceTables::Create(db, 1, "Lauf", "14.03.2004", "00:03:00") == 0)
            throw std::runtime_error("RaceTables::Create made no table");
        break;
    default:
        Tournaments::Create(db, "Turnier", QString(), false);
    }
}

} // namespace NumberedRows
