#pragma once

#include "RecordedLane.h"

#include <QString>
#include <cstdint>
#include <vector>

// Everything the recording of a run needs from the main window: the active
// tournament and race table, the table's heat duration, the track length and
// the lanes in use (lane 1 first; their number is the number of lanes in
// use). A plain value filled on the GUI thread for each call.
struct RunRecord {
    int32_t tourID = 0;       // ActiveTourID
    int32_t tabID = 0;        // ActiveTabID
    QString raceTime;         // ActiveRaceTime, "hh:mm:ss"
    double trackLength = 0.0; // metres per lap
    std::vector<RecordedLane> lanes;
};
