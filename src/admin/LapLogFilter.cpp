/*
 * Reads the lane number that follows the "Track" prefix of a lap log line. It then filters a log
 * by lane, by the audit's "  ? " mark, or by both.
 */
#include "LapLogFilter.h"

namespace LapLogFilter {

namespace {
constexpr int PrefixLength = 5; // "Track"
// Any number above this is no lane; stop reading before it could overflow.
constexpr int NoLaneAbove = 1000;
} // namespace

// Examples: "Track 3 ..." gives 3 after skipping the blank; "Track12" gives 12; a line of just
// "Track" or with letters there gives 0.
int LaneOfLine(const QString& line) {
    int pos = PrefixLength;
    while (pos < line.size() && (line[pos] == QLatin1Char(' ') || line[pos] == QLatin1Char('\t')))
        ++pos;
    int number = 0;
    for (; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        number = number * 10 + (c.unicode() - '0');
        // Stops as soon as the value passes 1000, so a long digit run can never overflow int.
        if (number > NoLaneAbove)
            return 0;
    }
    return number;
}

QStringList LinesOfLane(const QStringList& lines, int lane, bool doubtfulOnly) {
    // No filter at all returns the list as it is, without copying line by line.
    if (lane == 0 && !doubtfulOnly)
        return lines;
    QStringList chosen;
    for (const QString& line : lines)
        if ((lane == 0 || LaneOfLine(line) == lane) && (!doubtfulOnly || IsDoubtful(line)))
            chosen << line;
    return chosen;
}

bool IsDoubtful(const QString& line) {
    // The search starts after the prefix.
    return line.indexOf(QLatin1String("  ? "), PrefixLength) >= 0;
}

} // namespace LapLogFilter
