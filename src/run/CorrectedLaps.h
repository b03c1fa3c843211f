#pragma once

#include "LapCorrections.h"
#include "LapPasses.h"

#include <cstdint>
#include <vector>

// A lane's laps of one heat as the race director's corrections make them:
// derived from the heat's pass log of that lane (what the counter made of
// each contact) and the corrections in force, in the order they were made.
// Plain values, no database and no widgets; the recomputation of the stored
// result and the correction dialog both read them.
//
// A lap runs from the pass that ended the one before (the heat's start for
// the first lap, as the counter times it) to the pass that ends it. A split
// lap becomes two laps that both count, their times estimated: neither half
// can be the best lap of the heat or a record, since the missed pass's moment
// is a guess. A removed pass merges the lap it ended with the next one (or
// hands the last lap back to the unfinished one); the merged lap's time is
// measured by two real passes and counts as timed when both halves were. A
// lap thrown out stays on the clock (the next lap starts where it ended) but
// counts for neither the laps nor the best lap.
struct CorrectedLap {
    int32_t startTicks = 0; // ms of the heat clock
    int32_t endTicks = 0;
    int32_t endSeq = 0; // the pass ending it; 0 for the missed pass of a split
    bool timed = false; // its time was measured (not after a pause, heat change or roll-out)
    bool estimated = false; // a half of a split lap
    bool thrownOut = false;
    bool corrected = false; // a correction made or marked it
    int32_t time() const { return endTicks - startTicks; }
    bool counts() const { return !thrownOut; }
    // May be the heat's best lap (and a record).
    bool mayBeBest() const { return !thrownOut && timed && !estimated; }
};

struct LaneLaps {
    std::vector<CorrectedLap> laps;
    int32_t count = 0;     // laps that count
    int32_t bestMs = 0;    // best lap of those that may be best, 0 when none
    int32_t lastEndMs = 0; // end of the last lap on the clock, 0 when none
    // CorrIDs of the corrections that found nothing to act on (the pass is
    // not a lap's end, the split moment is outside the lap).
    std::vector<int32_t> notApplied;

    // Whether a lap of exactly this time may be a best lap here.
    bool HasBestCandidate(int32_t lapTime) const;
};

namespace CorrectedLaps {

// lanePasses: the contacts of one lane in one heat, in Seq order (the rows of
// other lanes are skipped). corrections: those of that lane and heat, in
// force, in CorrID order (others are skipped).
LaneLaps Derive(const std::vector<LapPasses::Row>& lanePasses,
                const std::vector<LapCorrections::Row>& corrections);

// The heat's log as the corrections make it, for the doubtful-lap analysis:
// each lane's laps as passes (a measured lap Timed with its time, any other
// Untimed; a split's missed pass gets Seq 0), the contacts that end no lap
// (armed, refused, during the start lights) as they were. In tick order.
std::vector<LapPasses::Row> CorrectedLog(const std::vector<LapPasses::Row>& heatPasses,
                                         const std::vector<LapCorrections::Row>& corrections);

// Whether a correction applies to this lane and heat of the pass log.
bool Concerns(const LapCorrections::Row& correction, int32_t heat, int32_t track);

} // namespace CorrectedLaps
