#pragma once

#include <QStringList>

// Which lane a line of the lap log belongs to. A log line begins with
// "Track", a blank and the lane number; the number is read right after the
// first five characters, leading blanks skipped.
namespace LapLogFilter {

// The lane number of `line`, or 0 when the line names no lane (too short,
// or no digits at that place). Numbers too large for any lane give 0 too.
int LaneOfLine(const QString& line);

// The lines of `lane` (1 to 8) in their logged order; lane 0 gives all lines.
// With `doubtfulOnly` only the lines the lap audit marked.
QStringList LinesOfLane(const QStringList& lines, int lane, bool doubtfulOnly = false);

// The lap audit marked the line: "  ? " and the reasons after the lap.
bool IsDoubtful(const QString& line);

} // namespace LapLogFilter
