/*
 * Table-driven checks of the time formatting functions. texts_data builds rows of function name,
 * input value and expected string, and texts dispatches on the name to the matching function.
 * Further slots check that the gap text keeps its decimal point under a German locale and that a
 * duration can be built from separate parts. A second table checks ParseDurationText's return
 * value and output value.
 */
#include "TimeTexts.h"

#include <QtTest>

class TimeTextsTest : public QObject {
    Q_OBJECT

private slots:
    void texts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int32_t>("value");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, int32_t value, const char* expected) {
            // Rows repeat the same name, so the value joins it in the tag, as in "Gap 1234", to
            // keep each row's tag distinct.
            const QByteArray tag = QByteArray(name) + ' ' + QByteArray::number(value);
            QTest::newRow(tag.constData())
                << QString::fromLatin1(name) << value << QString::fromLatin1(expected);
        };
        // Lap time: minutes are never reduced to hours.
        row("LapTime", 0, "0:00.000");
        // 65432 ms is 65 s and 432 ms, that is 1 minute 5 seconds; 3725500 ms below gives 62
        // minutes 5.5 seconds.
        row("LapTime", 65432, "1:05.432");
        row("LapTime", 3725500, "62:05.500");
        row("LapTime", 9007, "0:09.007");
        row("LapTime", 600000, "10:00.000");
        // Best time: the same with two-digit minutes.
        row("BestTime", 0, "00:00.000");
        row("BestTime", 65432, "01:05.432");
        row("BestTime", 3725500, "62:05.500");
        // Total time: hours split off.
        row("TotalTime", 65432, "00:01:05.432");
        row("TotalTime", 3725500, "01:02:05.500");
        // 363599999 ms is 363599 s plus 999 ms, that is 100 h 59 min 59 s, so the hours field
        // grows beyond two digits.
        row("TotalTime", 363599999, "100:59:59.999");
        // Gap: two decimals, always a point, rounded like printf.
        row("Gap", 0, "0.00 sec.");
        row("Gap", 1234, "1.23 sec.");
        row("Gap", 1236, "1.24 sec.");
        row("Gap", 1005, "1.01 sec."); // 1005 x 0.001 lies just above 1.005
        // Exact halves go to the even digit, as printf does.
        row("Gap", -1125, "-1.12 sec.");
        row("Gap", -1375, "-1.38 sec.");
        row("Gap", 2675, "2.68 sec."); // 2675 x 0.001 lies just above 2.675
        row("Gap", 90000, "90.00 sec.");
        // Duration from whole seconds.
        row("Duration", 0, "00:00:00");
        row("Duration", 300, "00:05:00");
        row("Duration", 3723, "01:02:03");
        row("Duration", 86399, "23:59:59");
        // Wall clock: value is the second of the day.
        row("Clock", 0, "00:00");
        // 14:07:59 shows as 14:07: the seconds are dropped, not rounded up.
        row("Clock", 14 * 3600 + 7 * 60 + 59, "14:07");
        row("Clock", 23 * 3600 + 59 * 60, "23:59");
    }
    void texts() {
        QFETCH(QString, name);
        QFETCH(int32_t, value);
        QFETCH(QString, expected);
        QString text;
        // A name matching no branch leaves text empty, so the comparison fails rather than passing
        // silently.
        if (name == QLatin1String("LapTime"))
            text = LapTimeText(value);
        else if (name == QLatin1String("BestTime"))
            text = BestTimeText(value);
        else if (name == QLatin1String("TotalTime"))
            text = TotalTimeText(value);
        else if (name == QLatin1String("Gap"))
            text = GapText(value);
        else if (name == QLatin1String("Duration"))
            text = DurationText(value);
        else if (name == QLatin1String("Clock"))
            text = ClockText(QDateTime(QDate(2024, 3, 31), QTime(0, 0).addSecs(value)));
        QCOMPARE(text, expected);
    }

    void gapIgnoresTheLocale() {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German));
        // If the system lacks this locale, setlocale changes nothing and only the Qt default
        // locale is German.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        const QString text = GapText(1500);
        // Both locales are put back before QCOMPARE, since a failing QCOMPARE returns from the
        // slot and would leave them set for later tests.
        std::setlocale(LC_NUMERIC, "C");
        QLocale::setDefault(before);
        QCOMPARE(text, QStringLiteral("1.50 sec."));
    }

    void durationParts() { QCOMPARE(DurationText(1, 2, 3), QStringLiteral("01:02:03")); }

    void parseDuration_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int32_t>("seconds");
        QTest::newRow("five minutes") << "00:05:00" << true << 300;
        QTest::newRow("short fields") << "1:2:3" << true << 3723;
        QTest::newRow("blanks around") << " 00:10:00 " << true << 600;
        QTest::newRow("two fields") << "05:00" << false << -1;
        QTest::newRow("letters") << "aa:bb:cc" << false << -1;
        QTest::newRow("empty") << "" << false << -1;
    }
    void parseDuration() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int32_t, seconds);
        // Starting at -1 lets the failing rows pass whether the parser leaves the output alone or
        // writes -1, while successful rows must overwrite it.
        int32_t parsed = -1;
        QCOMPARE(ParseDurationText(text, parsed), ok);
        QCOMPARE(parsed, seconds);
    }
};

QTEST_GUILESS_MAIN(TimeTextsTest)
#include "tst_TimeTexts.moc"
