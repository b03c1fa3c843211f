#pragma once

#include <QString>
#include <cstdint>

// Conversions between the texts of the numeric edit fields and their values.
// The dialogs read a field's text and convert it with these, and TMAEditEx
// uses them when a field is left. Decimal texts use a comma as the decimal
// separator in every language, as the operator types them.

// Integer value of a text: an optional sign ('-' or '+') followed by decimal
// digits, read up to the first other character; 0 when no digit follows.
// Values beyond the signed 32-bit range are clamped to it.
int32_t IntegerValueOfText(const QString& text);

// The integer part of x (cut towards zero), clamped to the signed 32-bit range;
// 0 for NaN.
int32_t IntegerPartOf(double x);

// Clean-up of a float or currency text when its field is left:
//  1. blanks around the text are dropped;
//  2. the first full stop becomes a comma; the text is cut before any further
//     full stop and before a second comma;
//  3. what is left is read as an optional '-', digits, an optional comma and
//     digits, up to the first other character (so "12,5 kg" gives "12,5");
//  4. the result is written in a plain form: leading zeros of the whole part
//     dropped ("007,5" -> "7,5"), a missing whole part written as "0"
//     (",5" -> "0,5"), a trailing comma dropped ("5," -> "5"), no sign on a
//     zero ("-0,0" -> "0,0"), and "0" when there is no digit at all.
// Digits of the fraction are kept as typed ("1,50" stays "1,50").
QString CleanDecimalText(const QString& text);

// The value of a cleaned decimal text ("12,5" -> 12.5). A number too large for
// a double gives 0, as does a text that is not a cleaned decimal text.
double DecimalValueOfText(const QString& cleaned);

// The shortest decimal text that reads back as x, with a comma and without
// an exponent (0.1 -> "0,1", 1e20 -> "100000000000000000000").
QString FloatValueText(double x);

// x with two decimals, "#0.00" (12.5 -> "12,50"), rounded half away from zero
// on the shortest decimal form of x, so 2.675 gives "2,68" although the double
// lies just below it.
QString CurrencyValueText(double x);
