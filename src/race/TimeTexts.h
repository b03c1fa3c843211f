#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

// The program's fixed time formats. Every value is a signed count of
// milliseconds split by truncating division.

// "m:ss.mmm", minutes not reduced: lane panel lap and best lap (62:05.500).
QString LapTimeText(int32_t ms);
// "mm:ss.mmm", minutes not reduced: stored best lap of a heat (62:05.500).
QString BestTimeText(int32_t ms);
// "hh:mm:ss.mmm": leader's time in the position list (01:02:05.500).
QString TotalTimeText(int32_t ms);
// "s.ss sec.": gap in the position list; always a point as decimal separator.
QString GapText(int32_t ms);
// "hh:mm:ss" of a duration in whole seconds (00:05:00).
QString DurationText(int32_t hours, int32_t minutes, int32_t seconds);
QString DurationText(int32_t totalSeconds);
// Parses "hh:mm:ss" back into seconds; false when the text is not of that shape.
bool ParseDurationText(const QString& text, int32_t& totalSeconds);
// "hh:mm" local wall-clock time, 24 hours.
QString ClockText(const QDateTime& when = QDateTime::currentDateTime());
