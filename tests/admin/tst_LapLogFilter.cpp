/*
 * Tests the lap log filter with no window: LaneOfLine reads the lane number that follows a fixed
 * prefix and returns 0 when it finds none, and LinesOfLane keeps one lane's lines in log order.
 */
#include "LapLogFilter.h"

#include <QtTest>

class tst_LapLogFilter : public QObject {
    Q_OBJECT
private slots:
    void laneOfLine_data();
    void laneOfLine();
    void linesOfLaneKeepTheOrder();
};

void tst_LapLogFilter::laneOfLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lane");
    QTest::newRow("log line") << "Track 3 [CCC         ]:    1.Lap   5.000 sec =   7.20 km/h" << 3;
    QTest::newRow("no blank") << "Track8[H]" << 8;
    QTest::newRow("several blanks and a tab") << "Track  \t 5 x" << 5;
    QTest::newRow("two digits") << "Track 12 [X]" << 12;
    // "Bahn " has the same length as "Track" and still yields 2, so the letters of the prefix are
    // not compared.
    QTest::newRow("prefix is not looked at") << "Bahn  2: 1.Lap" << 2;
    QTest::newRow("no digits") << "Track [X]: 1.Lap" << 0;
    QTest::newRow("sign is no digit") << "Track -3" << 0;
    QTest::newRow("just the prefix") << "Track" << 0;
    QTest::newRow("shorter than the prefix") << "Tr" << 0;
    QTest::newRow("empty") << "" << 0;
    // A value beyond the range of int gives 0 rather than a wrapped number.
    QTest::newRow("number far too large") << "Track 99999999999999999999 x" << 0;
}

void tst_LapLogFilter::laneOfLine() {
    QFETCH(QString, line);
    QFETCH(int, lane);
    QCOMPARE(LapLogFilter::LaneOfLine(line), lane);
}

void tst_LapLogFilter::linesOfLaneKeepTheOrder() {
    const QStringList log{"Track 2 a", "Track 1 b", "no lane", "Track 2 c", "Track 21 d"};
    // "Track 21 d" must not match lane 2, because the number is compared whole and not by its
    // leading digits.
    QCOMPARE(LapLogFilter::LinesOfLane(log, 2), (QStringList{"Track 2 a", "Track 2 c"}));
    // Lane 0 returns the whole log unchanged, including the line that has no lane.
    QCOMPARE(LapLogFilter::LinesOfLane(log, 0), log);
    QCOMPARE(LapLogFilter::LinesOfLane(log, 5), QStringList{});
}

QTEST_APPLESS_MAIN(tst_LapLogFilter)
#include "tst_LapLogFilter.moc"
