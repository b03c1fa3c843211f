/*
 * Formats millisecond counts as the program's fixed time texts and parses durations back. split
 * breaks a count into thousandths and running totals of seconds, minutes and hours, and each
 * formatter reduces the parts it shows with % 60.
 */
#include "TimeTexts.h"

#include <QRegularExpression>
#include <charconv>
#include <cstdio>

namespace {
struct Split {
    int32_t thousandths, seconds, minutes, hours;
};

// Only the thousandths are reduced: 3725500 ms gives 500, 3725 s, 62 min and 1 h.
Split split(int32_t ms) {
    const int32_t s = ms / 1000;
    const int32_t m = s / 60;
    return Split{ms % 1000, s, m, m / 60};
}

// The long parameters match the %li conversions; arguments a format does not use are ignored.
QString format(const char* fmt, long a, long b, long c, long d = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
    return QString::fromLatin1(buf);
}
} // namespace

QString LapTimeText(int32_t ms) {
    const Split t = split(ms);
    // A width of 1 leaves the minutes unpadded: 65500 gives "1:05.500".
    return format("%1li:%02li.%03li", t.minutes, t.seconds % 60, t.thousandths);
}

QString BestTimeText(int32_t ms) {
    const Split t = split(ms);
    return format("%02li:%02li.%03li", t.minutes, t.seconds % 60, t.thousandths);
}

QString TotalTimeText(int32_t ms) {
    const Split t = split(ms);
    return format("%02li:%02li:%02li.%03li", t.hours, t.minutes % 60, t.seconds % 60,
                  t.thousandths);
}

QString GapText(int32_t ms) {
    // Rounded as printf rounds the exact binary value (halves to even), but
    // independent of the process locale: the gap always uses a point.
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, ms * 0.001, std::chars_format::fixed, 2).ptr;
    return QString::fromLatin1(text, int(end - text)) + QStringLiteral(" sec.");
}

QString DurationText(int32_t hours, int32_t minutes, int32_t seconds) {
    return format("%02li:%02li:%02li", hours, minutes, seconds);
}

QString DurationText(int32_t totalSeconds) {
    // 3725 gives 1, 62 % 60 = 2 and 5, so "01:02:05".
    return DurationText(totalSeconds / 3600, totalSeconds / 60 % 60, totalSeconds % 60);
}

bool ParseDurationText(const QString& text, int32_t& totalSeconds) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})\\s*:\\s*(\\d{1,2})\\s*:\\s*(\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    // Each field has one or two digits, and minutes and seconds above 59 are accepted: "0:90:00"
    // gives 5400.
    totalSeconds =
        m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
    return true;
}

QString ClockText(const QDateTime& when) {
    return when.toString(QStringLiteral("HH:mm"));
}
