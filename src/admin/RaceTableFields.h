#pragma once

#include <QDate>
#include <QString>

// The fields of a race table as the operator types them in TTableNameDlg:
// the date in the system's short date order (two-digit day and month, a
// four-digit year), the title and the heat duration "hh:mm:ss". The rules
// live here, without a window, so that the dialog refuses an impossible
// value with a clear message before the database sees it. The texts of the
// refusals follow the active language.
namespace RaceTableFields {

constexpr int TitleMax = 40; // TabNames.Name
// What the duration field holds when the program starts.
QString DefaultDuration(); // "00:01:00"

// The order of the date field: the locale's short date format, but day,
// month, year with its separator where the locale puts the year first
// (so "2004-03-14" becomes "14-03-2004", matching the field's mask).
QString DateFieldFormat();
// Input masks of the two fields ("99.99.9999;_", "99:99:99;_").
QString DateMask();
QString DurationMask();

// `date` as the date field shows it.
QString DateFieldText(const QDate& date);
// A stored date (FieldText of TabNames.Datum: short date, perhaps with a
// time of day) as the date field shows it; empty when it is no date.
QString DateFieldTextOf(const QString& stored);

// Why the date field's text is no date (missing, incomplete, a day that
// does not exist), empty when it is a date.
QString DateRefusal(const QString& text);
// Why the duration field's text is no heat duration (incomplete, minutes or
// seconds above 59), empty when it is one.
QString DurationRefusal(const QString& text);

} // namespace RaceTableFields
