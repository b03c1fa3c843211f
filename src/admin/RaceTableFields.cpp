/*
 * Checks and formats the date and duration fields of a race table. The field's date order comes
 * from the locale's short date format, turned to day-month-year when the locale puts the year
 * first. The input mask and the display text are both derived from that order. The refusal
 * functions return a translated message, or an empty string when the text is acceptable.
 */
#include "RaceTableFields.h"

#include "DateTexts.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace RaceTableFields {

namespace {
bool hasDigit(const QString& text) {
    for (const QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}
} // namespace

QString DefaultDuration() {
    return QStringLiteral("00:01:00");
}

QString DateFieldFormat() {
    const QString format = ShortDateFormat();
    // Only a format beginning with 'y' is rearranged; day-first and month-first formats are used
    // as they are.
    if (!format.startsWith(QLatin1Char('y')))
        return format;
    // "yyyy-MM-dd": the separator is the fifth character.
    const QChar separator = format.at(4);
    return QStringLiteral("dd") + separator + QStringLiteral("MM") + separator +
           QStringLiteral("yyyy");
}

QString DateMask() {
    QString mask;
    // Every d, M or y becomes a mask digit, and every other character is escaped so the mask shows
    // it literally. Example: "dd.MM.yyyy" gives 99\.99\.9999;_.
    for (const QChar c : DateFieldFormat()) {
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            mask += QLatin1Char('9');
        } else {
            mask += QLatin1Char('\\');
            mask += c;
        }
    }
    return mask + QStringLiteral(";_");
}

QString DurationMask() {
    return QStringLiteral("99:99:99;_");
}

QString DateFieldText(const QDate& date) {
    return date.toString(DateFieldFormat());
}

QString DateFieldTextOf(const QString& stored) {
    const QDateTime value = DateTimeFromText(stored);
    // A value that does not parse, or holds the zero date, shows as an empty field.
    if (!value.isValid() || value.date() == ZeroDate())
        return QString();
    return DateFieldText(value.date());
}

QString DateRefusal(const QString& text) {
    const QString example = DateFieldText(QDate::currentDate());
    // A field with no digit is an untouched mask, so the user is asked for a date with today's
    // date as the example.
    if (!hasDigit(text))
        return QCoreApplication::translate("RaceTableFields",
                                           "Bitte das Datum eingeben, zum Beispiel %1.")
            .arg(example);
    // What the field shows must be the date the database will store.
    const QDate date = QDate::fromString(text, DateFieldFormat());
    // Both parsers must accept the text and agree on the day. "31.02.2024" fails fromString and is
    // refused.
    const QDateTime stored = DateTimeFromText(text);
    if (date.isValid() && stored.isValid() && stored.date() == date)
        return QString();
    return QCoreApplication::translate("RaceTableFields",
                                       "„%1“ ist kein gültiges Datum. Bitte so eingeben: %2.")
        .arg(text, example);
}

QString DurationRefusal(const QString& text) {
    if (!hasDigit(text))
        return QCoreApplication::translate(
                   "RaceTableFields", "Bitte die Laufzeit als hh:mm:ss eingeben, zum Beispiel %1.")
            .arg(DefaultDuration());
    // Hours can be any two digits, 00 to 99; minutes and seconds may not exceed 59, so "00:75:00"
    // is refused.
    static const QRegularExpression shape(QStringLiteral("^(\\d\\d):(\\d\\d):(\\d\\d)$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (m.hasMatch() && m.captured(2).toInt() <= 59 && m.captured(3).toInt() <= 59)
        return QString();
    return QCoreApplication::translate(
               "RaceTableFields", "„%1“ ist keine gültige Laufzeit. Bitte als hh:mm:ss eingeben "
                                  "(Minuten und Sekunden bis 59).")
        .arg(text);
}

} // namespace RaceTableFields
