#pragma once

#include "LapPasses.h"
#include "RecordedLane.h"

#include <QString>
#include <cstdint>
#include <vector>

// Everything the recording of a run needs from the main window: the active
// tournament and race table, the table's heat duration, the track length and
// the lanes in use (lane 1 first; their number is the number of lanes in
// use), and the heat's pass log. A plain value filled on the GUI thread for each call.
struct RunRecord {
    int32_t tourID = 0;       // ActiveTourID
    int32_t tabID = 0;        // ActiveTabID
    QString raceTime;         // ActiveRaceTime, "hh:mm:ss"
    double trackLength = 0.0; // metres per lap
    std::vector<RecordedLane> lanes;
    // The pass log of the heat being stored (its heat and seq set; the run's
    // numbers are filled in when it is written), stored with the heat's
    // Tracks rows in the same transaction.
    std::vector<LapPasses::Row> passes;
};
