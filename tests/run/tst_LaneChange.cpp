#include "LaneChange.h"
#include "TRaceDriverA.h"

#include <QtTest>
#include <memory>

// The lane rotation between heats and the ranking at the end of a run.

namespace {
struct EightLanes {
    std::array<std::unique_ptr<TRaceDriverA>, 8> objects;
    LaneChange::Lanes lanes{};
    EightLanes() {
        for (size_t i = 0; i < 8; ++i) {
            objects[i] = std::make_unique<TRaceDriverA>();
            lanes[i] = objects[i].get();
            lanes[i]->Reset(6, true);
        }
    }
    TRaceDriverA& operator[](int i) { return *lanes[size_t(i)]; }
};
} // namespace

class tst_LaneChange : public QObject {
    Q_OBJECT
private slots:
    void rotation_data();
    void rotation();
    void driverMovesLaneStays();
    void ranking();
};

void tst_LaneChange::rotation_data() {
    QTest::addColumn<int>("lanes");
    QTest::addColumn<QString>("cycle"); // lane numbers one driver visits, from lane 1
    QTest::newRow("1") << 1 << "1";
    QTest::newRow("2") << 2 << "1 2";
    QTest::newRow("3") << 3 << "1 3 2";
    QTest::newRow("4") << 4 << "1 3 4 2";
    QTest::newRow("5") << 5 << "1 3 5 4 2";
    QTest::newRow("6") << 6 << "1 3 5 6 4 2";
    QTest::newRow("7") << 7 << "1 3 5 7 6 4 2";
    QTest::newRow("8") << 8 << "1 3 5 7 8 6 4 2";
}

void tst_LaneChange::rotation() {
    QFETCH(int, lanes);
    QFETCH(QString, cycle);
    const std::array<int, 8> t = LaneChange::Targets(lanes);
    // One driver's way from lane 1 over as many heats as lanes.
    QStringList way;
    int lane = 0;
    for (int heat = 0; heat < lanes; ++heat) {
        way << QString::number(lane + 1);
        lane = t[size_t(lane)];
    }
    QCOMPARE(way.join(' '), cycle);
    QCOMPARE(lane, 0); // back where the driver began
    // Every lane is the target of exactly one lane: nobody collides.
    QList<int> targets(t.begin(), t.begin() + lanes);
    std::sort(targets.begin(), targets.end());
    for (int i = 0; i < lanes; ++i)
        QCOMPARE(targets[i], i);
}

void tst_LaneChange::driverMovesLaneStays() {
    EightLanes l;
    for (int i = 0; i < 4; ++i) {
        l[i].SetTrackName(QStringLiteral("Bahn %1").arg(i + 1));
        l[i].SetColorTrack(QColor(10 * i, 0, 0));
    }
    TRaceDriverA& ann = l[0];
    ann.SetDriverName("ANN");
    ann.SetFullName("Ann Zoë");
    ann.SetCar("GT40");
    ann.SetStartTrack(0);
    ann.SetAktiv(true);
    ann.SetLaps(3);
    ann.SetLapsTotal(7);
    ann.TicksLapStart = 21000;
    ann.SetTicksLap(7100);
    ann.SetTicksBest(6900);
    ann.SetTicksTotal(21000);
    ann.Started = true;
    // Lane 3 holds a faster best lap of its own driver: it must not stay.
    l[2].SetDriverName("CID");
    l[2].SetTicksBest(5000);
    l[2].NewLap = true;
    l[2].CarryOver = true;
    l[3].SetAktiv(false); // no driver on lane 4

    LaneChange::Rotate(l.lanes, 4);

    const TRaceDriverA& moved = l[2]; // lane 1 → lane 3
    QCOMPARE(moved.DriverName(), QStringLiteral("ANN"));
    QCOMPARE(moved.FullName(), QStringLiteral("Ann Zoë"));
    QCOMPARE(moved.Car(), QStringLiteral("GT40"));
    QCOMPARE(moved.StartTrack(), 0);
    QVERIFY(moved.Aktiv());
    QCOMPARE(moved.Laps(), 3);
    QCOMPARE(moved.LapsTotal(), 7);
    QCOMPARE(moved.TicksLapStart, 21000);
    QCOMPARE(moved.TicksLap(), 7100);
    QCOMPARE(moved.TicksBest(), 6900);
    QCOMPARE(moved.TicksTotal(), 21000);
    QVERIFY(moved.Started);
    // What belongs to the lane stays with it.
    QCOMPARE(moved.TrackName(), QStringLiteral("Bahn 3"));
    QCOMPARE(moved.ColorTrack(), QColor(20, 0, 0));
    QVERIFY(moved.NewLap && moved.CarryOver);
    // CID went from lane 3 to lane 4.
    QCOMPARE(l[3].DriverName(), QStringLiteral("CID"));
    QCOMPARE(l[3].TicksBest(), 5000);
    // Lane 2 (no driver, from lane 4) shows an unused lane, lane 3 the count.
    QCOMPARE(l[1].Shown(LaneDisplay::Field::BigFigure), TRaceDriverA::InactiveFigure());
    QCOMPARE(l[2].Shown(LaneDisplay::Field::BigFigure), TRaceDriverA::LapFigure(3));
}

void tst_LaneChange::ranking() {
    EightLanes l;
    // lane: name, active, start lane, laps, total ms, segments
    struct In {
        const char* name;
        bool active;
        int start, laps, total, segments;
    };
    const In in[4] = {{"ANN", true, 2, 12, 301000, 5},
                      {"BOB", true, 0, 12, 299500, 5}, // same laps, faster: ahead of ANN
                      {"CID", false, 1, 30, 100000, 0}, // inactive: ranked, no place
                      {"DAN", true, 3, 12, 250000, 4}};
    std::array<int32_t, 8> segments{};
    for (int i = 0; i < 4; ++i) {
        l[i].SetDriverName(in[i].name);
        l[i].SetAktiv(in[i].active);
        l[i].SetStartTrack(in[i].start);
        l[i].SetLapsTotal(in[i].laps);
        l[i].SetTicksTotal(in[i].total);
        l[i].SetPlace(9);
        segments[size_t(i)] = in[i].segments;
    }
    const std::array<int32_t, 8> colours{100, 101, 102, 103, 104, 105, 106, 107};
    std::array<HeatResultRow, 8> rows{};
    LaneChange::BuildHeatResult(l.lanes, 4, segments, colours, rows);

    QStringList order;
    for (int k = 0; k < 4; ++k)
        order << rows[size_t(k)].ShortName;
    QCOMPARE(order, (QStringList{"CID", "BOB", "ANN", "DAN"}));
    QCOMPARE(rows[1].Laps, 12.05);
    QCOMPARE(rows[1].StartLane, 1);
    QCOMPARE(rows[1].Color, 100);
    QCOMPARE(rows[1].LaneIndex, 1);
    QCOMPARE(l[1].Place(), 1); // BOB
    QCOMPARE(l[0].Place(), 2); // ANN
    QCOMPARE(l[3].Place(), 3); // DAN, 12.04
    QCOMPARE(l[2].Place(), 9); // CID keeps what it had
}

QTEST_MAIN(tst_LaneChange)
#include "tst_LaneChange.moc"
