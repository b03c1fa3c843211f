// Times the standings work an operator waits for after a heat, on a large
// club season: 300 drivers in the global list and the tournament, 40 race
// tables of 100 drivers, 20,000 lane results (5,000 heats of four lanes) and
// a Finish row for each. Runs on SQLite in a temporary folder and, when
// KARTELLO_TEST_PGHOST names a PostgreSQL server, again there in a schema of
// its own. Prints the median of several runs of each operation, with and
// without the standings indices.
//
//   bench/standings [repeats]

#include "DbTestSupport.h"
#include "Places.h"
#include "SqlInsert.h"
#include "StandingsIndices.h"
#include "TDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int GlobalDrivers = 300;
constexpr int Tables = 40;
constexpr int DriversPerTable = 100;
constexpr int Lanes = 4;
constexpr int ResultsPerDriver = 5; // per race table: 40 * 100 * 5 = 20,000
constexpr int TourID = 1;

QString driverName(int i) {
    return QStringLiteral("Fahrer%1").arg(i, 3, 10, QLatin1Char('0'));
}

// The driver of lane `lane` in heat `heat` of race table `tab`.
int driverOf(int tab, int heat, int lane) {
    // inTable stays within 0..99, and each table's Drivers rows are driverOf(tab, 0, k) for k
    // 0..99, that is inTable = k. Every heat driver is therefore one of the table's own 100.
    // Example: table 1 holds drivers 37..136.
    const int inTable = (heat * Lanes + lane) % DriversPerTable;
    return (tab * 37 + inTable) % GlobalDrivers;
}

void fill(TDatabase& db) {
    QSqlDatabase c = db.database();
    // One transaction for the whole fill, so SQLite commits the inserts once rather than one by
    // one.
    c.transaction();
    SqlInsert(db, "Tournaments").set("TourID", TourID).set("Name", "Saison").exec();
    for (int d = 0; d < GlobalDrivers; ++d) {
        SqlInsert(db, "NameList").set("ShortName", driverName(d)).set("Handicap", d % 7).exec();
        SqlInsert(db, "TDrivers")
            .set("TourID", TourID)
            .set("ShortName", driverName(d))
            .set("Handicap", d % 7)
            .set("Points", 0)
            .exec();
    }
    // 100 * 5 / 4 = 125 heats per table. Their 500 lane slots cycle over the 100 drivers, so each
    // drives exactly five times.
    const int heatsPerTable = DriversPerTable * ResultsPerDriver / Lanes;
    for (int tab = 1; tab <= Tables; ++tab) {
        SqlInsert(db, "TabNames").set("TourID", TourID).set("TabID", tab).exec();
        for (int k = 0; k < DriversPerTable; ++k)
            SqlInsert(db, "Drivers")
                .set("TourID", TourID)
                .set("TabID", tab)
                .set("ShortName", driverName(driverOf(tab, 0, k)))
                .set("Points", k % 10)
                .set("Inaktiv", false)
                .exec();
        for (int heat = 0; heat < heatsPerTable; ++heat) {
            SqlInsert(db, "Races")
                .set("TourID", TourID)
                .set("TabID", tab)
                .set("RaceID", heat + 1)
                .exec();
            for (int lane = 0; lane < Lanes; ++lane) {
                const QString name = driverName(driverOf(tab, heat, lane));
                // Laps are 20..30 plus a quarter lap per lane index. Tracks stores the whole
                // number and Finish the fraction too. Example: heat 0, lane 1 gives 23.25, stored
                // as 23 in Tracks.
                const double laps = 20 + (heat * 7 + lane * 3) % 11 + lane * 0.25;
                SqlInsert(db, "Tracks")
                    .set("TourID", TourID)
                    .set("TabID", tab)
                    .set("RaceID", heat + 1)
                    .set("Track", lane + 1)
                    .set("ShortName", name)
                    .set("Laps", int(laps))
                    .exec();
                SqlInsert(db, "Finish")
                    .set("TourID", TourID)
                    .set("TabID", tab)
                    .set("RaceID", heat + 1)
                    .set("ShortName", name)
                    .set("Laps", laps)
                    .exec();
            }
        }
    }
    c.commit();
}

void dropStandingsIndices(TDatabase& db) {
    // "if exists" lets the drop pass whether or not the index is present at this point.
    for (const QString& name : StandingsIndexNames())
        db.exec(QStringLiteral("drop index if exists ") + name);
}

// Sorts the round times and takes index size/2: the middle value for odd counts, the upper middle
// for even.
double medianMs(int repeats, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void timeAll(TDatabase& db, const char* label, int repeats) {
    // Table 1, heat 0, lane 0 is driver 37.
    const QString one = driverName(driverOf(1, 0, 0));
    struct Op {
        const char* name;
        std::function<void()> work;
    };
    const std::vector<Op> ops{
        {"RankTableDrivers (one table)", [&] { RankTableDrivers(db, TourID, 1); }},
        {"RankRun (one run)", [&] { RankRun(db, TourID, 1, 1); }},
        {"RankTournament", [&] { RankTournament(db, TourID); }},
        {"RecalcTableDriver (one driver)", [&] { RecalcTableDriver(db, TourID, 1, one); }},
        {"RecalcTournamentDriver (one driver)", [&] { RecalcTournamentDriver(db, TourID, one); }},
        {"after a heat: 4 x RecalcTableDriver, RankRun, RankTableDrivers, RankTournament",
         [&] {
             // Mirrors the work after run 1's heat. The four drivers of its lanes are recomputed
             // before the run, the table and the tournament are ranked, so the ranking sees their
             // new totals.
             for (int lane = 0; lane < Lanes; ++lane)
                 RecalcTableDriver(db, TourID, 1, driverName(driverOf(1, 0, lane)));
             RankRun(db, TourID, 1, 1);
             RankTableDrivers(db, TourID, 1);
             RankTournament(db, TourID);
         }},
    };
    std::printf("  %s\n", label);
    for (const Op& op : ops)
        std::printf("    %-84s %9.2f ms\n", op.name, medianMs(repeats, op.work));
}

void run(TDatabase& db, const char* engine, int repeats) {
    std::printf("%s: filling %d drivers, %d tables, %d lane results ...\n", engine, GlobalDrivers,
                Tables, Tables * DriversPerTable * ResultsPerDriver);
    db.CheckDatabase();
    QElapsedTimer t;
    t.start();
    fill(db);
    std::printf("  filled in %.1f s\n", t.elapsed() / 1000.0);
    // The indices are dropped after the fill so the first pass really runs without them.
    // CreateStandingsIndices then restores them for the second pass.
    dropStandingsIndices(db);
    timeAll(db, "without the standings indices", repeats);
    CreateStandingsIndices(db);
    timeAll(db, "with the standings indices", repeats);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    {
        QTemporaryDir dir;
        TDatabase db;
        db.setErrorReporter(
            [](const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); });
        db.open(dir.path());
        run(db, "SQLite", repeats);
        db.close();
    }
    // The tests' way to a server: a fresh schema of its own, dropped after.
    TDatabase db;
    db.setErrorReporter([](const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); });
    QString schema;
    const QString why = openTestServer(db, schema);
    // Having no server is reported and is not treated as a failure, so the exit code stays 0.
    if (!why.isEmpty()) {
        std::printf("PostgreSQL: %s\n", qPrintable(why));
        return 0;
    }
    // Suppresses a notice for each index that "drop index if exists" does not find.
    db.exec("set client_min_messages to warning"); // no notice per missing index
    run(db, "PostgreSQL", repeats);
    dropTestSchema(db, schema);
    return 0;
}
