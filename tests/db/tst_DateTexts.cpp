/*
 * Checks the conversion of date and time text under a range of default locales. It covers the
 * short date format each locale gives, the reading of texts typed in dialogs, the text shown for a
 * value and its round trip back, and DateTimeValue for binding. Each test sets the default locale
 * itself, and cleanup puts it back to C, so no locale carries over into the next test.
 */
#include "ConvertError.h"
#include "DateTexts.h"

#include <QLocale>
#include <QTest>

class tst_DateTexts : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function, resetting the process-wide default that every test here
    // changes.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void shortDateFormat_data();
    void shortDateFormat();
    void readsDialogTexts_data();
    void readsDialogTexts();
    void dateTimeText();
    void bindValue();
};

void tst_DateTexts::shortDateFormat_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    // Two-digit day and month, four-digit year, the locale's order and separator.
    QTest::newRow("German") << "de_DE"
                            << "dd.MM.yyyy";
    QTest::newRow("US") << "en_US"
                        << "MM/dd/yyyy";
    QTest::newRow("British") << "en_GB"
                             << "dd/MM/yyyy";
    QTest::newRow("Swedish") << "sv_SE"
                             << "yyyy-MM-dd";
}

void tst_DateTexts::shortDateFormat() {
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(ShortDateFormat(), format);
}

void tst_DateTexts::readsDialogTexts_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    // Each row sets the default locale first, because how a text is read depends on that locale's
    // order and separator.
    QTest::addColumn<QDateTime>("expected"); // invalid: not a date
    const QDate day(2004, 3, 14);
    QTest::newRow("de date") << "de_DE"
                             << "14.03.2004" << QDateTime(day, QTime(0, 0));
    QTest::newRow("de date and clock") << "de_DE"
                                       << "14.03.2004 14:05" << QDateTime(day, QTime(14, 5));
    QTest::newRow("de with seconds") << "de_DE"
                                     << "14.03.2004 14:05:30" << QDateTime(day, QTime(14, 5, 30));
    // "04" reads as 2004 but "95" as 1995, so two-digit years are not all placed in the same
    // century.
    QTest::newRow("de two-digit year") << "de_DE"
                                       << "14.03.04" << QDateTime(day, QTime(0, 0));
    QTest::newRow("de last century") << "de_DE"
                                     << "14.03.95" << QDateTime(QDate(1995, 3, 14), QTime(0, 0));
    QTest::newRow("de surrounding blanks") << "de_DE"
                                           << " 14.03.2004 " << QDateTime(day, QTime(0, 0));
    QTest::newRow("us month first") << "en_US"
                                    << "03/14/2004 09:30" << QDateTime(day, QTime(9, 30));
    QTest::newRow("sv year first") << "sv_SE"
                                   << "2004-03-14" << QDateTime(day, QTime(0, 0));
    // What the new-table dialog shows in a year-first locale.
    QTest::newRow("sv day first") << "sv_SE"
                                  << "14-03-2004" << QDateTime(day, QTime(0, 0));
    // The stored ISO form, with T and milliseconds, is accepted alongside the locale's own form.
    QTest::newRow("stored ISO") << "de_DE"
                                << "2004-03-14T14:05:00.000" << QDateTime(day, QTime(14, 5));
    // A time without a date is given ZeroDate() as its day.
    QTest::newRow("time alone") << "de_DE"
                                << "14:05" << QDateTime(ZeroDate(), QTime(14, 5));
    // A day that does not exist is refused, not moved into March.
    QTest::newRow("no such day") << "de_DE"
                                 << "31.02.2004" << QDateTime();
    // On the 12-hour clock, "2:05 PM" becomes 14:05 and "12:30 am" becomes 00:30; lowercase is
    // accepted.
    QTest::newRow("us afternoon") << "en_US"
                                  << "03/14/2004 2:05 PM" << QDateTime(day, QTime(14, 5));
    QTest::newRow("us midnight hour") << "en_US"
                                      << "03/14/2004 12:30 am" << QDateTime(day, QTime(0, 30));
    QTest::newRow("no such hour") << "de_DE"
                                  << "14.03.2004 25:00" << QDateTime();
    // The blank text of an input mask that was never filled is refused.
    QTest::newRow("unfilled mask") << "de_DE"
                                   << "__.__.____" << QDateTime();
    QTest::newRow("words") << "de_DE"
                           << "morgen" << QDateTime();
    QTest::newRow("empty") << "de_DE"
                           << "" << QDateTime();
    // Only the separator the locale's dates are shown with.
    QTest::newRow("any separator") << "de_DE"
                                   << "1a2b2004" << QDateTime();
    QTest::newRow("another locale's separator") << "de_DE"
                                                << "14/03/2004" << QDateTime();
    // A digit from another script, mixed into a German date, is refused.
    QTest::newRow("digit of another script") << "de_DE"
                                             << "1\u0664.03.2004" << QDateTime();
    // Where a time uses the date's separator, three pairs are the time shown.
    QTest::newRow("da time shown") << "da_DK"
                                   << "14.05.09" << QDateTime(ZeroDate(), QTime(14, 5, 9));
    QTest::newRow("fi time shown") << "fi_FI"
                                   << "14.05.09" << QDateTime(ZeroDate(), QTime(14, 5, 9));
    QTest::newRow("da time typed") << "da_DK"
                                   << "14:05" << QDateTime(ZeroDate(), QTime(14, 5));
    QTest::newRow("us time alone") << "en_US"
                                   << "2:05:09 PM" << QDateTime(ZeroDate(), QTime(14, 5, 9));
}

void tst_DateTexts::readsDialogTexts() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(DateTimeFromText(text), expected);
}

// At midnight only the date is shown; any other time adds seconds in the locale's long time
// format, on the 12-hour clock for en_US.
void tst_DateTexts::dateTimeText() {
    QLocale::setDefault(QLocale("de_DE"));
    QCOMPARE(DateTimeText(QDateTime(QDate(2004, 3, 14), QTime(0, 0))), QString("14.03.2004"));
    QCOMPARE(DateTimeText(QDateTime(QDate(2004, 3, 14), QTime(14, 5))),
             QString("14.03.2004 14:05:00"));
    QLocale::setDefault(QLocale("en_US"));
    QCOMPARE(DateTimeText(QDateTime(QDate(2004, 3, 14), QTime(14, 5))),
             QString("03/14/2004 2:05:00 PM"));
    // The time zone goes, and the brackets it stood in with it.
    QLocale::setDefault(QLocale("es_ES"));
    QCOMPARE(LongTimeFormat(), QString("H:mm:ss"));
    // What is shown reads back as the same value, in both clocks, with the
    // locale's own separators, words and digits; a time alone as well.
    for (const char* locale : {"en_US", "de_DE", "sv_SE", "da_DK", "fi_FI", "es_ES", "ar_EG",
                               "fa_IR", "bn_BD", "ko_KR", "ja_JP", "zh_CN"}) {
        QLocale::setDefault(QLocale(locale));
        // The times cover midnight, half past midnight (12:30 AM on a 12-hour clock), just after
        // noon and the last second of the day.
        for (const QTime time : {QTime(0, 0), QTime(0, 30), QTime(12, 5, 9), QTime(23, 59, 59)}) {
            const QDateTime value(QDate(2004, 3, 14), time);
            QCOMPARE(DateTimeFromText(DateTimeText(value)), value);
            if (time != QTime(0, 0)) {
                // A time shown alone, in the locale's long format, must read back with ZeroDate()
                // as its day.
                const QString alone = QLocale().toString(time, LongTimeFormat());
                QCOMPARE(DateTimeFromText(alone), QDateTime(ZeroDate(), time));
            }
        }
    }
}

// DateTimeValue turns dialog text into a bind value: a valid text gives its QDateTime, blank text
// gives a null value, and an impossible day throws ConvertError.
void tst_DateTexts::bindValue() {
    QLocale::setDefault(QLocale("de_DE"));
    QCOMPARE(DateTimeValue("14.03.2004 14:05").toDateTime(),
             QDateTime(QDate(2004, 3, 14), QTime(14, 5)));
    const QVariant empty = DateTimeValue("  ");
    QVERIFY(empty.isNull());
    // The null value still carries the QDateTime type rather than being an untyped QVariant.
    QCOMPARE(empty.metaType(), QMetaType::fromType<QDateTime>());
    QVERIFY_THROWS_EXCEPTION(ConvertError, DateTimeValue("32.01.2004"));
}

QTEST_GUILESS_MAIN(tst_DateTexts)
#include "tst_DateTexts.moc"
