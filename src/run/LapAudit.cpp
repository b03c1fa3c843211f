#include "LapAudit.h"

#include <algorithm>
#include <map>

// A reduced analysis to be replaced by the full one: laps far from the lane's
// median and refused contacts right after a counted one.
namespace LapAudit {
std::vector<DoubtfulLap> Doubtful(const std::vector<LapPasses::Row>& heatPasses,
                                  int32_t minimumLapMs, const AuditThresholds& thresholds) {
    std::vector<DoubtfulLap> out;
    std::map<int32_t, std::vector<const LapPasses::Row*>> lanes;
    for (const LapPasses::Row& p : heatPasses)
        lanes[p.track].push_back(&p);
    for (const auto& [track, passes] : lanes) {
        std::vector<int32_t> times;
        for (const LapPasses::Row* p : passes)
            if (p->kind == PassKind::Timed)
                times.push_back(p->lapTime);
        int32_t median = 0;
        if (!times.empty()) {
            std::vector<int32_t> sorted = times;
            std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
            median = sorted[sorted.size() / 2];
        }
        int32_t lastCounted = -1;
        for (const LapPasses::Row* p : passes) {
            if (p->kind == PassKind::Timed && median > 0) {
                if (int64_t(p->lapTime) * 100 < int64_t(median) * thresholds.shortPercent)
                    out.push_back({p->seq, DoubtfulLap::Why::Short});
                else if (int64_t(p->lapTime) * 100 > int64_t(median) * thresholds.longPercent)
                    out.push_back({p->seq, DoubtfulLap::Why::Long});
            }
            if (p->kind == PassKind::Refused && lastCounted >= 0 &&
                p->ticks - lastCounted < minimumLapMs)
                out.push_back({p->seq, DoubtfulLap::Why::DoubleTrigger});
            if (PassCounts(p->kind))
                lastCounted = p->ticks;
        }
    }
    return out;
}
} // namespace LapAudit
