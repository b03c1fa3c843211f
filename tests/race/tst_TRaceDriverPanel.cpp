/*
 * Drives a TRaceDriverPanel bound to a TRaceDriverA lane and checks what it shows by looking up
 * its child widgets by object name. The geometry test resizes the panel and compares each child's
 * rectangle and bold font pixel size. The other tests change the lane through its setters, Reset
 * and AddLap, then read the labels' texts and palette colours; no panel method is called in
 * between. The last test shows the lane's display pointer being cleared when the panel is
 * destroyed.
 */
#include "TRaceDriverA.h"
#include "TRaceDriverPanel.h"

#include <QLabel>
#include <QtTest>

namespace {
// Stops the whole run with qFatal instead of returning null, so a renamed child fails at once
// rather than as a null dereference in the callers.
QWidget* child(const QWidget& panel, const char* name) {
    auto* w = panel.findChild<QWidget*>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}
QString text(const QWidget& panel, const char* name) {
    // Precondition: the named child is a QLabel, because the cast does not check the type.
    return static_cast<QLabel*>(child(panel, name))->text();
}
QColor textColour(const QWidget& panel, const char* name) {
    return child(panel, name)->palette().color(QPalette::WindowText);
}
} // namespace

class TRaceDriverPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Geometry and font pixel size of every element after a resize to
    // `width`. Fonts: points = size x width / 104, truncated, then pixels at
    // 96 dpi (9 pt is 12 px, 21 pt is 28 px, ...).
    void geometry_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("viewTotal");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<QRect>>("rects"); // bar, driver, box, big, track, last, best
        QTest::addColumn<QList<int>>("fonts");   // driver, big, track, last, best
        // Each pair of rows differs only in viewTotal. Only the TrackLabel font changes (12
        // against 16 px, 17 against 24 px); every rectangle stays the same.
        QTest::newRow("design size, with total")
            << 94 << true << 148
            << QList<QRect>{{1, 1, 92, 9},   {1, 10, 92, 22}, {1, 32, 92, 62}, {0, 4, 92, 35},
                            {0, 40, 92, 22}, {0, 98, 94, 22}, {0, 121, 94, 22}}
            << QList<int>{12, 28, 12, 21, 21};
        QTest::newRow("design size, without total")
            << 94 << false << 148
            << QList<QRect>{{1, 1, 92, 9},   {1, 10, 92, 22}, {1, 32, 92, 62}, {0, 4, 92, 35},
                            {0, 40, 92, 22}, {0, 98, 94, 22}, {0, 121, 94, 22}}
            << QList<int>{12, 28, 16, 21, 21};
        // 141 is 1.5 × 94 and 222 is 1.5 × 148, so the height keeps the 148:94 ratio of the design
        // size.
        QTest::newRow("one and a half, with total")
            << 141 << true << 222
            << QList<QRect>{{1, 1, 139, 13},  {1, 14, 139, 33},  {1, 47, 139, 93}, {0, 6, 139, 52},
                            {0, 60, 139, 33}, {0, 147, 141, 33}, {0, 181, 141, 33}}
            << QList<int>{19, 43, 17, 32, 32};
        QTest::newRow("one and a half, without total")
            << 141 << false << 222
            << QList<QRect>{{1, 1, 139, 13},  {1, 14, 139, 33},  {1, 47, 139, 93}, {0, 6, 139, 52},
                            {0, 60, 139, 33}, {0, 147, 141, 33}, {0, 181, 141, 33}}
            << QList<int>{19, 43, 24, 32, 32};
    }
    void geometry() {
        QFETCH(int, width);
        QFETCH(bool, viewTotal);
        QFETCH(int, height);
        QFETCH(QList<QRect>, rects);
        QFETCH(QList<int>, fonts);
        TRaceDriverA lane;
        TRaceDriverPanel panel(&lane);
        lane.SetViewTotal(viewTotal);
        // The requested height of 30 is discarded; at 94 wide the check below expects 148.
        panel.resize(width, 30); // the height follows the width
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.size(), QSize(width, height));

        QList<QRect> seen;
        for (const char* n :
             {"ColourBar", "Driver", "LapsBox", "BigFigure", "TrackLabel", "LastLap", "BestLap"})
            seen << child(panel, n)->geometry();
        QCOMPARE(seen, rects);
        QList<int> sizes;
        // All five of these must be bold; ColourBar and LapsBox get no font check.
        for (const char* n : {"Driver", "BigFigure", "TrackLabel", "LastLap", "BestLap"}) {
            const QFont f = child(panel, n)->font();
            QVERIFY(f.bold());
            sizes << f.pixelSize();
        }
        QCOMPARE(sizes, fonts);
    }

    // Without AutoSize only the size is forced; the elements stay put.
    void fixedSizeKeepsTheLayout() {
        TRaceDriverA lane;
        TRaceDriverPanel panel(&lane);
        panel.show(); // a hidden widget gets its resize events only when shown
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.resize(141, 222);
        const QRect big = child(panel, "BigFigure")->geometry();
        lane.SetAutoSize(false);
        // Turning AutoSize off at once sets the fixed size 104 × 148, whatever the panel was
        // before (141 × 222 here), and later resizes are refused.
        QCOMPARE(panel.size(), QSize(104, 148));
        panel.resize(300, 300);
        QCOMPARE(panel.size(), QSize(104, 148));
        // BigFigure keeps the rectangle it had at 141 wide, so the layout is not redone for the
        // forced size.
        QCOMPARE(child(panel, "BigFigure")->geometry(), big);
        QVERIFY(!panel.hasHeightForWidth());
    }

    // The main window's lanes, after a reset and two laps of the second heat
    // with five laps carried from the first.
    void labelsShowTheLane() {
        TRaceDriverA lane;
        TRaceDriverPanel panel(&lane);
        QCOMPARE(panel.Lane(), &lane);
        lane.SetProfi(true);
        lane.SetViewTotal(true);
        lane.SetTrackName(QStringLiteral("Bahn 3"));
        lane.SetColorTrack(QColor(192, 192, 192));
        lane.SetDriverName(QStringLiteral("MAX"));
        lane.SetAktiv(false);
        // A reset while inactive shows dashes in the big figure and zero laps on the track label.
        lane.Reset(6, true);
        QCOMPARE(text(panel, "BigFigure"), QStringLiteral("- - - -"));
        QCOMPARE(text(panel, "TrackLabel"), QStringLiteral("Bahn 3   0000"));

        lane.SetAktiv(true);
        lane.SetLapsTotal(5);
        // Only two of the three crossings count as laps, as TrackLabel's 0002 shows. BigFigure's
        // 0007 is the 5 carried laps plus these 2.
        for (int32_t t : {900, 7432, 14000})
            lane.AddLap(t);
        QCOMPARE(text(panel, "Driver"), QStringLiteral("MAX"));
        QCOMPARE(text(panel, "BigFigure"), QStringLiteral("0007"));
        QCOMPARE(text(panel, "TrackLabel"), QStringLiteral("Bahn 3   0002"));
        // The last lap is 14000 − 7432 = 6568 ms, shown as minutes, seconds and milliseconds.
        // Since it is also the best, the other counted lap was longer.
        QCOMPARE(text(panel, "LastLap"), QStringLiteral("0:06.568"));
        QCOMPARE(text(panel, "BestLap"), QStringLiteral("0:06.568"));
        QCOMPARE(child(panel, "ColourBar")->palette().color(QPalette::Window),
                 QColor(192, 192, 192));
        // The panel sets these colours itself: a green big figure, a yellow track label and a dark
        // red best lap on a black laps box. The panel background and the bar take the lane colour.
        QCOMPARE(textColour(panel, "BigFigure"), QColor(0, 255, 0));
        QCOMPARE(textColour(panel, "TrackLabel"), QColor(Qt::yellow));
        QCOMPARE(textColour(panel, "BestLap"), QColor(128, 0, 0));
        QCOMPARE(child(panel, "LapsBox")->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(panel.palette().color(QPalette::Window), QColor(192, 192, 192));
    }

    void destroyedPanelUnbindsItself() {
        TRaceDriverA lane;
        { TRaceDriverPanel panel(&lane); }
        // The panel's destructor cleared the lane's display pointer, so the following SetLaps runs
        // with no panel to update.
        QCOMPARE(lane.Display(), nullptr);
        lane.SetLaps(4);
    }
};

QTEST_MAIN(TRaceDriverPanelTest)
#include "tst_TRaceDriverPanel.moc"
