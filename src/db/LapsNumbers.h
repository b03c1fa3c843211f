#pragma once

#include <QString>

// Laps values (whole laps plus hundredths for the segments of the unfinished
// lap) are stored with four decimals. SQLite keeps them as doubles, so a value
// or a sum read back is rounded to four decimals before it is used or shown.
double RoundLaps(double value);
// The four-decimal text written into statements: a point as decimal
// separator whatever the locale ("24.1200", "-0.5000").
QString LapsText(double value);
