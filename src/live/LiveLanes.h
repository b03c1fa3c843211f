#pragma once

#include "LiveRace.h"

#include <array>
#include <vector>

class TRaceDriverA;

// The live model's lanes read from the lane counters: laps and times as the
// counters hold them (run totals, so that a lane change keeps them with the
// driver), positions and gaps as the position list orders the lanes (more
// laps first, then the shorter total time, then the lower lane), and the
// new-best flag, which holds from the lap that set a lane's best until its
// next lap. `before` is what the model showed last. GUI thread.
namespace LiveLanes {

std::vector<LiveRace::Lane> Read(const std::array<TRaceDriverA*, 8>& lanes, int lanesInUse,
                                 const std::vector<LiveRace::Lane>& before);

} // namespace LiveLanes
