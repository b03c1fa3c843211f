/*
 * Writes a small race table straight into the database through SqlInsert. It writes the tournament
 * and its race table, then a Races row per run with each lane's name. For each driver it writes
 * Finish and Tracks rows for every run driven, then Drivers and TDrivers totals summed from the
 * same results. Every row comes from the results array, so totals and stored results agree by
 * construction.
 */
#pragma once

#include "SqlInsert.h"
#include "TDatabase.h"

#include <QDateTime>
#include <QString>

// A small stored race table: tournament 2 "Winterpokal", race table 3
// "Vorlauf" of 14 March 2004 with heats of three minutes, and two runs.
// Run 1: Al (lane 1, 12.05 laps), Bea (lane 2, 11.50), Cy (lane 4, 9.00);
// run 2: Al and Bea only. Dan is inactive in the race table but drove run 1
// on lane 3. Every driver's totals match the stored results, and Bea has
// typed points 3 in the race table.
namespace RaceTableFixture {

constexpr int32_t Tour = 2;
constexpr int32_t Tab = 3;

// One driver's result in one run: short name, run number, 1-based lane and laps counted.
struct Result {
    const char* name;
    int race;
    int lane;
    double laps;
};

inline void fill(TDatabase& db) {
    SqlInsert(db, "Tournaments").set("TourID", Tour).set("Name", "Winterpokal").exec();
    SqlInsert(db, "TabNames")
        .set("TourID", Tour)
        .set("TabID", Tab)
        .set("Name", "Vorlauf")
        .set("Datum", QDateTime(QDate(2004, 3, 14), QTime(0, 0)))
        .set("RaceTime", "00:03:00")
        .exec();
    // Dan's entry here is what puts him on lane 3 in run 1, even though Drivers marks him
    // inactive.
    const Result results[] = {{"Al", 1, 1, 12.05}, {"Bea", 1, 2, 11.5}, {"Dan", 1, 3, 10},
                              {"Cy", 1, 4, 9},     {"Al", 2, 1, 13},    {"Bea", 2, 2, 14.25}};
    for (int race : {1, 2}) {
        SqlInsert run(db, "Races");
        run.set("TourID", Tour).set("TabID", Tab).set("RaceID", race);
        // Run start times follow minute 5 + race × 10: run 1 starts at 14:15 and run 2 at 14:25.
        run.set("Datum", QDateTime(QDate(2004, 3, 14), QTime(14, 5 + race * 10)));
        run.set("RaceTime", "00:03:00");
        // All eight Name columns are set; a lane that no result names gets a default QString.
        QString names[8];
        for (const Result& r : results)
            if (r.race == race)
                names[r.lane - 1] = QString::fromUtf8(r.name);
        for (int lane = 1; lane <= 8; ++lane)
            run.set(QStringLiteral("Name%1").arg(lane), names[lane - 1]);
        run.exec();
    }
    struct Driver {
        const char* name;
        const char* full;
        const char* car;
        bool inactive;
    };
    const Driver drivers[] = {{"Al", "Al Adler", "Ferrari", false},
                              {"Bea", "Bea Brandt", "Porsche", false},
                              {"Cy", "Cy Crane", "Mini", false},
                              {"Dan", "Dan Dorn", "Lotus", true}};
    for (const Driver& d : drivers) {
        int starts = 0;
        double laps = 0;
        // The names are compared as QString text; comparing the two char pointers would compare
        // addresses.
        for (const Result& r : results)
            if (QString::fromUtf8(r.name) == QString::fromUtf8(d.name)) {
                ++starts;
                laps += r.laps;
                // Each result gives one Finish row and two Tracks rows. The second heat's track is
                // r.lane % 4 + 1, so lanes 1, 2, 3 and 4 move to 2, 3, 4 and 1. Each heat stores
                // int(r.laps / 2), so Al's 12.05 becomes 6.
                SqlInsert(db, "Finish")
                    .set("TourID", Tour)
                    .set("TabID", Tab)
                    .set("RaceID", r.race)
                    .set("ShortName", d.name)
                    .set("Name", d.full)
                    .set("Car", d.car)
                    .set("Laps", r.laps)
                    .set("Points", 0)
                    .exec();
                // One Tracks row per heat: the driver drove every used lane.
                for (int heat = 1; heat <= 2; ++heat)
                    SqlInsert(db, "Tracks")
                        .set("TourID", Tour)
                        .set("TabID", Tab)
                        .set("RaceID", r.race)
                        .set("Track", heat == 1 ? r.lane : r.lane % 4 + 1)
                        .set("ShortName", d.name)
                        .set("Name", d.full)
                        .set("Car", d.car)
                        .set("Laps", int(r.laps / 2))
                        .set("BestTime", heat == 1 ? "00:34.123" : "00:35.500")
                        .set("BestSpeed", 28.3)
                        .set("AVSpeed", 26.5)
                        .exec();
            }
        // Finish rows carry 0 points, so Bea's 3 exists only in Drivers and TDrivers.
        const int points = QString::fromUtf8(d.name) == QLatin1String("Bea") ? 3 : 0;
        // The totals work out as follows: Al 2 starts and 25.05 laps, Bea 2 and 25.75, Cy 1 and 9,
        // Dan 1 and 10.
        SqlInsert(db, "Drivers")
            .set("TourID", Tour)
            .set("TabID", Tab)
            .set("ShortName", d.name)
            .set("Name", d.full)
            .set("Car", d.car)
            .set("Starts", starts)
            .set("Laps", laps)
            .set("Points", points)
            .set("Inaktiv", d.inactive)
            .exec();
        // The tournament list marks every driver active, Dan included; only his race-table row is
        // inactive.
        SqlInsert(db, "TDrivers")
            .set("TourID", Tour)
            .set("ShortName", d.name)
            .set("Name", d.full)
            .set("Car", d.car)
            .set("Starts", starts)
            .set("Laps", laps)
            .set("Points", points)
            .set("Inaktiv", false)
            .exec();
    }
}

} // namespace RaceTableFixture
