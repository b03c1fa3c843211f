/*
 * Tests the date and duration helpers of the race table dialog. Each date row sets QLocale's
 * default locale, and the helpers must then agree on one format: the mask, the text shown for a
 * QDate and the field text made from a list's text. DateRefusal and DurationRefusal return an
 * empty string for text they accept and a German message for text they refuse.
 */
#include "RaceTableFields.h"

#include <QLocale>
#include <QTest>

// The fields of TTableNameDlg without a window: the date in the system's
// short date order both ways, and the refusals of impossible dates and
// durations.
class tst_RaceTableFields : public QObject {
    Q_OBJECT
private slots:
    // This runs after every test function, so a locale set by one data row cannot leak into later
    // slots such as durations, which sets none itself.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void dateFieldFollowsTheLocale_data();
    void dateFieldFollowsTheLocale();
    void dates_data();
    void dates();
    void durations_data();
    void durations();
};

void tst_RaceTableFields::dateFieldFollowsTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");    // 14 March 2004 in the field
    QTest::addColumn<QString>("fromList"); // the list's text of it, read back
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "99\\.99\\.9999;_"
                            << "14.03.2004"
                            << "14.03.2004";
    QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates) << "99\\/99\\/9999;_"
                        << "03/14/2004"
                        << "03/14/2004";
    // Year first: the field shows day, month, year with the same separator.
    QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden) << "99\\-99\\-9999;_"
                             << "14-03-2004"
                             << "2004-03-14";
}

void tst_RaceTableFields::dateFieldFollowsTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QString, mask);
    QFETCH(QString, shown);
    QFETCH(QString, fromList);
    QLocale::setDefault(locale);
    // Input mask syntax: each 9 takes one digit, the backslash makes the locale's separator a
    // literal, and "_" after the semicolon is the blank character.
    QCOMPARE(RaceTableFields::DateMask(), mask);
    QCOMPARE(RaceTableFields::DateFieldText(QDate(2004, 3, 14)), shown);
    // For Swedish the list's text is year first, but the field is always day, month, year, so this
    // conversion reorders it.
    QCOMPARE(RaceTableFields::DateFieldTextOf(fromList), shown);
    // A trailing time of day is dropped, so a date-time from the list gives the same field text.
    QCOMPARE(RaceTableFields::DateFieldTextOf(fromList + " 10:15:00"), shown);
    // The field's own text for a valid date must be accepted in every locale tested.
    QCOMPARE(RaceTableFields::DateRefusal(shown), QString());
    // Empty list text yields empty field text.
    QCOMPARE(RaceTableFields::DateFieldTextOf(""), QString());
}

void tst_RaceTableFields::dates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why"); // empty: a date
    QTest::newRow("date") << "14.03.2004"
                          << "";
    QTest::newRow("leap day") << "29.02.2004"
                              << "";
    QTest::newRow("no leap day") << "29.02.2005"
                                 << "„29.02.2005“ ist kein gültiges Datum";
    QTest::newRow("31 February") << "31.02.2004"
                                 << "„31.02.2004“ ist kein gültiges Datum";
    QTest::newRow("month 13") << "01.13.2004"
                              << "ist kein gültiges Datum";
    QTest::newRow("day 0") << "00.03.2004"
                           << "ist kein gültiges Datum";
    // A year of only two digits is refused as invalid.
    QTest::newRow("incomplete") << "14.03.20"
                                << "ist kein gültiges Datum";
    // A masked field with no digits typed reads as just its separators, and it gets the same
    // prompt as empty text.
    QTest::newRow("empty mask") << ".."
                                << "Bitte das Datum eingeben";
    QTest::newRow("empty") << ""
                           << "Bitte das Datum eingeben";
}

void tst_RaceTableFields::dates() {
    QFETCH(QString, text);
    QFETCH(QString, why);
    // The German locale sets both the dd.MM.yyyy order used by the rows and the form of the
    // example date the refusal must contain.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString refusal = RaceTableFields::DateRefusal(text);
    if (why.isEmpty()) {
        QCOMPARE(refusal, QString());
    } else {
        // The check uses contains() rather than equality because the message also embeds today's
        // date.
        QVERIFY2(refusal.contains(why), qPrintable(refusal));
        // It says how to type one: today's date as the field shows it.
        QVERIFY2(refusal.contains(QDate::currentDate().toString("dd.MM.yyyy")),
                 qPrintable(refusal));
    }
}

void tst_RaceTableFields::durations_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why"); // empty: a duration
    // The preset duration must itself pass the check.
    QTest::newRow("default") << RaceTableFields::DefaultDuration() << "";
    QTest::newRow("three minutes") << "00:03:00"
                                   << "";
    QTest::newRow("zero") << "00:00:00"
                          << ""; // the line-up then runs a heat of two minutes
    QTest::newRow("long") << "99:59:59"
                          << "";
    // Minutes and seconds stop at 59, while the hours may reach 99, as the "long" row shows.
    QTest::newRow("60 minutes") << "00:60:00"
                                << "„00:60:00“ ist keine gültige Laufzeit";
    QTest::newRow("75 seconds") << "00:01:75"
                                << "ist keine gültige Laufzeit";
    QTest::newRow("incomplete") << "00:1:"
                                << "ist keine gültige Laufzeit";
    // Separators alone mean nothing was typed, so the message shows how to type a duration instead
    // of calling it invalid.
    QTest::newRow("empty mask") << "::"
                                << "Bitte die Laufzeit als hh:mm:ss eingeben";
}

void tst_RaceTableFields::durations() {
    QFETCH(QString, text);
    QFETCH(QString, why);
    const QString refusal = RaceTableFields::DurationRefusal(text);
    if (why.isEmpty())
        QCOMPARE(refusal, QString());
    else
        QVERIFY2(refusal.contains(why), qPrintable(refusal));
    // Two digits each for hours, minutes and seconds, with "_" as the blank character.
    QCOMPARE(RaceTableFields::DurationMask(), QString("99:99:99;_"));
}

QTEST_MAIN(tst_RaceTableFields)
#include "tst_RaceTableFields.moc"
