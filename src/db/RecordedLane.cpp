/*
 * Copies a lane panel's state at the end of a heat into a plain RecordedLane, together with the
 * typed segments.
 */
#include "RecordedLane.h"

#include "TRaceDriverA.h"

RecordedLane RecordedLane::FromPanel(const TRaceDriverA& panel, int32_t segments) {
    RecordedLane lane;
    lane.aktiv = panel.Aktiv();
    lane.driverName = panel.DriverName();
    lane.fullName = panel.FullName();
    lane.car = panel.Car();
    lane.laps = panel.Laps();
    lane.lapsTotal = panel.LapsTotal();
    lane.place = panel.Place();
    lane.ticksBest = panel.TicksBest();
    lane.ticksLapStart = panel.TicksLapStart;
    lane.segments = segments;
    return lane;
}
