#include "Standings.h"

#include <QtTest>

namespace {
LaneStanding lane(int index, int32_t laps, int32_t total, int32_t best = 0, bool aktiv = true,
                  const QString& name = QString()) {
    LaneStanding l;
    l.Lane = index;
    l.Aktiv = aktiv;
    l.DriverName = name.isEmpty() ? QStringLiteral("D%1").arg(index + 1) : name;
    l.LapsTotal = laps;
    l.TicksTotal = total;
    l.TicksBest = best;
    return l;
}

QStringList texts(const StandingsRow& r) {
    return {r.Position, r.Driver, r.Laps, r.Time};
}
} // namespace

class tst_Standings : public QObject {
    Q_OBJECT
private slots:
    void lapLogLine_data();
    void lapLogLine();
    void orderAndColumnTexts();
    void tiesAndHiddenLanes();
    void leaderAndBestMarkers();
    void initHeatResult();
};

void tst_Standings::lapLogLine_data() {
    QTest::addColumn<int>("lane");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("laps");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("line");
    QTest::newRow("example") << 1 << "ABC" << 12 << 6789 << 10.0
                             << "Track 2 [ABC         ]:   12.Lap   6.789 sec =   5.30 km/h";
    QTest::newRow("untimed lap has no speed")
        << 0 << "X" << 1 << 0 << 10.0
        << "Track 1 [X           ]:    1.Lap   0.000 sec =   0.00 km/h";
    QTest::newRow("umlauts pad by characters")
        << 7 << QString::fromUtf8("Jürgen") << 10000 << 65432 << 12.5
        << QString::fromUtf8("Track 8 [Jürgen      ]: 10000.Lap  65.432 sec =   0.69 km/h");
    QTest::newRow("long name is not cut")
        << 2 << "ABCDEFGHIJKLMN" << 3 << 1234 << 20.0
        << "Track 3 [ABCDEFGHIJKLMN]:    3.Lap   1.234 sec =  58.35 km/h";
}

void tst_Standings::lapLogLine() {
    QFETCH(int, lane);
    QFETCH(QString, name);
    QFETCH(int, laps);
    QFETCH(int, ticks);
    QFETCH(double, length);
    QFETCH(QString, line);
    Standings s;
    s.LogLap(lane, name, laps, ticks, length);
    QCOMPARE(s.LapLog, QStringList{line});
}

void tst_Standings::orderAndColumnTexts() {
    Standings s;
    const auto up =
        s.Update({lane(0, 5, 30000), lane(1, 5, 31230), lane(2, 4, 29000)}, false, true);
    QCOMPARE(up.Rows.size(), size_t(3));
    QCOMPARE(texts(up.Rows[0]), (QStringList{"1", "D1", "5", "00:00:30.000"}));
    QCOMPARE(texts(up.Rows[1]), (QStringList{"2", "D2", "5", "-1.23 sec."}));
    QCOMPARE(texts(up.Rows[2]), (QStringList{"3", "D3", "4", "-1 Laps"}));

    // More laps beat a shorter time; two laps behind reads -2 Laps.
    const auto up2 =
        s.Update({lane(0, 3, 20000), lane(1, 5, 40000), lane(2, 5, 39000)}, false, true);
    QCOMPARE(up2.Rows[0].Lane, 2);
    QCOMPARE(up2.Rows[1].Time, QStringLiteral("-1.00 sec."));
    QCOMPARE(up2.Rows[2].Time, QStringLiteral("-2 Laps"));
}

void tst_Standings::tiesAndHiddenLanes() {
    Standings s;
    // Equal laps and time: the lower lane first.
    auto up = s.Update({lane(0, 2, 9000), lane(1, 3, 12000), lane(2, 3, 12000)}, false, false);
    QCOMPARE(up.Rows[0].Lane, 1);
    QCOMPARE(up.Rows[1].Lane, 2);
    QCOMPARE(up.Rows[1].Time, QStringLiteral("0.00 sec."));

    // An inactive leader is not listed, yet its figures still set the column
    // texts and the numbering of the listed rows starts at 1; a lane without
    // counted time is left out.
    up = s.Update({lane(0, 6, 30000, 0, false), lane(1, 6, 31000), lane(2, 0, 0)}, false, false);
    QCOMPARE(up.Rows.size(), size_t(1));
    QCOMPARE(texts(up.Rows[0]), (QStringList{"1", "D2", "6", "-1.00 sec."}));
    QCOMPARE(s.LeaderLane, 0);
}

void tst_Standings::leaderAndBestMarkers() {
    // First lap of a heat on lane 3: leader and best lap move there, the
    // change of leader is announced.
    Standings heat;
    auto up = heat.Update({lane(0, 0, 0), lane(1, 0, 0), lane(2, 1, 5000, 5000)}, false, true);
    QVERIFY(up.LeaderMoved && up.ShowLeader && up.PlayLeaderSound && up.BestMoved);
    QCOMPARE(heat.LeaderLane, 2);
    QCOMPARE(heat.BestLane, 2);
    // The same leader again: nothing moves, nothing plays.
    up = heat.Update({lane(0, 0, 0), lane(1, 0, 0), lane(2, 2, 9000, 4000)}, false, true);
    QVERIFY(!up.LeaderMoved && !up.PlayLeaderSound && !up.BestMoved);
    // Sound switch off: the marker moves silently.
    up = heat.Update({lane(0, 3, 8000, 2000), lane(1, 0, 0), lane(2, 2, 9000, 4000)}, false, false);
    QVERIFY(up.LeaderMoved && up.ShowLeader && !up.PlayLeaderSound);
    QCOMPARE(heat.BestLane, 0);

    // In training the leader is tracked but neither shown nor heard; the best
    // lap marker is shown.
    Standings training;
    up = training.Update({lane(0, 0, 0), lane(1, 0, 0), lane(2, 1, 5000, 5000)}, true, true);
    QVERIFY(up.LeaderMoved && !up.ShowLeader && !up.PlayLeaderSound && up.BestMoved);

    // A lane whose only laps were untimed (best 0) ranks behind any best lap;
    // a best lap of a lane without laps counts as none.
    Standings s;
    up = s.Update({lane(0, 2, 9000, 0), lane(1, 1, 7000, 7000), lane(2, 0, 0, 1000)}, false, true);
    QCOMPARE(s.BestLane, 1);
    // Nobody has a timed lap yet: no best-lap marker at all.
    Standings none;
    up = none.Update({lane(0, 1, 0, 0), lane(1, 1, 0, 0)}, false, true);
    QVERIFY(!up.BestMoved);
    QCOMPARE(none.BestLane, -1);
}

void tst_Standings::initHeatResult() {
    Standings s;
    s.HeatResult[1].FullName = QStringLiteral("Anna Berg");
    s.HeatResult[1].Laps = 12.05;
    s.HeatResult[1].TotalTime = 99;
    const int32_t colors[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<LaneStanding> lanes;
    for (int i = 0; i < 8; ++i)
        lanes.push_back(lane(i, 3, 1000, 0, i < 2));
    s.InitHeatResult(lanes, colors);
    const HeatResultRow& r = s.HeatResult[1];
    QCOMPARE(r.StartLane, 2);
    QVERIFY(r.Active);
    QCOMPARE(r.ShortName, QStringLiteral("D2"));
    QCOMPARE(r.Color, 2);
    QCOMPARE(r.Laps, 0.0);
    QCOMPARE(r.TotalTime, 0);
    QCOMPARE(r.FullName, QStringLiteral("Anna Berg"));
    QVERIFY(!s.HeatResult[7].Active);
    QCOMPARE(s.HeatResult[7].StartLane, 8);
}

QTEST_APPLESS_MAIN(tst_Standings)
#include "tst_Standings.moc"
