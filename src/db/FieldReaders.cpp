/*
 * Reads one named column of a query's current row or of a record as text, a 32-bit integer, a
 * double or a timestamp text. Every public reader goes through cellOf, which finds the column,
 * keeps NULL as an invalid value and looks up the column's declared type in DatabaseSchema. The
 * converters then branch on the value's runtime type first and on that declared type second. An
 * absent column throws DbError, and a value that cannot be converted throws ConvertError.
 */
#include "FieldReaders.h"

#include "ConvertError.h"
#include "DatabaseSchema.h"
#include "DateTexts.h"
#include "DbError.h"
#include "LapsNumbers.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <cmath>
#include <limits>
#include <optional>

namespace {
// One column of the current row: its value (invalid for NULL) and its
// declared type when the column belongs to the schema. SQLite reports
// timestamps as text and booleans as integers; the declared type tells them
// apart from real text and numbers.
struct Cell {
    QVariant value;
    // Empty when DatabaseSchema knows no type for the field; then only the runtime type decides.
    std::optional<ColumnType> declared;
    bool isNull() const { return !value.isValid(); }
};

Cell cellOf(const QSqlRecord& row, const QString& column) {
    // QSqlRecord::indexOf ignores case, so "raceid" finds RaceID; -1 means the row has no such
    // column.
    const int i = row.indexOf(column);
    if (i < 0) {
        throw DbError(QSqlError(
            QString(),
            QCoreApplication::translate("FieldReaders", "Das Feld '%1' fehlt in der Abfrage.")
                .arg(column),
            QSqlError::StatementError));
    }
    const QSqlField field = row.field(i);
    Cell cell;
    if (!field.isNull())
        cell.value = field.value();
    cell.declared = DatabaseSchema::columnType(field.tableName(), field.name());
    return cell;
}

QString valueText(const QVariant& value) {
    return value.toString();
}

[[noreturn]] void notValid(const QVariant& value, const char* what) {
    throw ConvertError(QCoreApplication::translate("FieldReaders", what).arg(valueText(value)));
}

bool isInteger(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFloat(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isTimestamp(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

QLocale numberLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString boolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

const char* const kNotInteger =
    QT_TRANSLATE_NOOP("FieldReaders", "'%1' ist keine gültige ganze Zahl.");
const char* const kNotFloat = QT_TRANSLATE_NOOP("FieldReaders", "'%1' ist keine gültige Zahl.");
const char* const kNotDate =
    QT_TRANSLATE_NOOP("FieldReaders", "'%1' ist kein gültiges Datum mit Uhrzeit.");

// Values from doubles or text are widened first and checked here: 3000000000 throws rather than
// wrapping.
int32_t toInt32(long long value, const QVariant& original) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        notValid(original, kNotInteger);
    return static_cast<int32_t>(value);
}

// Unlike dateTimeText, text never throws: text in a DateTime column that does not parse comes back
// as stored. Currency doubles are rounded to four decimals before printing.
QString text(const Cell& cell) {
    const QVariant& v = cell.value;
    if (cell.isNull())
        return QString();
    if (isTimestamp(v))
        return DateTimeText(v.toDateTime());
    if (v.typeId() == QMetaType::Bool)
        return boolText(v.toBool());
    if (isFloat(v)) {
        const double d =
            cell.declared == ColumnType::Currency ? RoundLaps(v.toDouble()) : v.toDouble();
        return numberLocale().toString(d, 'g', 15);
    }
    if (isInteger(v)) {
        if (cell.declared == ColumnType::Bit)
            return boolText(v.toLongLong() != 0);
        return numberLocale().toString(v.toLongLong());
    }
    if (v.typeId() == QMetaType::QString && cell.declared == ColumnType::DateTime) {
        const QDateTime stamp = DateTimeFromText(v.toString());
        if (stamp.isValid())
            return DateTimeText(stamp);
    }
    return v.toString();
}

int32_t toInt(const Cell& cell) {
    const QVariant& v = cell.value;
    if (cell.isNull())
        return 0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (isInteger(v)) {
        // toLongLong would turn a ULongLong above LLONG_MAX into a negative number that passes
        // toInt32, so large unsigned values are rejected first.
        if (v.typeId() == QMetaType::ULongLong &&
            v.toULongLong() > static_cast<qulonglong>(std::numeric_limits<int32_t>::max()))
            notValid(v, kNotInteger);
        return toInt32(v.toLongLong(), v);
    }
    if (isFloat(v)) {
        const double d = v.toDouble();
        // The 4e9 bound keeps llround inside long long. llround rounds halves away from zero, so
        // 2.5 gives 3 and -2.5 gives -3.
        if (!std::isfinite(d) || std::fabs(d) > 4e9)
            notValid(v, kNotInteger);
        return toInt32(std::llround(d), v);
    }
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Whole numbers only: "12.0" or "1,5" throw.
        const long long n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            notValid(v, kNotInteger);
        return toInt32(n, v);
    }
    notValid(v, kNotInteger);
}

double toFloat(const Cell& cell) {
    const QVariant& v = cell.value;
    if (cell.isNull())
        return 0.0;
    double d = 0.0;
    if (v.typeId() == QMetaType::Bool) {
        d = v.toBool() ? 1.0 : 0.0;
    } else if (isFloat(v) || isInteger(v)) {
        d = v.toDouble();
    } else if (v.typeId() == QMetaType::QString) {
        // The locale's decimal separator or a full stop, and never a
        // grouping separator: read either way, "1.500" in German would be
        // 1500 while "1.5" is 1.5.
        const QString s = v.toString().trimmed();
        QLocale local;
        local.setNumberOptions(QLocale::RejectGroupSeparator);
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        // In a German locale "1,5" reads here; "1.5" fails because the full stop is that locale's
        // group separator, and the C locale reads it next.
        d = local.toDouble(s, &ok);
        if (!ok)
            d = c.toDouble(s, &ok);
        if (!ok)
            notValid(v, kNotFloat);
    } else {
        notValid(v, kNotFloat);
    }
    // "inf" and "nan" are words, not numbers.
    if (!std::isfinite(d))
        notValid(v, kNotFloat);
    return cell.declared == ColumnType::Currency ? RoundLaps(d) : d;
}

QString dateTimeText(const Cell& cell) {
    const QVariant& v = cell.value;
    if (cell.isNull())
        return QString();
    QDateTime stamp;
    if (isTimestamp(v))
        stamp = v.toDateTime();
    else if (v.typeId() == QMetaType::QString)
        stamp = DateTimeFromText(v.toString());
    if (!stamp.isValid())
        notValid(v, kNotDate);
    // A stamp on ZeroDate() carries a time of day only, so just the time is shown.
    if (stamp.date() == ZeroDate())
        return QLocale().toString(stamp.time(), LongTimeFormat());
    return DateTimeText(stamp);
}
} // namespace

// record() has the column names even when the query is off a row, so cellOf still finds columns;
// clearing the values makes each cell NULL.
FieldRow::FieldRow(const QSqlQuery& set) : m_row(set.record()) {
    if (!set.isValid())
        m_row.clearValues(); // not on a row: reads as an empty result set
}

FieldRow::FieldRow(const QSqlRecord& row) : m_row(row) {}

QString FieldText(const FieldRow& set, const QString& column) {
    return text(cellOf(set.record(), column));
}

int32_t FieldInt(const FieldRow& set, const QString& column) {
    return toInt(cellOf(set.record(), column));
}

double FieldFloat(const FieldRow& set, const QString& column) {
    return toFloat(cellOf(set.record(), column));
}

bool FieldBool(const FieldRow& set, const QString& column) {
    // Via FieldInt: 0.4 reads false and 0.6 true after rounding, and text that is not a whole
    // number throws.
    return FieldInt(set, column) != 0;
}

QString FieldDateTimeText(const FieldRow& set, const QString& column) {
    return dateTimeText(cellOf(set.record(), column));
}

// FieldFloat rounds only Currency columns; this rounds any column.
double FieldLaps(const FieldRow& set, const QString& column) {
    return RoundLaps(FieldFloat(set, column));
}
