#include "CorrectedLaps.h"

#include <QTest>

// A lane's laps from its pass log and the corrections in force: each verb on
// a small heat, with the lap list, the count, the best lap and the clock.
namespace {
using LapCorrections::Verb;

struct Pass {
    int32_t seq;
    int32_t ticks;
    PassKind kind;
};
struct Corr {
    Verb verb;
    int32_t seq;
    int32_t splitAt = 0;
    bool undone = false;
};

// Lane 2 of heat 1: armed at 0.4 s, laps at 7.0, 14.1, 28.5 (a missed pass
// at about 21.3), a refused contact, 35.6 and a double trigger at 36.1 that
// the minimum lap time let through.
std::vector<Pass> heat() {
    return {{1, 400, PassKind::Armed},   {3, 7000, PassKind::Timed},
            {5, 14100, PassKind::Timed}, {7, 28500, PassKind::Timed},
            {8, 28600, PassKind::Refused}, {10, 35600, PassKind::Timed},
            {12, 36100, PassKind::Timed}};
}

// "start-end" with t timed, ~ estimated, x thrown out, * corrected.
QString lapText(const CorrectedLap& lap) {
    QString s = QStringLiteral("%1-%2").arg(lap.startTicks).arg(lap.endTicks);
    if (lap.timed)
        s += QLatin1Char('t');
    if (lap.estimated)
        s += QLatin1Char('~');
    if (lap.thrownOut)
        s += QLatin1Char('x');
    if (lap.corrected)
        s += QLatin1Char('*');
    return s;
}
} // namespace

class tst_CorrectedLaps : public QObject {
    Q_OBJECT
private slots:
    void derive_data();
    void derive();
};

void tst_CorrectedLaps::derive_data() {
    QTest::addColumn<std::vector<Pass>>("passes");
    QTest::addColumn<std::vector<Corr>>("corrections");
    QTest::addColumn<QStringList>("laps");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("best");
    QTest::addColumn<int>("lastEnd");
    QTest::addColumn<QList<int>>("notApplied"); // positions in corrections

    const QStringList asCounted{"0-7000t", "7000-14100t", "14100-28500t", "28500-35600t",
                                "35600-36100t"};
    QTest::newRow("as counted") << heat() << std::vector<Corr>{} << asCounted << 5 << 500
                                << 36100 << QList<int>{};
    QTest::newRow("split at the midpoint")
        << heat() << std::vector<Corr>{{Verb::Split, 7}}
        << QStringList{"0-7000t", "7000-14100t", "14100-21300~*", "21300-28500~*",
                       "28500-35600t", "35600-36100t"}
        << 6 << 500 << 36100 << QList<int>{};
    QTest::newRow("split at a chosen time")
        << heat() << std::vector<Corr>{{Verb::Split, 7, 21000}}
        << QStringList{"0-7000t", "7000-14100t", "14100-21000~*", "21000-28500~*",
                       "28500-35600t", "35600-36100t"}
        << 6 << 500 << 36100 << QList<int>{};
    // The double trigger removed: its lap and the next merge, the best lap
    // is a real one again; removing the last pass hands the lap back.
    QTest::newRow("remove merges two laps")
        << heat() << std::vector<Corr>{{Verb::Remove, 10}}
        << QStringList{"0-7000t", "7000-14100t", "14100-28500t", "28500-36100t*"} << 4 << 7000
        << 36100 << QList<int>{};
    QTest::newRow("remove the last pass")
        << heat() << std::vector<Corr>{{Verb::Remove, 12}}
        << QStringList{"0-7000t", "7000-14100t", "14100-28500t", "28500-35600t"} << 4 << 7000
        << 35600 << QList<int>{};
    // Thrown out: out of the count and the best lap, still on the clock.
    QTest::newRow("throw out keeps the clock")
        << heat() << std::vector<Corr>{{Verb::ThrowOut, 12}}
        << QStringList{"0-7000t", "7000-14100t", "14100-28500t", "28500-35600t",
                       "35600-36100tx*"}
        << 4 << 7000 << 36100 << QList<int>{};
    // The corrections of the whole path, then an undone one, then ones that
    // find nothing: a refused contact is no lap's end, a split moment outside
    // its lap, a split's missed pass cannot be named.
    QTest::newRow("split and remove, one undone")
        << heat()
        << std::vector<Corr>{{Verb::Split, 7}, {Verb::Remove, 10}, {Verb::ThrowOut, 3, 0, true}}
        << QStringList{"0-7000t", "7000-14100t", "14100-21300~*", "21300-28500~*",
                       "28500-36100t*"}
        << 5 << 7000 << 36100 << QList<int>{};
    QTest::newRow("nothing to act on")
        << heat()
        << std::vector<Corr>{{Verb::Remove, 8}, {Verb::Split, 5, 20000}, {Verb::Remove, 0}}
        << asCounted << 5 << 500 << 36100 << QList<int>{0, 1, 2};
    // A heat after a lane change: the first lap is counted untimed, and a
    // split of a merged lap halves what the merge made.
    QTest::newRow("untimed first lap, merge then split")
        << std::vector<Pass>{{1, 3000, PassKind::Untimed},
                             {2, 10000, PassKind::Timed},
                             {3, 17000, PassKind::Timed},
                             {4, 17500, PassKind::StartLights}}
        << std::vector<Corr>{{Verb::Remove, 1}, {Verb::Split, 2}}
        << QStringList{"0-5000~*", "5000-10000~*", "10000-17000t"} << 3 << 7000 << 17000
        << QList<int>{};
}

void tst_CorrectedLaps::derive() {
    QFETCH(std::vector<Pass>, passes);
    QFETCH(std::vector<Corr>, corrections);
    std::vector<LapPasses::Row> rows;
    for (const Pass& p : passes) {
        LapPasses::Row r;
        r.heat = 1;
        r.track = 2;
        r.seq = p.seq;
        r.ticks = p.ticks;
        r.kind = p.kind;
        rows.push_back(r);
    }
    // A pass of another lane in between is not this lane's.
    LapPasses::Row other = rows.front();
    other.track = 3;
    other.seq = 2;
    other.ticks = 5000;
    other.kind = PassKind::Timed;
    rows.insert(rows.begin() + 1, other);
    std::vector<LapCorrections::Row> corr;
    for (const Corr& c : corrections) {
        LapCorrections::Row r;
        r.corrID = int32_t(corr.size()) + 1;
        r.heat = 1;
        r.track = 2;
        r.verb = c.verb;
        r.passSeq = c.seq;
        r.splitAt = c.splitAt;
        r.undone = c.undone;
        corr.push_back(r);
    }
    // A correction of another lane and another heat is left alone.
    LapCorrections::Row elsewhere = corr.empty() ? LapCorrections::Row{} : corr.front();
    elsewhere.corrID = 99;
    elsewhere.track = 3;
    elsewhere.passSeq = 2;
    elsewhere.verb = Verb::ThrowOut;
    corr.push_back(elsewhere);

    const LaneLaps laps = CorrectedLaps::Derive(rows, corr);
    QStringList texts;
    for (const CorrectedLap& lap : laps.laps)
        texts << lapText(lap);
    QTEST(texts, "laps");
    QTEST(int(laps.count), "count");
    QTEST(int(laps.bestMs), "best");
    QTEST(int(laps.lastEndMs), "lastEnd");
    QFETCH(QList<int>, notApplied);
    std::vector<int32_t> expected;
    for (int i : notApplied)
        expected.push_back(int32_t(i) + 1);
    QCOMPARE(laps.notApplied, expected);
}

QTEST_APPLESS_MAIN(tst_CorrectedLaps)
#include "tst_CorrectedLaps.moc"
