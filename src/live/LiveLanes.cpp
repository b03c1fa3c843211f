/*
 * Builds the live model's lane list from the first lanesInUse lane counters and then ranks the
 * active lanes in place. Each entry copies its counter's laps and times. The new-best flag is
 * decided against the previous list's entry at the same index, but only when that entry shows the
 * same driver. Inactive lanes are not ranked and keep the position and gap values a Lane starts
 * with.
 */
#include "LiveLanes.h"

#include "TRaceDriverA.h"

#include <algorithm>

namespace LiveLanes {

std::vector<LiveRace::Lane> Read(const std::array<TRaceDriverA*, 8>& lanes, int lanesInUse,
                                 const std::vector<LiveRace::Lane>& before) {
    // Every pointer below n is dereferenced, so each lane in use must have a counter.
    const int n = std::clamp(lanesInUse, 0, 8);
    std::vector<LiveRace::Lane> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const TRaceDriverA& t = *lanes[size_t(i)];
        LiveRace::Lane l;
        l.lane = i + 1;
        l.active = t.Aktiv();
        l.colour = t.ColorTrack().name();
        l.driver = t.DriverName();
        l.name = t.FullName();
        l.laps = t.LapsTotal();
        l.last = t.TicksLap();
        l.best = t.TicksBest();
        l.total = t.TicksTotal();
        // The earlier entry is used only if it shows the same driver at the same index. After a
        // driver change the flag starts false.
        const LiveRace::Lane* old =
            size_t(i) < before.size() && before[size_t(i)].driver == l.driver ? &before[size_t(i)]
                                                                              : nullptr;
        // With no new lap, the flag stays only while the best is unchanged. With a new lap, the
        // flag is set when that lap set the best and beat the old one. Example: old best 5200, new
        // lap 5100 gives best 5100 == last, so the flag is true; a following 5300 lap clears it.
        if (old && l.laps == old->laps)
            l.newBest = old->newBest && l.best == old->best;
        else
            l.newBest = old && l.laps > old->laps && l.best > 0 && l.best == l.last &&
                        (old->best == 0 || l.best < old->best);
        out.push_back(l);
    }

    std::vector<LiveRace::Lane*> order;
    for (LiveRace::Lane& l : out)
        if (l.active)
            order.push_back(&l);
    // stable_sort keeps lane order on equal laps and equal totals, so the lower lane ranks first.
    std::stable_sort(order.begin(), order.end(),
                     [](const LiveRace::Lane* a, const LiveRace::Lane* b) {
                         if (a->laps != b->laps)
                             return a->laps > b->laps;
                         return a->total < b->total;
                     });
    for (size_t k = 0; k < order.size(); ++k) {
        LiveRace::Lane& l = *order[k];
        const LiveRace::Lane& leader = *order.front();
        l.position = int(k) + 1;
        l.gapLaps = leader.laps - l.laps;
        // Leader total 60000 against 61500 on the same laps gives gapMs 1500. A lane one lap down
        // gets gapLaps 1 and gapMs 0.
        l.gapMs = l.gapLaps == 0 ? l.total - leader.total : 0;
    }
    return out;
}

} // namespace LiveLanes
