#include "DatabaseCopy.h"
#include "DbTestSupport.h"
#include "LapPasses.h"

#include <QTest>

// The audit's pass log on SQLite and PostgreSQL: a heat stored again
// replaces only that heat, a run's log reads back in order and goes with the
// run, and the copy to the other engine carries it.
namespace {
using LapPasses::Row;

Row pass(int heat, int seq, int track, int32_t ticks, PassKind kind, int32_t lapTime = 0) {
    Row r;
    r.tourID = 1;
    r.tabID = 2;
    r.raceID = 3;
    r.heat = heat;
    r.seq = seq;
    r.track = track;
    r.shortName = QStringLiteral("O'NE");
    r.ticks = ticks;
    r.kind = kind;
    r.lapTime = lapTime;
    return r;
}

QStringList texts(const std::vector<Row>& rows) {
    QStringList out;
    for (const Row& r : rows)
        out << QStringLiteral("%1/%2 L%3 %4 k%5 %6 %7")
                   .arg(r.heat)
                   .arg(r.seq)
                   .arg(r.track)
                   .arg(r.ticks)
                   .arg(int(r.kind))
                   .arg(r.lapTime)
                   .arg(r.shortName);
    return out;
}
} // namespace

class tst_LapPasses : public EngineTestCase {
    Q_OBJECT
public:
    using EngineTestCase::EngineTestCase;

private slots:
    void heatsStoredReadAndRemoved();
    void copyCarriesTheLog();
};

void tst_LapPasses::heatsStoredReadAndRemoved() {
    LapPasses::StoreHeat(db(), {pass(1, 1, 1, 300, PassKind::Armed),
                                pass(1, 2, 1, 7300, PassKind::Timed, 7000)});
    LapPasses::StoreHeat(db(), {pass(2, 1, 2, 250, PassKind::Armed)});
    // The first heat written again (a retried write) replaces itself only.
    LapPasses::StoreHeat(db(), {pass(1, 1, 1, 300, PassKind::Armed),
                                pass(1, 2, 1, 7300, PassKind::Timed, 7000),
                                pass(1, 3, 1, 7350, PassKind::Refused)});
    QCOMPARE(texts(LapPasses::Run(db(), 1, 2, 3)),
             (QStringList{"1/1 L1 300 k1 0 O'NE", "1/2 L1 7300 k2 7000 O'NE",
                          "1/3 L1 7350 k4 0 O'NE", "2/1 L2 250 k1 0 O'NE"}));
    QCOMPARE(texts(LapPasses::Heat(db(), 1, 2, 3, 2)), QStringList{"2/1 L2 250 k1 0 O'NE"});
    QVERIFY(LapPasses::Run(db(), 1, 2, 4).empty());
    LapPasses::RemoveRun(db(), 1, 2, 3);
    QVERIFY(LapPasses::Run(db(), 1, 2, 3).empty());
}

void tst_LapPasses::copyCarriesTheLog() {
    LapPasses::StoreHeat(db(), {pass(1, 1, 4, 1234, PassKind::Rollout)});
    RecordingDatabase target;
    target.open();
    QVERIFY(DatabaseCopy::Copy(db(), target.db, false) >= 1);
    QCOMPARE(texts(LapPasses::Run(target.db, 1, 2, 3)), QStringList{"1/1 L4 1234 k5 0 O'NE"});
}

KARTELLO_ENGINE_TEST_MAIN(tst_LapPasses)
#include "tst_LapPasses.moc"
