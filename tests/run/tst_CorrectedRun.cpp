#include "LapPasses.h"
#include "RunRig.h"
#include "TQRStandard.h"
#include "TDatabase.h"
#include "TimeTexts.h"
#include "TrackRecords.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

// A whole run of two heats on two lanes, through the run sequence, with a
// missed pass and a double contact that the minimum lap time let through.
// The race director corrects both at the segment dialog, before the result
// is stored: what is stored is what a hand count gives.
//
// Heat 1: ANN (lane 1) laps every 7 s; BOB (lane 2) passes unseen at 21.8 s.
// Heat 2: BOB (lane 1) laps every 7.1 s; ANN (lane 2) bounces at 11.3 s.
// As counted: ANN 12 laps, BOB 10. By hand: 11 each; with the segments
// (ANN 30, BOB 60) BOB wins.
namespace {
constexpr int32_t HeatMs = 40000;

struct Fed {
    int lane; // 0-based
    int32_t ticks;
};

const std::map<int, std::vector<Fed>> Heats = {
    {1,
     {{0, 500},   {1, 500},   {0, 7500},  {1, 7600},  {0, 14500}, {1, 14700},
      {0, 21500}, {0, 28500}, {1, 28900}, {0, 35500}, {1, 36000}}},
    {2,
     {{0, 3000},  {1, 3100},  {0, 10100}, {1, 10100}, {1, 11300}, {1, 17100}, {0, 17200},
      {1, 24100}, {0, 24300}, {1, 31100}, {0, 31400}, {1, 38100}, {0, 38500}}}};
} // namespace

class tst_CorrectedRun : public QObject {
    Q_OBJECT
private slots:
    void correctedBeforeStoring();

private:
    QStringList rows(const QString& sql);
    std::unique_ptr<TDatabase> m_db;
};

QStringList tst_CorrectedRun::rows(const QString& sql) {
    QStringList out;
    QSqlQuery q = m_db->exec(sql);
    while (q.next()) {
        QStringList values;
        for (int i = 0; q.value(i).isValid(); ++i)
            values << q.value(i).toString();
        out << values.join(QLatin1Char(' '));
    }
    return out;
}

void tst_CorrectedRun::correctedBeforeStoring() {
    QTemporaryDir dir;
    m_db = std::make_unique<TDatabase>();
    QStringList errors;
    m_db->setErrorReporter([&](const std::exception& e) { errors << e.what(); });
    m_db->open(dir.path());
    m_db->CheckDatabase();
    const QStringList drivers{"ANN", "BOB"};
    for (const QString& d : drivers) {
        m_db->exec(QStringLiteral("insert into drivers (tourid, tabid, shortname, starts, laps, "
                                  "points, inaktiv) values (1, 1, ?, 2, 10.5, 0, ?)"),
                   {d, false});
        m_db->exec(QStringLiteral("insert into tdrivers (tourid, shortname, starts, laps, points, "
                                  "inaktiv) values (1, ?, 5, 20.5, 0, ?)"),
                   {d, false});
    }

    Rig r;
    r.settings.MinLapTime = 1;
    r.run->LanesInUse = 2;
    r.link.ActiveTracks = 2;
    r.run->SetDatabase(m_db.get());
    r.host.table = {1, 1, QStringLiteral("00:00:40"), QStringLiteral("2 x 00:00:40")};
    r.host.lineUp = {0, 0, 40, 5};
    r.host.onLineUpOk = [&r, &drivers] {
        for (int i = 0; i < 2; ++i) {
            TRaceDriverA& l = *r.lanes[size_t(i)];
            l.SetDriverName(drivers[i]);
            l.SetFullName(drivers[i].toLower());
            l.SetStartTrack(i);
            l.SetAktiv(true);
        }
        r.run->ResetRaceDisplay(true);
    };

    // The passes of a heat as the box reports them; the run logs what the
    // counter made of each and stores the log with the heat.
    auto feed = [&](int heat) {
        for (const Fed& f : Heats.at(heat)) {
            r.at(f.ticks);
            r.pass(f.lane);
        }
        r.at(HeatMs - 9000);
    };
    Script s(r);
    for (int heat : {1, 2}) {
        const QString counter = TRunSequence::RaceXYText(heat, 2);
        s.when(
            QStringLiteral("heat %1").arg(heat),
            [&r, counter] { return r.running() && r.host.heatCounter == counter; },
            [&, heat] { feed(heat); });
        s.when(
            QStringLiteral("end of heat %1").arg(heat),
            [&r] { return r.host.info == "< 10 Sec."; }, [&r] { r.at(HeatMs); });
        for (int left = 3; left >= 1; --left)
            s.when(
                QStringLiteral("roll-out %1 of heat %2").arg(left).arg(heat),
                [&r, left] {
                    return r.host.info == QStringLiteral("Ausrollphase ... %1 sec.").arg(left);
                },
                [&r] { r.tick(); });
    }

    // At the segment dialog: the log of the whole run is there to check,
    // heat 1 from the database; the race director corrects two laps.
    auto seqOf = [&](int heat, int32_t ticks, int lane) {
        for (const LapPasses::Row& p : r.run->PendingCorrections.Passes())
            if (p.heat == heat && p.ticks == ticks && p.track == lane + 1)
                return p.seq;
        return 0;
    };
    r.host.segments = {60, 30}; // BOB on lane 1, ANN on lane 2 at the end
    int logged = -1;
    r.host.onSegmentDialog = [&] {
        logged = int(r.run->PendingCorrections.Passes().size());
        auto correct = [&](int heat, int lane, const char* name, LapCorrections::Verb verb,
                           int32_t ticks, const char* reason) {
            LapCorrections::Row c;
            c.heat = heat;
            c.track = lane + 1;
            c.shortName = QString::fromLatin1(name);
            c.verb = verb;
            c.passSeq = seqOf(heat, ticks, lane);
            c.reason = QString::fromUtf8(reason);
            c.who = QStringLiteral("Rennleitung");
            r.run->PendingCorrections.Add(c);
        };
        correct(1, 1, "BOB", LapCorrections::Verb::Split, 28900, "Sensor verpasst");
        correct(2, 1, "ANN", LapCorrections::Verb::Remove, 11300, "Doppelauslösung");
        // Tried and taken back: kept as undone, changes nothing.
        correct(2, 0, "BOB", LapCorrections::Verb::ThrowOut, 17200, "Abkürzung");
        r.run->PendingCorrections.SetUndone(3, true);
    };
    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));

    QCOMPARE(logged, int(Heats.at(1).size() + Heats.at(2).size()));
    // The result by hand: BOB 11.60 first, ANN 11.30.
    QCOMPARE(rows("select shortname, laps, place from finish order by place"),
             (QStringList{"BOB 11.6 1", "ANN 11.3 2"}));
    QCOMPARE(r.lanes[0]->Place(), 1);
    // Every heat's row with the laps of that heat (the start lights set the
    // lanes back to 0): BOB's split lap gives no best lap, ANN's bounce
    // merged into a 7.0 s lap, and neither correction moves the other heat.
    QCOMPARE(rows("select track, shortname, laps, besttime from tracks order by track, shortname"),
             (QStringList{"1 ANN 5 " + BestTimeText(7000), "1 BOB 6 " + BestTimeText(7100),
                          "2 ANN 6 " + BestTimeText(7000), "2 BOB 5 " + BestTimeText(7100)}));
    QCOMPARE(rows("select shortname, starts, laps from drivers order by shortname"),
             (QStringList{"ANN 3 21.8", "BOB 3 22.1"}));
    QCOMPARE(rows("select shortname, starts, laps from tdrivers order by shortname"),
             (QStringList{"ANN 6 31.8", "BOB 6 32.1"}));
    QCOMPARE(rows("select raceid, heat, track, shortname, verb, reason, who, undone from "
                  "lapcorrections order by corrid"),
             (QStringList{"1 1 2 BOB 1 Sensor verpasst Rennleitung 0",
                          "1 2 2 ANN 2 Doppelauslösung Rennleitung 0",
                          "1 2 1 BOB 3 Abkürzung Rennleitung 1"}));
    // The bounce's 1.2 s lap was a record of lane 2 while the heat ran: it
    // is struck, the lane's record is a real lap.
    const int32_t length = TrackRecords::LapLengthKey(r.settings.TrackLength);
    const auto lanes = TrackRecords::LaneRecords(*m_db, TrackRecords::Mode::Heat, length);
    QCOMPARE(lanes[1].lapTime, 7000);
    QCOMPARE(rows("select lapTime, struck from trackrecords where lapTime=1200"),
             QStringList{"1200 1"});

    // The run result as printed: both results marked, the two corrections
    // in force at the foot.
    RunResultInput result;
    result.TourID = 1;
    result.TabID = 1;
    result.RaceID = r.run->CurrentRaceID;
    result.LanesInUse = 2;
    result.Rows.assign(r.live.HeatResult.begin(), r.live.HeatResult.begin() + 2);
    const Report printed = TQRStandard::Build(result, m_db.get());
    QStringList lines;
    for (const ReportRow& row : printed.Rows)
        lines << (row.Note ? row.Texts[0].section(QLatin1Char(','), 0, 2)
                           : row.Texts[TQRStandard::Fahrer] + QLatin1Char(' ') +
                                 row.Texts[TQRStandard::Runden]);
    QCOMPARE(lines, (QStringList{"BOB 11.60*", "ANN 11.30*", "",
                                 "* Lauf 1, Bahn 2, BOB: geteilt (0:28.900)",
                                 "* Lauf 2, Bahn 2, ANN: Durchfahrt entfernt (0:11.300)"}));
}

QTEST_GUILESS_MAIN(tst_CorrectedRun)
#include "tst_CorrectedRun.moc"
