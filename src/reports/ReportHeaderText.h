#pragma once

#include <QString>

// One header text of a report's title band: left-aligned texts stack under
// the title, right-aligned ones under the logo.
struct ReportHeaderText {
    QString Text;
    double PointSize = 16;
    bool Bold = true;
    bool RightAligned = false;
};
