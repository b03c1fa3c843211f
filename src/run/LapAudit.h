#pragma once

#include "AuditSettings.h"
#include "LapPasses.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

// A lap the lap audit doubts, named by the contact in the pass log that
// ends it (for a double trigger: the refused contact itself).
struct DoubtfulLap {
    int32_t passSeq = 0;
    enum class Why { Short, Long, DoubleTrigger, SilentLane } why = Why::Short;
};

// The lap audit: which laps of a heat a race director should look at,
// decided from the heat's pass log alone. Widget-free and stateless, so that
// it judges a corrected log as well as the one the box gave.
namespace LapAudit {

// The doubtful laps of one heat (rows of one heat, any lanes, any order),
// ordered by passSeq:
// - Short/Long: a timed lap under shortPercent or over longPercent of the
//   median of the lane's timed laps in the heat;
// - DoubleTrigger: a refused contact within `minimumLapMs` after the lane's
//   last counted one (a car bouncing on the sensor, a second trigger);
// - SilentLane: the lane had no pass for silentMedians of its median laps
//   while another lane still counted laps in that time (one at least a
//   median lap away from either end of the silence); named at the lane's
//   next pass, or at its last one when none came before the heat's end.
// A lane without a timed lap has no median and is judged only for double
// triggers.
std::vector<DoubtfulLap> Doubtful(const std::vector<LapPasses::Row>& heatPasses,
                                  int32_t minimumLapMs, const AuditThresholds& thresholds);

// The reason as the lap-time window shows it: "zu kurz", "zu lang",
// "Doppelauslösung", "Bahn still" (German in both languages, as that window).
QString ReasonText(DoubtfulLap::Why why);

// The marks of the lap lines: for the counted contact that ends a lap line
// (its seq), the reasons it is doubted, joined by ", ". A double trigger
// marks the lap that its lane counted just before the refused contact.
QHash<int32_t, QString> LapMarks(const std::vector<LapPasses::Row>& heatPasses,
                                 const std::vector<DoubtfulLap>& doubtful);

// A lap line with its mark: "<line>  ? zu kurz"; the line alone without one.
QString MarkedLine(const QString& line, const QString& reasons);

} // namespace LapAudit
