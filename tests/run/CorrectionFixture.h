#pragma once

#include "HeatRecording.h"
#include "LapPasses.h"
#include "SqlInsert.h"
#include "SqlStatement.h"
#include "TDatabase.h"
#include "TrackRecords.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <vector>

// A stored run of two heats on two lanes of a 10 m track, with its pass log,
// written as the heat run writes it. Al drives lane 1, then lane 2; Bea lane
// 2, then lane 1. The counter got two laps wrong:
// - Bea's third lap of heat 1 took 14.3 s: a pass was missed (pass 9);
// - Al's third lap of heat 2 took 0.4 s: the car bounced on the sensor
//   (pass 7), and that lap set the lane record of lane 2.
// As counted: Al 11 laps + 50 segments (place 1), Bea 10 + 70 (place 2).
// By hand: Al 10.50, Bea 11.70, Bea first. Al's 6.8 s in heat 1 is the
// record of lane 1.
namespace CorrectionFixture {

constexpr int32_t Tour = 4;
constexpr int32_t Tab = 5;
constexpr double TrackLength = 10.0;

struct LaneHeat {
    int heat;
    int track;
    const char* name;
    std::vector<int32_t> laps; // lap times as counted, ms
};

inline const std::vector<LaneHeat>& lanes() {
    static const std::vector<LaneHeat> all = {
        {1, 1, "Al", {7000, 6800, 7100, 7000, 7200}},
        {1, 2, "Bea", {7100, 7100, 14300, 7000, 7100}},
        {2, 1, "Bea", {7200, 7100, 7100, 7000, 7100}},
        {2, 2, "Al", {7300, 7000, 400, 6700, 7000, 7100}}};
    return all;
}

// The log of a heat: every lane armed at 0.3 s in heat 1 (the first lap is
// timed from the start), in heat 2 the first pass ends the lap carried over.
inline std::vector<LapPasses::Row> heatPasses(int32_t raceID, int heat) {
    std::vector<LapPasses::Row> rows;
    for (const LaneHeat& l : lanes()) {
        if (l.heat != heat)
            continue;
        LapPasses::Row r;
        r.tourID = Tour;
        r.tabID = Tab;
        r.raceID = raceID;
        r.heat = heat;
        r.track = l.track;
        r.shortName = QString::fromLatin1(l.name);
        if (heat == 1) {
            r.ticks = 300;
            r.kind = PassKind::Armed;
            rows.push_back(r);
        }
        int32_t t = 0;
        for (size_t i = 0; i < l.laps.size(); ++i) {
            t += l.laps[i];
            r.ticks = t;
            const bool timed = heat == 1 || i > 0;
            r.kind = timed ? PassKind::Timed : PassKind::Untimed;
            r.lapTime = timed ? l.laps[i] : 0;
            rows.push_back(r);
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LapPasses::Row& a, const LapPasses::Row& b) {
                         return a.ticks < b.ticks;
                     });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].seq = int32_t(i) + 1;
    return rows;
}

// The Seq of a lane's n-th lap-ending pass (from 1) in a heat.
inline int32_t lapEndSeq(int heat, int track, int lap) {
    for (const LapPasses::Row& r : heatPasses(1, heat))
        if (r.track == track && PassCounts(r.kind) && --lap == 0)
            return r.seq;
    return 0;
}

// What the lanes of the heat showed at its end, as RecordedLane::FromPanel
// reads them; lapsTotal and segments of the run so far.
inline RunRecord record(int heat) {
    RunRecord run;
    run.tourID = Tour;
    run.tabID = Tab;
    run.raceTime = QStringLiteral("00:00:40");
    run.trackLength = TrackLength;
    for (int track = 1; track <= 2; ++track) {
        for (const LaneHeat& l : lanes()) {
            if (l.heat != heat || l.track != track)
                continue;
            RecordedLane lane;
            lane.aktiv = true;
            lane.driverName = QString::fromLatin1(l.name);
            lane.fullName = lane.driverName + QStringLiteral(" Fahrer");
            lane.car = QStringLiteral("Wagen");
            // The start lights set a lane's laps back to 0 before each
            // heat: its row holds the heat's laps, the total the run's.
            for (const LaneHeat& o : lanes())
                if (o.heat <= heat && QLatin1String(o.name) == QLatin1String(l.name))
                    lane.lapsTotal += int32_t(o.laps.size());
            lane.laps = int32_t(l.laps.size());
            for (size_t i = 0; i < l.laps.size(); ++i) {
                lane.ticksLapStart += l.laps[i];
                const bool timed = heat == 1 || i > 0;
                if (timed && (lane.ticksBest == 0 || l.laps[i] < lane.ticksBest))
                    lane.ticksBest = l.laps[i];
            }
            const bool al = lane.driverName == QLatin1String("Al");
            lane.segments = al ? 50 : 70;
            lane.place = al ? 1 : 2;
            run.lanes.push_back(lane);
        }
    }
    return run;
}

inline void fillTable(TDatabase& db) {
    SqlInsert(db, "Tournaments").set("TourID", Tour).set("Name", "Sommercup").exec();
    SqlInsert(db, "TabNames")
        .set("TourID", Tour)
        .set("TabID", Tab)
        .set("Name", "Finale")
        .set("RaceTime", "00:00:40")
        .exec();
    for (const char* name : {"Al", "Bea", "Cy"}) {
        // Cy is in the table with a run of another table: untouched.
        SqlInsert(db, "Drivers")
            .set("TourID", Tour)
            .set("TabID", Tab)
            .set("ShortName", name)
            .set("Starts", 0)
            .set("Laps", 0.0)
            .set("Points", 0)
            .set("Inaktiv", false)
            .set("Place", 0)
            .exec();
        SqlInsert(db, "TDrivers")
            .set("TourID", Tour)
            .set("ShortName", name)
            .set("Starts", 0)
            .set("Laps", 0.0)
            .set("Points", 0)
            .set("Inaktiv", false)
            .set("Place", 0)
            .exec();
    }
}

// The record rows the run's evening set: Al's 6.8 s on lane 1 and the
// bounce's 0.4 s on lane 2.
inline void storeRecords(TDatabase& db, int32_t raceID) {
    std::vector<TrackRecords::Row> rows;
    for (const auto& [track, heat, ms] : {std::tuple{1, 1, 6800}, std::tuple{2, 2, 400}}) {
        TrackRecords::Row r;
        r.lapLength = TrackRecords::LapLengthKey(TrackLength);
        r.track = track;
        r.heat = heat;
        r.lapTime = ms;
        r.shortName = QStringLiteral("Al");
        r.tourID = Tour;
        r.tabID = Tab;
        r.raceID = raceID;
        rows.push_back(r);
    }
    TrackRecords::Store(db, rows);
}

// The whole run stored as the heat run stores it; returns its RaceID.
inline int32_t storeRun(TDatabase& db) {
    fillTable(db);
    const int32_t raceID = WriteHeat(db, record(1), 0, QStringLiteral("01.06.2025 20:15"));
    LapPasses::StoreHeat(db, heatPasses(raceID, 1));
    WriteRunEnd(db, record(2), raceID, QStringLiteral("01.06.2025 20:15"));
    LapPasses::StoreHeat(db, heatPasses(raceID, 2));
    storeRecords(db, raceID);
    return raceID;
}

// Every row of the tables a correction may change, as text.
inline QStringList storedRows(const TDatabase& db) {
    QStringList out;
    for (const char* table : {"Tracks", "Finish", "Drivers", "TDrivers", "TrackRecords", "Races"}) {
        QSqlQuery q(db.database());
        q.exec(QStringLiteral("select * from %1").arg(QLatin1String(table)));
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows << QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
        rows.sort();
        out << rows;
    }
    return out;
}

// A field of the run's row of one driver ("finish" or "tracks" with a lane).
inline QString field(const TDatabase& db, const QString& sql) {
    QSqlQuery q(db.database());
    q.exec(sql);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

} // namespace CorrectionFixture
