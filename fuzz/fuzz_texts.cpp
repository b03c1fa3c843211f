// Date, time and duration texts in locales with other orders, separators,
// day-half words and digits: every value shown reads back as itself, a text
// that is read gives a value whose text reads back the same, and a text that
// cannot be read is refused with a message.
#include "FuzzInput.h"

#include "ConvertError.h"
#include "DateTexts.h"
#include "TimeTexts.h"

#include <QCoreApplication>
#include <QLocale>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool utc = qputenv("TZ", "UTC"); // no day without 02:30
    (void)utc;
    static const char* const locales[] = {"de_DE", "en_US", "en_GB", "sv_SE", "da_DK",
                                          "fi_FI", "es_ES", "ar_EG", "fa_IR", "bn_BD",
                                          "ko_KR", "ja_JP", "zh_CN", "fr_FR", "ru_RU"};
    FuzzInput in(data, size);
    QLocale::setDefault(
        QLocale(QString::fromLatin1(locales[in.range(0, sizeof locales / sizeof locales[0] - 1)])));

    const QDate date(static_cast<int>(in.range(1, 9999)), static_cast<int>(in.range(1, 12)),
                     static_cast<int>(in.range(1, 28)));
    const QTime time(static_cast<int>(in.range(0, 23)), static_cast<int>(in.range(0, 59)),
                     static_cast<int>(in.range(0, 59)));
    const QDateTime value(date, time);
    FUZZ_REQUIRE(DateTimeFromText(DateTimeText(value)) == value);
    if (time != QTime(0, 0)) {
        const QString alone = QLocale().toString(time, LongTimeFormat());
        FUZZ_REQUIRE(DateTimeFromText(alone) == QDateTime(ZeroDate(), time));
    }

    const QString text = in.text(30);
    const QDateTime read = DateTimeFromText(text);
    if (read.isValid())
        FUZZ_REQUIRE(DateTimeFromText(DateTimeText(read)) == read);
    bool refused = false;
    try {
        DateTimeValue(text);
    } catch (const ConvertError&) {
        refused = true;
    }
    FUZZ_REQUIRE(refused == (!read.isValid() && !text.trimmed().isEmpty()));

    const int32_t seconds = static_cast<int32_t>(in.range(0, 99 * 3600 + 59 * 60 + 59));
    int32_t back = -1;
    FUZZ_REQUIRE(ParseDurationText(DurationText(seconds), back) && back == seconds);
    if (ParseDurationText(text, back)) {
        int32_t again = -1;
        FUZZ_REQUIRE(ParseDurationText(DurationText(back), again) && again == back);
    }
    LapTimeText(static_cast<int32_t>(in.u32()));
    TotalTimeText(static_cast<int32_t>(in.u32()));
    return 0;
}
