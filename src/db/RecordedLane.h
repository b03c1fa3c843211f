#pragma once

#include <QString>
#include <cstdint>

class TRaceDriverA;

// What the recording of a heat and of a run reads from one lane: the lane
// panel's state at the end of the heat plus the segments of the unfinished
// lap typed for that lane. A plain value, filled by the heat run on the GUI
// thread and handed to the recording functions (HeatRecording.h).
struct RecordedLane {
    bool aktiv = false; // a driver races on this lane
    QString driverName; // short name
    QString fullName;
    QString car;
    int32_t laps = 0;          // whole laps of the heat
    int32_t lapsTotal = 0;     // whole laps of the run of the driver now on the lane
    int32_t place = 0;         // the driver's place in the run
    int32_t ticksBest = 0;     // best lap of the heat in ms, 0 when none
    int32_t ticksLapStart = 0; // when the lane's last counted lap ended, ms into the heat
    int32_t segments = 0;      // segments of the unfinished lap, 0 to 99

    static RecordedLane FromPanel(const TRaceDriverA& panel, int32_t segments = 0);
};
