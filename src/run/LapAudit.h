#pragma once

#include "LapPasses.h"

#include <cstdint>
#include <vector>

// The doubtful laps of a heat's pass log.
struct DoubtfulLap {
    int32_t passSeq; // the contact that ends the lap (or the refused one)
    enum class Why { Short, Long, DoubleTrigger, SilentLane } why;
};

struct AuditThresholds {
    int shortPercent = 60;
    int longPercent = 250;
    int silentMedians = 3;
};

namespace LapAudit {
std::vector<DoubtfulLap> Doubtful(const std::vector<LapPasses::Row>& heatPasses,
                                  int32_t minimumLapMs, const AuditThresholds& thresholds);
}
