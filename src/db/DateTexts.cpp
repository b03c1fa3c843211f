#include "DateTexts.h"

#include "ConvertError.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace {
// Two-digit years: 30 to 99 are the 1900s, 00 to 29 the 2000s.
int fullYear(const QString& digits) {
    const int y = digits.toInt();
    if (digits.size() > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

// The locale's own digits (Arabic-Indic, Devanagari, ...) as ASCII digits;
// digits of any other script stay as they are, so the readers refuse them.
QString withAsciiDigits(const QString& text) {
    const QString zero = QLocale().zeroDigit();
    if (zero.size() != 1 || zero[0] == QLatin1Char('0'))
        return text;
    const char16_t first = zero[0].unicode();
    QString result = text;
    for (QChar& c : result) {
        if (c.unicode() >= first && c.unicode() <= first + 9)
            c = QChar(u'0' + (c.unicode() - first));
    }
    return result;
}

QChar dateSeparator() {
    for (const QChar c : ShortDateFormat())
        if (c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y'))
            return c;
    return QLatin1Char('.');
}

QDate dateFromText(const QString& text) {
    // Only the separator the dialogs show: "1a2b2004" is no date.
    const QString sep = QRegularExpression::escape(QString(dateSeparator()));
    const QRegularExpression shape(
        QStringLiteral("^([0-9]{1,4})%1([0-9]{1,2})%1([0-9]{1,4})$").arg(sep));
    const QRegularExpressionMatch m = shape.match(withAsciiDigits(text));
    if (!m.hasMatch())
        return QDate();
    const QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
    if (a.size() == 3 || c.size() == 3)
        return QDate();

    const QString format = ShortDateFormat();
    const bool yearFirst = format.startsWith(QLatin1Char('y'));
    const bool monthFirst = format.indexOf(QLatin1Char('M')) < format.indexOf(QLatin1Char('d'));
    if (a.size() == 4 || (yearFirst && c.size() != 4))
        return QDate(fullYear(a), b.toInt(), c.toInt());
    // Day, month, year: the common order, and what a year-first locale's
    // dialogs show (a four-digit year at the end).
    if (monthFirst && !yearFirst)
        return QDate(fullYear(c), a.toInt(), b.toInt());
    return QDate(fullYear(c), b.toInt(), a.toInt());
}

QTime timeFromText(const QString& text) {
    // First exactly as the program shows a time in this locale (its own
    // separators, digits and day-half words), so every shown time reads back.
    const QLocale locale;
    for (const QString& format : {LongTimeFormat(), locale.timeFormat(QLocale::ShortFormat)}) {
        const QTime shown = locale.toTime(text, format);
        if (shown.isValid())
            return shown;
    }
    // Then as the operator types it: "14:05", "14:05:30", "2:05 PM".
    static const QRegularExpression shape(
        QStringLiteral("^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?\\s*(\\S*)$"));
    const QRegularExpressionMatch m = shape.match(withAsciiDigits(text));
    if (!m.hasMatch())
        return QTime();
    int hour = m.captured(1).toInt();
    // A 12-hour clock as the locale writes it ("2:05:00 PM").
    const QString half = m.captured(4);
    if (!half.isEmpty()) {
        const bool pm = half.compare(locale.pmText(), Qt::CaseInsensitive) == 0 ||
                        half.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
        const bool am = half.compare(locale.amText(), Qt::CaseInsensitive) == 0 ||
                        half.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0;
        if ((!pm && !am) || hour < 1 || hour > 12)
            return QTime();
        hour = hour % 12 + (pm ? 12 : 0);
    }
    return QTime(hour, m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}
} // namespace

QString ShortDateFormat() {
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    const int d = format.indexOf(QLatin1Char('d'));
    const int m = format.indexOf(QLatin1Char('M'));
    const int y = format.indexOf(QLatin1Char('y'));
    QChar separator = QLatin1Char('.');
    for (const QChar c : format) {
        if (c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-')) {
            separator = c;
            break;
        }
    }
    if (d < 0 || m < 0 || y < 0)
        return QStringLiteral("dd.MM.yyyy");

    struct Field {
        int pos;
        const char* pattern;
    };
    Field fields[] = {{d, "dd"}, {m, "MM"}, {y, "yyyy"}};
    std::sort(std::begin(fields), std::end(fields),
              [](const Field& l, const Field& r) { return l.pos < r.pos; });
    QString result = QLatin1String(fields[0].pattern);
    result += separator;
    result += QLatin1String(fields[1].pattern);
    result += separator;
    result += QLatin1String(fields[2].pattern);
    return result;
}

QString LongTimeFormat() {
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            result += c;
    }
    // Brackets that held only the time zone ("H:mm:ss (t)") go with it.
    static const QRegularExpression emptyBrackets(QStringLiteral("\\(\\s*\\)|\\[\\s*\\]"));
    result.remove(emptyBrackets);
    return result.simplified();
}

QString ShortDateText(const QDate& date) {
    return date.toString(ShortDateFormat());
}

QString DateTimeText(const QDateTime& value) {
    QString text = ShortDateText(value.date());
    if (value.time() != QTime(0, 0))
        text += QLatin1Char(' ') + QLocale().toString(value.time(), LongTimeFormat());
    return text;
}

QDate ZeroDate() {
    return QDate(1899, 12, 30);
}

QDateTime DateTimeFromText(const QString& text) {
    const QString s = text.trimmed();
    if (s.isEmpty())
        return QDateTime();

    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}"));
    if (iso.match(s).hasMatch())
        return QDateTime::fromString(s, Qt::ISODateWithMs);

    // A time alone, as shown for a value of less than a day; in some
    // locales it has blanks ("2:05:09 PM") or the date's separator
    // ("14.05.09"), so it is tried on the whole text first.
    const QTime alone = timeFromText(s);
    if (alone.isValid())
        return QDateTime(ZeroDate(), alone);

    const int blank = s.indexOf(QLatin1Char(' '));
    const QString datePart = blank < 0 ? s : s.left(blank);
    const QString timePart = blank < 0 ? QString() : s.mid(blank + 1).trimmed();
    const QDate date = dateFromText(datePart);
    if (!date.isValid())
        return QDateTime();
    if (timePart.isEmpty())
        return QDateTime(date, QTime(0, 0));
    const QTime time = timeFromText(timePart);
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

QVariant DateTimeValue(const QString& text) {
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType::fromType<QDateTime>());
    const QDateTime value = DateTimeFromText(text);
    if (!value.isValid()) {
        throw ConvertError(
            QCoreApplication::translate("DateTexts", "'%1' ist kein gültiges Datum mit Uhrzeit.")
                .arg(text));
    }
    return value;
}
