#pragma once

#include "Standings.h"

#include <array>
#include <cstdint>

class TRaceDriverA;

// Between two heats of a run every driver moves to another lane, so that
// over a run of as many heats as lanes each driver drives every lane once;
// at the end of a run the drivers are ranked. Widget-free helpers of the
// heat run (TRunSequence), GUI thread.
namespace LaneChange {

using Lanes = std::array<TRaceDriverA*, 8>;

// Where the driver on lane q (0 to n-1) goes next, for n lanes in use
// (1 to 8): even lanes move up by two (or one, at the top), lane 1 wraps to
// lane 0, the other odd lanes move down by two. With n = 4 the moves are
// 1→3, 2→1, 3→4, 4→2 in lane numbers.
std::array<int, 8> Targets(int lanesInUse);

// Moves every driver's state (names, start lane, laps, times, activity) to
// its target lane; what belongs to the lane (its name, colours, timeout,
// last pass, the flags of the heat) stays.
void Rotate(const Lanes& lanes, int lanesInUse);

// The result rows of a run's end: one per lane in use, ranked by laps plus
// segments (compared in hundredths of a lap), then by the smaller total
// time; equal rows keep their lane order. Every active lane gets its place
// (1, 2, ...) on its lane object as well; an inactive lane gets none.
// `segments` are the segments of the unfinished lap per lane, `colours` the
// lane colours of the settings record.
void BuildHeatResult(const Lanes& lanes, int lanesInUse, const std::array<int32_t, 8>& segments,
                     const std::array<int32_t, 8>& colours,
                     std::array<HeatResultRow, 8>& rows);

} // namespace LaneChange
