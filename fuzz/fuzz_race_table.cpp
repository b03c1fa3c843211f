// The race table's date and heat duration as the operator types them, in
// locales with other date orders, separators and digits. What the dialog
// takes is what is stored and what the heats then run: an accepted date is
// the day the database gets and shows back in the field unchanged, an
// accepted duration reads as the same hours, minutes and seconds wherever
// the program reads it; a stored date always fills the field with a text
// the dialog takes; every refusal says why.
#include "FuzzInput.h"

#include "DateTexts.h"
#include "RaceTableFields.h"
#include "TimeTexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

namespace {
// What the operator can type into the field: mostly what its mask lets
// through, sometimes anything.
QString typed(FuzzInput& in, const QString& pattern) {
    QString s;
    for (const QChar c : pattern) {
        const uint8_t kind = in.byte();
        if (kind < 40)
            s += QChar(static_cast<char16_t>(in.u16())); // anything at all
        else if (kind < 60)
            s += QLatin1Char(' '); // a place left blank
        else if (c == QLatin1Char('9'))
            s += QChar(u'0' + kind % 10);
        else
            s += c;
    }
    return s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool utc = qputenv("TZ", "UTC"); // no day without midnight
    (void)utc;
    static const char* const locales[] = {"de_DE", "en_US", "en_GB", "sv_SE", "fr_FR",
                                          "ar_EG", "fa_IR", "ja_JP", "ko_KR", "ru_RU"};
    FuzzInput in(data, size);
    QLocale::setDefault(
        QLocale(QString::fromLatin1(locales[in.range(0, sizeof locales / sizeof locales[0] - 1)])));

    // The date field: the mask's shape with the locale's separators.
    QString dateMask = RaceTableFields::DateMask();
    dateMask.chop(2); // ";_"
    dateMask.remove(QLatin1Char('\\'));
    const QString dateText = in.byte() < 30 ? in.text(12) : typed(in, dateMask);
    const QString dateWhy = RaceTableFields::DateRefusal(dateText);
    if (dateWhy.isEmpty()) {
        const QDate date = QDate::fromString(dateText, RaceTableFields::DateFieldFormat());
        FUZZ_REQUIRE(date.isValid());
        FUZZ_REQUIRE(RaceTableFields::DateFieldText(date) == dateText);
        // What the database is given, and what the field shows after that.
        const QVariant stored = DateTimeValue(dateText);
        FUZZ_REQUIRE(stored.toDateTime().date() == date);
        FUZZ_REQUIRE(RaceTableFields::DateFieldTextOf(DateTimeText(stored.toDateTime())) ==
                     dateText);
    }

    // A stored date (any day the table can hold) fills the field so that OK
    // takes it as it is.
    const QDate day(static_cast<int>(in.range(1900, 2099)), static_cast<int>(in.range(1, 12)),
                    static_cast<int>(in.range(1, 31)));
    if (day.isValid()) {
        const QString shown =
            RaceTableFields::DateFieldTextOf(DateTimeText(QDateTime(day, QTime(0, 0))));
        FUZZ_REQUIRE(shown == RaceTableFields::DateFieldText(day));
        FUZZ_REQUIRE(RaceTableFields::DateRefusal(shown).isEmpty());
    }

    // The duration field "hh:mm:ss".
    const QString durationText =
        in.byte() < 30 ? in.text(10) : typed(in, QStringLiteral("99:99:99"));
    const QString durationWhy = RaceTableFields::DurationRefusal(durationText);
    if (durationWhy.isEmpty()) {
        int32_t seconds = -1;
        FUZZ_REQUIRE(ParseDurationText(durationText, seconds));
        const int hours = durationText.left(2).toInt();
        const int minutes = durationText.mid(3, 2).toInt();
        const int secs = durationText.mid(6, 2).toInt();
        FUZZ_REQUIRE(minutes <= 59 && secs <= 59);
        FUZZ_REQUIRE(seconds == hours * 3600 + minutes * 60 + secs);
        FUZZ_REQUIRE(DurationText(seconds) == durationText);
    }
    return 0;
}
