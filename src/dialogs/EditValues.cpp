/*
 * Converts between the texts of numeric fields and their values. Integers are parsed by hand and
 * clamped to int32. Decimal texts are cleaned, read and written with a comma. Currency rounding
 * works digit by digit on the shortest decimal text of the value, so it rounds what the user sees
 * rather than the binary double.
 */
#include "EditValues.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {
// Only ASCII 0 to 9; other scripts' digits end a number.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// An empty string counts as all zeros, so a missing fraction does not stop a zero from losing its
// sign.
bool allZeros(const QString& digits) {
    for (QChar c : digits)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// Adds one to a string of decimal digits ("199" -> "200", "99" -> "100").
QString incremented(QString digits) {
    for (int i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    // Every digit was 9 and became 0, so the carry adds a new leading 1.
    return QLatin1Char('1') + digits;
}

// The shortest plain decimal text of a finite x with a full stop.
QString shortestText(double x) {
    // Format 'f' with FloatingPointShortest gives the fewest digits that read back as x, never an
    // exponent, with a full stop in the C locale.
    return QLocale::c().toString(x, 'f', QLocale::FloatingPointShortest);
}
} // namespace

int32_t IntegerValueOfText(const QString& text) {
    // limit is 2^31. Accumulation stops once value reaches it, so int64 never overflows, yet value
    // still exceeds the maximum and clamps. Example: "-2147483648" stops at exactly 2^31 and, once
    // negated, is the int32 minimum.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+'))) {
        negative = text[pos] == QLatin1Char('-');
        ++pos;
    }
    int64_t value = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        if (value < limit)
            value = value * 10 + (text[pos].unicode() - '0');
    }
    // The sign is applied after the digits, so the clamps below handle both directions.
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t IntegerPartOf(double x) {
    // NaN is handled first because every comparison with it is false and its cast would be
    // undefined.
    if (std::isnan(x))
        return 0;
    if (x >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (x <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(x));
}

QString CleanDecimalText(const QString& text) {
    QString t = text.trimmed();
    // Example "1,5.3": the stop becomes a comma, giving "1,5,3", and the cut at the second comma
    // leaves "1,5".
    const int stop = t.indexOf(QLatin1Char('.'));
    if (stop >= 0) {
        t[stop] = QLatin1Char(',');
        const int further = t.indexOf(QLatin1Char('.'), stop + 1);
        if (further >= 0)
            t.truncate(further);
    }
    const int comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        const int second = t.indexOf(QLatin1Char(','), comma + 1);
        if (second >= 0)
            t.truncate(second);
    }

    int pos = 0;
    // Only '-' is taken as a sign; a leading '+' stops the digits at once, so "+5" cleans to "0".
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        ++pos;
    QString whole;
    for (; pos < t.size() && isDigit(t[pos]); ++pos)
        whole += t[pos];
    QString fraction;
    if (pos < t.size() && t[pos] == QLatin1Char(',')) {
        for (++pos; pos < t.size() && isDigit(t[pos]); ++pos)
            fraction += t[pos];
    }

    // One zero is kept, so "000" becomes "0" rather than empty.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString result = whole;
    if (!fraction.isEmpty())
        result += QLatin1Char(',') + fraction;
    // A zero such as "-0,00" gets no sign.
    if (negative && !(allZeros(whole) && allZeros(fraction)))
        result.prepend(QLatin1Char('-'));
    return result;
}

double DecimalValueOfText(const QString& cleaned) {
    QString t = cleaned;
    // Commas become stops so the C locale reads the number; unreadable or infinite values give 0.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString FloatValueText(double x) {
    // Zero, including -0.0, and non-finite values all give "0", so no "-0" appears.
    if (!std::isfinite(x) || x == 0.0)
        return QStringLiteral("0");
    return shortestText(x).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString CurrencyValueText(double x) {
    if (!std::isfinite(x))
        x = 0.0;
    // Rounding works on the magnitude; the sign is put back at the end.
    QString plain = shortestText(std::fabs(x));
    const int stop = plain.indexOf(QLatin1Char('.'));
    QString whole = stop >= 0 ? plain.left(stop) : plain;
    QString fraction = stop >= 0 ? plain.mid(stop + 1) : QString();
    // Rounding looks only at the third decimal digit of the shortest text. 2.675 gives "675", so
    // "267" becomes "268", giving "2,68". 9.995 gives "999" then "1000", giving "10,00".
    const bool roundUp = fraction.size() > 2 && fraction[2] >= QLatin1Char('5');
    // Pads short fractions: 12.5 gives "5", padded to "50".
    fraction = (fraction + QStringLiteral("00")).left(2);
    if (roundUp) {
        const QString digits = incremented(whole + fraction);
        whole = digits.left(digits.size() - 2);
        fraction = digits.right(2);
    }
    QString result = whole + QLatin1Char(',') + fraction;
    // A value that rounds to zero, such as -0.001 giving "0,00", gets no sign.
    if (x < 0 && !(allZeros(whole) && allZeros(fraction)))
        result.prepend(QLatin1Char('-'));
    return result;
}
