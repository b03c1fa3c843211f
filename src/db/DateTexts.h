#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Dates as the operator reads and types them: the short date format of the
// locale (QLocale(), the system's unless a default was set), with two-digit
// day and month and a four-digit year so that the masked date fields of the
// dialogs fit every locale ("dd.MM.yyyy", "MM/dd/yyyy", "yyyy-MM-dd").

// The pattern, for QDate::toString and the dialogs' input masks.
QString ShortDateFormat();
// The locale's long time format without a time zone and the brackets it
// stood in ("HH:mm:ss", "H:mm:ss" for "H:mm:ss (t)").
QString LongTimeFormat();

QString ShortDateText(const QDate& date);
// The date, and a blank and the time of day unless it is exactly midnight.
QString DateTimeText(const QDateTime& value);

// The day a value of only a time of day is put on (day zero of the old date
// arithmetic); such values count as "less than a day".
QDate ZeroDate();

// Reads a short date text as the dialogs produce it (the separator of
// ShortDateFormat() only), optionally followed by a blank and a time of day
// as shown (LongTimeFormat() in the locale's words and digits) or typed
// ("hh:mm", "hh:mm:ss"); also a time alone (put on ZeroDate()), tried first
// since in some locales it has blanks or the date's separator, and the ISO
// form SQLite keeps timestamps in. The locale's own digits are read, digits
// of other scripts are not. Two-digit years are taken as 1930 to 2029. A
// year-first locale also accepts day, month, year with a four-digit year at
// the end. Invalid result when the text is not such a value.
QDateTime DateTimeFromText(const QString& text);

// The value to bind for a date text typed by the operator: a null timestamp
// for empty text, else the timestamp; throws ConvertError when the text is not
// a date.
QVariant DateTimeValue(const QString& text);
