/*
 * Table-driven checks of the helpers that turn edit-field text into numbers and numbers back into
 * text. IntegerValueOfText reads a leading signed integer and clamps it to the int range.
 * CleanDecimalText reduces text to one comma-separated decimal. DecimalValueOfText parses that
 * form. FloatValueText and CurrencyValueText write a value with a comma, and IntegerPartOf
 * truncates toward zero with clamping. Each _data slot adds rows that the slot of the same name
 * reads with QFETCH. No widgets are used, so the test runs without a QApplication.
 */
#include "EditValues.h"

#include <QtTest>
#include <limits>

class tst_EditValues : public QObject {
    Q_OBJECT

private slots:
    void integerValue_data();
    void integerValue();
    void cleanDecimal_data();
    void cleanDecimal();
    void decimalValue();
    void valueTexts_data();
    void valueTexts();
    void integerPart();
};

void tst_EditValues::integerValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("digits") << "35791" << 35791;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("minus") << "-12" << -12;
    QTest::newRow("plus") << "+12" << 12;
    // Reading stops at the first non-digit, so "12ab3" gives 12, not 123.
    QTest::newRow("stops at other character") << "12ab3" << 12;
    QTest::newRow("stops at full stop") << "1.5" << 1;
    QTest::newRow("letters only") << "abc" << 0;
    QTest::newRow("sign only") << "-" << 0;
    // Only one sign is accepted, and only as the first character.
    QTest::newRow("double sign") << "--5" << 0;
    // Leading blanks are not skipped: the blank ends the number before any digit is read.
    QTest::newRow("leading blank") << " 5" << 0;
    QTest::newRow("largest") << "2147483647" << std::numeric_limits<int>::max();
    // Overflow clamps to the int limit instead of wrapping.
    QTest::newRow("clamped above") << "99999999999999999999" << std::numeric_limits<int>::max();
    QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min();
    QTest::newRow("clamped below") << "-2147483649" << std::numeric_limits<int>::min();
}

void tst_EditValues::integerValue() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(IntegerValueOfText(text), value);
}

void tst_EditValues::cleanDecimal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("comma kept") << "12,5"
                                << "12,5";
    QTest::newRow("full stop to comma") << "12.5"
                                        << "12,5";
    // After the first separator, any further separator ends the text, whether it is a comma or a
    // full stop.
    QTest::newRow("cut at second full stop") << "1.2.3"
                                             << "1,2";
    QTest::newRow("cut at second comma") << "1,2,3"
                                         << "1,2";
    QTest::newRow("stop after comma") << "1,2.3"
                                      << "1,2";
    QTest::newRow("unit behind") << "12,5 kg"
                                 << "12,5";
    QTest::newRow("blanks around") << "  3,25  "
                                   << "3,25";
    QTest::newRow("negative") << "-7,25"
                              << "-7,25";
    // The minus sign is dropped when the value is zero, but the fraction digits stay.
    QTest::newRow("negative zero") << "-0,00"
                                   << "0,00";
    QTest::newRow("leading zeros") << "007,5"
                                   << "7,5";
    QTest::newRow("zero whole part kept") << "0,5"
                                          << "0,5";
    // A missing whole part is filled with "0".
    QTest::newRow("no whole part") << ",5"
                                   << "0,5";
    // A separator with no digits after it is removed.
    QTest::newRow("trailing comma") << "5,"
                                    << "5";
    QTest::newRow("fraction zeros kept") << "1,50"
                                         << "1,50";
    // Text with no digits at all becomes "0".
    QTest::newRow("letters") << "abc"
                             << "0";
    QTest::newRow("sign only") << "-"
                               << "0";
    // A minus after the first digit ends the number like any other character.
    QTest::newRow("minus inside") << "1-2"
                                  << "1";
}

void tst_EditValues::cleanDecimal() {
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(CleanDecimalText(text), cleaned);
}

void tst_EditValues::decimalValue() {
    QCOMPARE(DecimalValueOfText("12,5"), 12.5);
    QCOMPARE(DecimalValueOfText("-0,25"), -0.25);
    QCOMPARE(DecimalValueOfText("7"), 7.0);
    // Four hundred nines exceed the double range (about 1.8e308), and the result is 0.0, not
    // infinity.
    QCOMPARE(DecimalValueOfText(QString(400, QLatin1Char('9'))), 0.0);
    QCOMPARE(DecimalValueOfText("x"), 0.0);
}

void tst_EditValues::valueTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("floatText");
    QTest::addColumn<QString>("currencyText");
    QTest::newRow("zero") << 0.0 << "0"
                          << "0,00";
    QTest::newRow("negative zero") << -0.0 << "0"
                                   << "0,00";
    QTest::newRow("whole") << 12.0 << "12"
                           << "12,00";
    QTest::newRow("tenth") << 0.1 << "0,1"
                           << "0,10";
    // In binary, 2.675 is stored slightly below 2.675, so the expected "2,68" requires half-up
    // rounding that does not follow the raw binary value.
    QTest::newRow("half up") << 2.675 << "2,675"
                             << "2,68";
    QTest::newRow("below half") << 2.674 << "2,674"
                                << "2,67";
    // Rounding up carries into the whole part: 9.995 gives "10,00".
    QTest::newRow("carry") << 9.995 << "9,995"
                           << "10,00";
    // 1.005 is also stored slightly below itself, yet it rounds away from zero to "-1,01".
    QTest::newRow("negative half") << -1.005 << "-1,005"
                                   << "-1,01";
    // A negative value that rounds to zero loses its minus sign.
    QTest::newRow("negative rounds to zero") << -0.001 << "-0,001"
                                             << "0,00";
    // Large values are written in full digits, with no exponent form.
    QTest::newRow("large without exponent") << 1e20 << "100000000000000000000"
                                            << "100000000000000000000,00";
    // A non-finite value is written as zero in both forms.
    QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << "0"
                                << "0,00";
}

void tst_EditValues::valueTexts() {
    QFETCH(double, value);
    QFETCH(QString, floatText);
    QFETCH(QString, currencyText);
    QCOMPARE(FloatValueText(value), floatText);
    QCOMPARE(CurrencyValueText(value), currencyText);
}

void tst_EditValues::integerPart() {
    QCOMPARE(IntegerPartOf(12.9), 12);
    QCOMPARE(IntegerPartOf(-12.9), -12);
    // Values outside the int range clamp to its limits instead of overflowing.
    QCOMPARE(IntegerPartOf(1e12), std::numeric_limits<int>::max());
    QCOMPARE(IntegerPartOf(-1e12), std::numeric_limits<int>::min());
    // NaN has no integer part and gives 0.
    QCOMPARE(IntegerPartOf(std::numeric_limits<double>::quiet_NaN()), 0);
}

QTEST_APPLESS_MAIN(tst_EditValues)
#include "tst_EditValues.moc"
