#pragma once

#include "Standings.h"

#include <QString>
#include <cstdint>
#include <vector>

// What the run result report needs of the run just driven, copied from the
// main window (or written by a test): the keys of its Tracks rows, the
// ranked result rows and the two header texts.
struct RunResultInput {
    int32_t TourID = 0;
    int32_t TabID = 0;
    int32_t RaceID = 0; // 0 before any run is recorded
    int LanesInUse = 0;
    // In the order of the run's result; only the first LanesInUse count.
    std::vector<HeatResultRow> Rows;
    QString RaceInfo;  // the race information panel's text
    QString StartText; // when the run started
};
