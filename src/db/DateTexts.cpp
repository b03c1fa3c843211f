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

QDate dateFromText(const QString& text) {
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,4})[^\\d\\s](\\d{1,2})[^\\d\\s](\\d{1,4})$"));
    const QRegularExpressionMatch m = shape.match(text);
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
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*(\\S*)$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return QTime();
    int hour = m.captured(1).toInt();
    // A 12-hour clock as the locale writes it ("2:05:00 PM").
    const QString half = m.captured(4);
    if (!half.isEmpty()) {
        const QLocale locale;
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

    const int blank = s.indexOf(QLatin1Char(' '));
    const QString datePart = blank < 0 ? s : s.left(blank);
    const QString timePart = blank < 0 ? QString() : s.mid(blank + 1).trimmed();

    if (blank < 0 && datePart.contains(QLatin1Char(':'))) {
        const QTime time = timeFromText(datePart);
        return time.isValid() ? QDateTime(ZeroDate(), time) : QDateTime();
    }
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
