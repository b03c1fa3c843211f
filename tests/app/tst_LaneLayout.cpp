/*
 * Checks LaneLayout's arithmetic against hand-worked numbers: lane sizes and left edges, the info
 * line, lane top and markers, list and header column widths, and the fitting variant for wide, low
 * windows. Each expectation is a truncated floating-point value, so a change in the order of
 * rounding shows up here as a one-pixel difference.
 */
#include "LaneLayout.h"

#include <QtTest>

class tst_LaneLayout : public QObject {
    Q_OBJECT
private slots:
    void lanes_data();
    void lanes();
    void markersAndInfo();
    void listColumns();
    void wideLowWindows();
};

void tst_LaneLayout::lanes_data() {
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The rows show three width rules: one to four lanes share the design width, five and six
    // share client / 6 - 8, and seven or eight share (client - 4) / n - 6 with a fixed margin of
    // 6. Each left edge is the margin plus i steps of the unrounded width plus 6, truncated.
    QTest::addColumn<QList<int>>("lefts");
    // 784 x 0.1923077 - 8 = 142.769; 1.57 x that = 224.15; margin
    // trunc(784 - 595.08) = 188, halved 94, plus 4.
    QTest::newRow("4 lanes at design") << 784 << 4 << 142 << 224 << QList<int>{98, 246, 395, 544};
    // One lane keeps the four-lane width and is centred: trunc(784 - 148.77) = 635, halved 317,
    // plus 4 gives 321.
    QTest::newRow("1 lane") << 784 << 1 << 142 << 224 << QList<int>{321};
    // 784 / 6 - 8 = 122.667; margin trunc(784 - 6 x 128.667) = 12, 6 + 4.
    QTest::newRow("6 lanes") << 784 << 6 << 122 << 192 << QList<int>{10, 138, 267, 396, 524, 653};
    // Five lanes keep the six-lane width: trunc(784 - 5 x 128.667) = 140, halved 70, plus 4 gives
    // 74.
    QTest::newRow("5 lanes") << 784 << 5 << 122 << 192 << QList<int>{74, 202, 331, 460, 588};
    // (784 - 4) / 8 - 6 = 91.5; fixed margin 6.
    QTest::newRow("8 lanes") << 784 << 8 << 91 << 143
                             << QList<int>{6, 103, 201, 298, 396, 493, 591, 688};
    QTest::newRow("7 lanes full HD")
        << 1920 << 7 << 267 << 420 << QList<int>{6, 279, 553, 827, 1100, 1374, 1648};
}

void tst_LaneLayout::lanes() {
    QFETCH(int, clientWidth);
    QFETCH(int, n);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<int>, lefts);
    const LaneLayout l = LaneLayout::Compute(clientWidth, clientWidth, n, 520);
    QCOMPARE(l.laneWidth, width);
    QCOMPARE(l.laneHeight, height);
    QList<int> got;
    for (int i = 0; i < n; ++i)
        got << l.laneLeft[size_t(i)];
    QCOMPARE(got, lefts);
}

void tst_LaneLayout::markersAndInfo() {
    // Window of 800 (a = 1): info line at 206, lanes 20 above the help line.
    LaneLayout l = LaneLayout::Compute(800, 784, 4, 520);
    QCOMPARE(l.infoTop, 206);
    QCOMPARE(l.laneTop, 275); // 520 - 224.15 - 20, truncated
    // The marker offset is half the truncated lane width less 16: 142 / 2 = 71.
    QCOMPARE(l.markerOffset, 71 - 16);
    QCOMPARE(l.leaderMarkerTop, l.laneTop - 19);
    QCOMPARE(l.bestMarkerTop, l.laneTop + 224 + 1);
    // Twice as wide a window: info and gap scale with it.
    l = LaneLayout::Compute(1600, 1584, 4, 1000);
    QCOMPARE(l.infoTop, 412);
    QCOMPARE(l.laneTop, 494); // 1000 - 465.69 - 40
    // An odd lane width halves downwards.
    l = LaneLayout::Compute(800, 700, 8, 520);
    QCOMPARE(l.laneWidth, 81); // 696 / 8 - 6
    QCOMPARE(l.markerOffset, 40 - 16);
    QCOMPARE(LaneLayout::Compute(0, 784, 4, 520).infoTop, 206);
}

void tst_LaneLayout::listColumns() {
    using A = std::array<int, 4>;
    // Both splits scale with the width: 381 is 1.5 x 254 and gives 1.5 times each column, and 127
    // gives half of each header section.
    QCOMPARE(LaneLayout::ListColumns(254), (A{20, 100, 50, 78}));
    QCOMPARE(LaneLayout::HeaderSections(254), (A{22, 100, 50, 80}));
    QCOMPARE(LaneLayout::ListColumns(381), (A{30, 150, 75, 117}));
    QCOMPARE(LaneLayout::HeaderSections(127), (A{11, 50, 25, 40}));
}

void tst_LaneLayout::wideLowWindows() {
    // Where the lanes fit under the info line, nothing changes.
    const LaneLayout design = LaneLayout::ComputeFitting(784, 784, 4, 520, 206, 37);
    const LaneLayout plain = LaneLayout::Compute(784, 784, 4, 520);
    QCOMPARE(design.laneLeft, plain.laneLeft);
    QCOMPARE(design.laneTop, plain.laneTop);
    QCOMPARE(design.infoTop, plain.infoTop);

    // Full HD: the info line stays high, the lanes shrink below it, keep
    // their proportions and stay centred.
    const LaneLayout hd = LaneLayout::ComputeFitting(1920, 1920, 4, 987, 391, 70);
    QCOMPARE(hd.infoTop, 391);
    // The lanes start 20 (18 + 2) below the info line, here at 481, and end 48 above the bottom,
    // so the height is 458 and the width 458 / 1.57 = 291.
    QCOMPARE(hd.laneTop, 391 + 70 + 18 + 2);
    QCOMPARE(hd.laneHeight, 987 - 48 - 481);
    QCOMPARE(hd.laneWidth, int(458 / 1.57));
    const int right = hd.laneLeft[3] + hd.laneWidth;
    // Truncation can leave the two outer margins unequal, so centring is only checked to within 8
    // pixels.
    QVERIFY(qAbs(hd.laneLeft[0] - (1920 - right)) <= 8);
    QCOMPARE(hd.leaderMarkerTop, hd.laneTop - 19);
}

QTEST_APPLESS_MAIN(tst_LaneLayout)
#include "tst_LaneLayout.moc"
