/*
 * Turns one lane's pass log of a heat into laps, then replays the corrections in force on that lap
 * list one by one. Each correction finds its lap again by the pass that ends it, so a correction
 * whose pass no longer ends a lap, for instance one an earlier Remove took away, is only listed as
 * not applied. Derive tallies the count, best lap and last end from the final list. CorrectedLog
 * runs Derive for every lane of a heat and writes each resulting lap back as a pass row, next to
 * the contacts that end no lap.
 */
#include "CorrectedLaps.h"

#include <algorithm>
#include <map>

// Compares exact milliseconds against each lap's time; only laps that may be best are considered,
// so a split half or a thrown-out lap of that time gives false.
bool LaneLaps::HasBestCandidate(int32_t lapTime) const {
    return std::any_of(laps.begin(), laps.end(), [lapTime](const CorrectedLap& lap) {
        return lap.mayBeBest() && lap.time() == lapTime;
    });
}

namespace CorrectedLaps {
namespace {
using LapCorrections::Verb;

// The index of the lap the pass ends, -1 when it ends none.
int lapEndedBy(const std::vector<CorrectedLap>& laps, int32_t seq) {
    // A seq of 0 or less matches no lap, so the missed pass of a split, which carries endSeq 0,
    // can never be named by a later correction.
    if (seq <= 0)
        return -1;
    for (size_t i = 0; i < laps.size(); ++i)
        if (laps[i].endSeq == seq)
            return int(i);
    return -1;
}

// Returns false when the correction changed nothing; Derive then lists its corrID. Each call
// searches the list anew, so the inserts and erases of earlier corrections cannot leave a stale
// index behind.
bool apply(std::vector<CorrectedLap>& laps, const LapCorrections::Row& c) {
    const int i = lapEndedBy(laps, c.passSeq);
    if (i < 0)
        return false;
    CorrectedLap& lap = laps[size_t(i)];
    switch (c.verb) {
    case Verb::Split: {
        // Without a split moment the lap is halved by integer division: a lap from 10000 to 14001
        // splits at 12000. A moment on or outside either end would leave an empty or negative
        // half, so it is refused.
        const int32_t at =
            c.splitAt > 0 ? c.splitAt : lap.startTicks + (lap.endTicks - lap.startTicks) / 2;
        if (at <= lap.startTicks || at >= lap.endTicks)
            return false;
        // The first half keeps the lap's start and gets no end pass; the original becomes the
        // second half and keeps its end pass, so later corrections that name that seq reach the
        // second half.
        CorrectedLap first = lap;
        first.endTicks = at;
        first.endSeq = 0;
        first.timed = false;
        first.estimated = true;
        first.corrected = true;
        lap.startTicks = at;
        lap.timed = false;
        lap.estimated = true;
        lap.corrected = true;
        laps.insert(laps.begin() + i, first);
        return true;
    }
    case Verb::Remove: {
        if (size_t(i) + 1 == laps.size()) {
            // The last lap was none: the car is still on it.
            laps.pop_back();
            return true;
        }
        // The next lap takes over this lap's start: laps 0–5000 and 5000–9800 become one lap
        // 0–9800.
        CorrectedLap& next = laps[size_t(i) + 1];
        next.startTicks = lap.startTicks;
        next.timed = next.timed && lap.timed;
        next.estimated = next.estimated || lap.estimated;
        next.thrownOut = next.thrownOut || lap.thrownOut;
        next.corrected = true;
        laps.erase(laps.begin() + i);
        return true;
    }
    // Throwing out a lap that is already thrown out counts as not applied.
    case Verb::ThrowOut:
        if (lap.thrownOut)
            return false;
        lap.thrownOut = true;
        lap.corrected = true;
        return true;
    }
    // Reached only for a verb that no case handles.
    return false;
}

} // namespace

bool Concerns(const LapCorrections::Row& correction, int32_t heat, int32_t track) {
    return correction.heat == heat && correction.track == track;
}

LaneLaps Derive(const std::vector<LapPasses::Row>& lanePasses,
                const std::vector<LapCorrections::Row>& corrections) {
    LaneLaps out;
    // Without passes there is no heat or track to read, so every figure stays 0.
    if (lanePasses.empty())
        return out;
    const int32_t heat = lanePasses.front().heat;
    const int32_t track = lanePasses.front().track;
    int32_t start = 0; // the counter times a heat's first lap from the start
    for (const LapPasses::Row& p : lanePasses) {
        // Contacts that do not count make no lap and leave the start where it was.
        if (p.heat != heat || p.track != track || !PassCounts(p.kind))
            continue;
        CorrectedLap lap;
        lap.startTicks = start;
        lap.endTicks = p.ticks;
        lap.endSeq = p.seq;
        lap.timed = p.kind == PassKind::Timed;
        out.laps.push_back(lap);
        start = p.ticks;
    }
    for (const LapCorrections::Row& c : corrections) {
        if (!Concerns(c, heat, track) || c.undone)
            continue;
        if (!apply(out.laps, c))
            out.notApplied.push_back(c.corrID);
    }
    for (const CorrectedLap& lap : out.laps) {
        if (lap.counts())
            ++out.count;
        // bestMs 0 stands for none yet; the strict comparison keeps the earliest of equal best
        // laps.
        if (lap.mayBeBest() && (out.bestMs == 0 || lap.time() < out.bestMs))
            out.bestMs = lap.time();
    }
    out.lastEndMs = out.laps.empty() ? 0 : out.laps.back().endTicks;
    return out;
}

std::vector<LapPasses::Row> CorrectedLog(const std::vector<LapPasses::Row>& heatPasses,
                                         const std::vector<LapCorrections::Row>& corrections) {
    std::vector<LapPasses::Row> out;
    // Passes grouped by lane; the final sort makes the order of the lanes irrelevant.
    std::map<int32_t, std::vector<LapPasses::Row>> lanes;
    for (const LapPasses::Row& p : heatPasses) {
        lanes[p.track].push_back(p);
        if (!PassCounts(p.kind))
            out.push_back(p);
    }
    for (const auto& [track, own] : lanes) {
        // Derive takes the heat and track from the lane's first row and filters the corrections
        // itself.
        for (const CorrectedLap& lap : Derive(own, corrections).laps) {
            // The copy supplies the fields of the lane's own rows; only seq, ticks, kind and lap
            // time are set from the lap.
            LapPasses::Row r = own.front();
            r.seq = lap.endSeq;
            r.ticks = lap.endTicks;
            r.kind = lap.mayBeBest() ? PassKind::Timed : PassKind::Untimed;
            r.lapTime = lap.mayBeBest() ? lap.time() : 0;
            out.push_back(r);
        }
    }
    // A stable sort: rows with equal ticks keep the order in which they were added, with
    // non-counting contacts first, then lanes by track.
    std::stable_sort(out.begin(), out.end(), [](const LapPasses::Row& a, const LapPasses::Row& b) {
        return a.ticks < b.ticks;
    });
    return out;
}

} // namespace CorrectedLaps
