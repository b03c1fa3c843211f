#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <cstdint>

// The row a reader looks at: the current row of a query, or a record.
class FieldRow {
public:
    FieldRow(const QSqlQuery& set);  // NOLINT: implicit on purpose
    FieldRow(const QSqlRecord& row); // NOLINT: implicit on purpose
    const QSqlRecord& record() const { return m_row; }

private:
    QSqlRecord m_row;
};

// Null-safe readers of one column of the current row. The column is named in
// any case. A NULL gives the empty value of the type; a column the row does not
// have throws DbError, a value that cannot be converted throws ConvertError,
// so both reach the caller's error scope. A query that is not on a row reads
// as all NULL (an empty result set).
//
// FieldText: text as stored; numbers in the locale's format (no group
// separators); a timestamp as ShortDateText, plus a blank and the time of day
// unless it is exactly midnight.
QString FieldText(const FieldRow& set, const QString& column);
int32_t FieldInt(const FieldRow& set, const QString& column);
double FieldFloat(const FieldRow& set, const QString& column);
// FieldInt of the value is not 0.
bool FieldBool(const FieldRow& set, const QString& column);
// A timestamp by its size: the date alone when its time is midnight, date
// and time otherwise, the time alone for a value of less than a day.
QString FieldDateTimeText(const FieldRow& set, const QString& column);
// FieldFloat rounded to four decimals: for Laps columns and their sums.
double FieldLaps(const FieldRow& set, const QString& column);
