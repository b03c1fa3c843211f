#include "LapAudit.h"
#include "PassLog.h"

#include <QtTest>

// The lap audit over pass logs written as text, and the pass log's bound.
namespace {
using Row = LapPasses::Row;

// "1 0 A, 1 7000 T, 2 7080 R": lane, ticks and kind (A armed, T timed,
// U untimed, R refused, O roll-out, S start lights) per contact; seq by
// position from 1, a timed lap's time from the lane's last counted contact.
std::vector<Row> parse(const QString& text) {
    std::vector<Row> rows;
    QMap<int, int32_t> lastCounted;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList f = item.simplified().split(QLatin1Char(' '));
        Row r;
        r.heat = 1;
        r.seq = int32_t(rows.size()) + 1;
        r.track = f.value(0).toInt();
        r.ticks = f.value(1).toInt();
        const QChar k = f.value(2).at(0);
        r.kind = k == 'A'   ? PassKind::Armed
                 : k == 'T' ? PassKind::Timed
                 : k == 'U' ? PassKind::Untimed
                 : k == 'R' ? PassKind::Refused
                 : k == 'O' ? PassKind::Rollout
                            : PassKind::StartLights;
        if (r.kind == PassKind::Timed)
            r.lapTime = r.ticks - lastCounted.value(r.track, 0);
        if (PassCounts(r.kind) || r.kind == PassKind::Armed)
            lastCounted[r.track] = r.ticks;
        rows.push_back(r);
    }
    return rows;
}

// Laps of `ms` on `lane` from `from` to `to`, armed at `from` when `arm`.
QString laps(int lane, int32_t from, int32_t to, int32_t ms, bool arm = true) {
    QStringList out;
    if (arm)
        out << QStringLiteral("%1 %2 A").arg(lane).arg(from);
    for (int32_t t = from + ms; t <= to; t += ms)
        out << QStringLiteral("%1 %2 T").arg(lane).arg(t);
    return out.join(QStringLiteral(", "));
}

QStringList texts(const std::vector<DoubtfulLap>& doubtful) {
    QStringList out;
    for (const DoubtfulLap& d : doubtful)
        out << QStringLiteral("%1 %2").arg(d.passSeq).arg(LapAudit::ReasonText(d.why));
    return out;
}
} // namespace

class tst_LapAudit : public QObject {
    Q_OBJECT
private slots:
    void doubtful_data();
    void doubtful();
    void thresholdsMove();
    void marksFallOnTheLapLines();
    void logIsBounded();
};

void tst_LapAudit::doubtful_data() {
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("minimumLapMs");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("even laps") << laps(1, 0, 35000, 7000) << 6000 << QStringList{};
    QTest::newRow("a lap under 60 %")
        << "1 0 A, 1 7000 T, 1 14000 T, 1 18000 T, 1 25000 T, 1 32000 T" << 3000
        << QStringList{"4 zu kurz"};
    QTest::newRow("a lap over 250 %")
        << "1 0 A, 1 7000 T, 1 14000 T, 1 21000 T, 1 39000 T, 1 46000 T" << 6000
        << QStringList{"5 zu lang"};
    // One missed pass of a clean lap makes a lap of twice the median: under
    // the default threshold.
    QTest::newRow("one missed pass stays under 250 %")
        << "1 0 A, 1 7000 T, 1 14000 T, 1 28000 T, 1 35000 T" << 6000 << QStringList{};
    QTest::newRow("double trigger") << "1 0 A, 1 7000 T, 1 7080 R, 1 14000 T" << 6000
                                    << QStringList{"3 Doppelauslösung"};
    QTest::newRow("refused contacts in a row: only the one near the lap")
        << "1 0 A, 1 7000 T, 1 12000 R, 1 17000 R, 1 24000 T, 1 31000 T, 1 38000 T" << 6000
        << QStringList{"3 Doppelauslösung"};
    QTest::newRow("refused right after arming is no double trigger")
        << "1 0 A, 1 300 R, 1 7000 T, 1 14000 T" << 6000 << QStringList{};
    // Lane 2 stops at 21 s and comes back at 49 s while lane 1 runs on.
    QTest::newRow("silent lane named at its next pass")
        << laps(1, 0, 70000, 7000) + ", " + laps(2, 100, 21100, 7000) + ", 2 49100 T, 2 56100 T" << 6000
        << QStringList{"16 zu lang", "16 Bahn still"};
    QTest::newRow("silent lane up to the heat's end")
        << laps(2, 100, 21100, 7000) + ", " + laps(1, 0, 70000, 7000) << 6000
        << QStringList{"4 Bahn still"};
    // Both lanes stop (a crash, the power off) and go on together.
    QTest::newRow("all lanes stopping together")
        << laps(1, 0, 21000, 7000) + ", " + laps(2, 100, 21100, 7000) +
               ", 1 60000 U, 2 60100 U, 1 67000 T, 2 67100 T"
        << 6000 << QStringList{};
    QTest::newRow("untimed, roll-out and start-light contacts are not judged")
        << "1 0 S, 1 0 A, 1 7000 T, 1 14000 T, 1 15000 U, 1 22000 T, 1 23000 O" << 6000
        << QStringList{};
    QTest::newRow("a lane without a timed lap: double triggers only")
        << "2 0 A, 2 7000 U, 2 7050 R" << 6000 << QStringList{"3 Doppelauslösung"};
}

void tst_LapAudit::doubtful() {
    QFETCH(QString, log);
    QFETCH(int, minimumLapMs);
    QFETCH(QStringList, expected);
    std::vector<Row> rows = parse(log);
    QCOMPARE(texts(LapAudit::Doubtful(rows, minimumLapMs, AuditThresholds{})), expected);
    // The order of the rows handed in does not matter.
    std::reverse(rows.begin(), rows.end());
    QCOMPARE(texts(LapAudit::Doubtful(rows, minimumLapMs, AuditThresholds{})), expected);
}

void tst_LapAudit::thresholdsMove() {
    const std::vector<Row> rows = parse("1 0 A, 1 7000 T, 1 14000 T, 1 28000 T, 1 33000 T, "
                                        "1 39000 T");
    AuditThresholds t;
    QCOMPARE(texts(LapAudit::Doubtful(rows, 3000, t)), QStringList{});
    t.longPercent = 180;
    t.shortPercent = 75;
    QCOMPARE(texts(LapAudit::Doubtful(rows, 3000, t)), (QStringList{"4 zu lang", "5 zu kurz"}));
}

void tst_LapAudit::marksFallOnTheLapLines() {
    // The double trigger marks the lap counted before it on its lane, not a
    // lap of lane 2 in between; two reasons of one lap are joined.
    const std::vector<Row> rows = parse(
        laps(1, 0, 70000, 7000) + ", 1 70050 R, " + laps(2, 100, 21100, 7000) + ", 2 49100 T");
    const std::vector<DoubtfulLap> d = LapAudit::Doubtful(rows, 6000, AuditThresholds{});
    const QHash<int32_t, QString> marks = LapAudit::LapMarks(rows, d);
    QCOMPARE(marks.size(), 2);
    QCOMPARE(marks.value(11), QStringLiteral("Doppelauslösung"));
    QCOMPARE(marks.value(17), QStringLiteral("zu lang, Bahn still"));
    QCOMPARE(LapAudit::MarkedLine(QStringLiteral("Track 1 x"), marks.value(11)),
             QStringLiteral("Track 1 x  ? Doppelauslösung"));
    QCOMPARE(LapAudit::MarkedLine(QStringLiteral("Track 1 x"), QString()),
             QStringLiteral("Track 1 x"));
}

// A sensor that flickers all heat long fills the log only to its bound;
// the laps still counted after it are kept.
void tst_LapAudit::logIsBounded() {
    PassLog log;
    log.Begin(2);
    for (size_t i = 0; i < PassLog::MaxRows + 500; ++i)
        log.Add(0, QStringLiteral("ANN"), int32_t(i) * 10, PassKind::Refused, 0);
    QCOMPARE(log.Rows().size(), PassLog::MaxRows);
    QCOMPARE(log.Dropped(), int64_t(500));
    const int32_t seq = log.Add(1, QStringLiteral("BOB"), 300000, PassKind::Timed, 7000);
    QCOMPARE(seq, int32_t(PassLog::MaxRows + 1));
    QCOMPARE(log.LastCountedSeq(1), seq);
    QCOMPARE(log.Rows().back().heat, 2);
    QCOMPARE(log.Rows().back().lapTime, 7000);
    for (size_t i = 0; i < PassLog::HardLimit; ++i)
        log.Add(1, QStringLiteral("BOB"), 300000, PassKind::Timed, 7000);
    QCOMPARE(log.Rows().size(), PassLog::HardLimit);
    log.Begin(3);
    QVERIFY(log.Rows().empty());
    QCOMPARE(log.LastCountedSeq(1), 0);
}

QTEST_APPLESS_MAIN(tst_LapAudit)
#include "tst_LapAudit.moc"
