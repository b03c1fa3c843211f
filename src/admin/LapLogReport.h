#pragma once

#include "Report.h"

#include <QStringList>

// The printed lap log: the lines the lap-time window shows, one per row in
// a fixed-pitch font so that their blank-padded columns stay in line, under
// the title "Rundenzeiten" and the lane choice. Stateless.
class LapLogReport {
public:
    // `lane` 0 for all lanes, 1 to 8 for one lane.
    static Report Build(const QStringList& lines, int lane);
};
