// Times each operator action on a club season the way the program performs
// it (the same functions the dialogs call, without their windows), on SQLite
// in a temporary folder and, when KARTELLO_TEST_PGHOST names a PostgreSQL
// server, on that server in a schema of its own. Prints the median time and
// the statements the program issued for each action, the two engines side
// by side, with the goal beside them.
//
// The season: 1 tournament, 300 drivers in the global list and the
// tournament, 40 race tables holding all 300 drivers, 2,000 runs (50 per
// table) of four heats on four lanes: 32,000 lane results and 8,000 finish
// rows.
//
//   bench/season [repeats]

#include "DbTestSupport.h"
#include "DriverGrouping.h"
#include "LapPasses.h"
#include "Places.h"
#include "RaceTables.h"
#include "SqlInsert.h"
#include "StandingsIndices.h"
#include "StartLineUp.h"
#include "TDatabase.h"
#include "TQRPlaces.h"
#include "TQRRuns.h"
#include "TQRStandard.h"
#include "TQRTotal.h"
#include "TQRTracks.h"
#include "TQRTurnier.h"
#include "TTableDriversModel.h"
#include "TableAdmin.h"
#include "TableResults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr int Drivers = 300;
constexpr int Tables = 40;
constexpr int RunsPerTable = 50;
constexpr int Lanes = 4;
constexpr int TourID = 1;

// The number is zero-padded to three digits, so 7 gives "Fahrer007", and all 300 names have the
// same length and sort in number order.
QString driverName(int i) {
    return QStringLiteral("Fahrer%1").arg(i, 3, 10, QLatin1Char('0'));
}

// The driver on lane `lane` in run `run` of table `tab` (heat 1; the others
// rotate the same four).
int driverOf(int tab, int run, int lane) {
    // Within one table, run*Lanes+lane covers 4..203 for runs 1..50, which is 200 consecutive
    // values. A driver therefore starts at most once per table and the four lanes of a run are
    // four different drivers. Example: table 1, run 1, lane 0 gives (37+4+0) % 300 = 41.
    return (tab * 37 + run * Lanes + lane) % Drivers;
}

// Builds the whole season in one transaction and then brings each tournament driver's totals up to
// date. Without the transaction, SQLite would commit each of the tens of thousands of inserts on
// its own.
void fill(TDatabase& db) {
    QSqlDatabase c = db.database();
    c.transaction();
    SqlInsert(db, "Tournaments").set("TourID", TourID).set("Name", "Saison").exec();
    for (int d = 0; d < Drivers; ++d) {
        // The same short name goes into the global list and the tournament list, each with
        // handicap d % 7, so values run from 0 to 6.
        SqlInsert(db, "NameList")
            .set("ShortName", driverName(d))
            .set("Name", QStringLiteral("Fahrer Nummer %1").arg(d))
            .set("Car", "Porsche 917")
            .set("Handicap", d % 7)
            .exec();
        SqlInsert(db, "TDrivers")
            .set("TourID", TourID)
            .set("ShortName", driverName(d))
            .set("Handicap", d % 7)
            .set("Starts", 0)
            .set("Laps", 0.0)
            .set("Points", 0)
            .set("Inaktiv", false)
            .exec();
    }
    for (int tab = 1; tab <= Tables; ++tab) {
        // Each table is dated one week after the one before, at the same evening time.
        SqlInsert(db, "TabNames")
            .set("TourID", TourID)
            .set("TabID", tab)
            .set("Name", QStringLiteral("Lauf %1").arg(tab))
            .set("Datum", QDateTime(QDate(2026, 3, 1).addDays(tab * 7), QTime(19, 0)))
            .set("RaceTime", "00:03:00")
            .exec();
        // Every table lists all 300 drivers. Points (d*7+tab) % 11 lie in 0..10 and shift from
        // table to table. Drivers 0, 29, 58 … 290 (eleven of them) are inactive in every table.
        for (int d = 0; d < Drivers; ++d)
            SqlInsert(db, "Drivers")
                .set("TourID", TourID)
                .set("TabID", tab)
                .set("ShortName", driverName(d))
                .set("Starts", 0)
                .set("Laps", 0.0)
                .set("Points", (d * 7 + tab) % 11)
                .set("Inaktiv", d % 29 == 0)
                .set("Handicap", d % 7)
                .exec();
        for (int run = 1; run <= RunsPerTable; ++run) {
            // The Races row names the run's four drivers in Name1..Name4, so lane 0 goes to Name1.
            SqlInsert races(db, "Races");
            races.set("TourID", TourID).set("TabID", tab).set("RaceID", run);
            races.set("Datum", QDateTime(QDate(2026, 3, 1).addDays(tab * 7), QTime(19, 0)));
            races.set("RaceTime", "00:03:00");
            for (int lane = 0; lane < Lanes; ++lane)
                races.set(QStringLiteral("Name%1").arg(lane + 1),
                          driverName(driverOf(tab, run, lane)));
            races.exec();
            for (int lane = 0; lane < Lanes; ++lane) {
                const QString name = driverName(driverOf(tab, run, lane));
                double total = 0;
                // Each driver drives four heats and the track rotates as (lane+heat) % Lanes + 1,
                // so lane 2 drives tracks 3, 4, 1, 2. Laps lie in 20..24. Example: run 1, lane 0,
                // heat 0 gives 20 + 7 % 5 = 22.
                for (int heat = 0; heat < Lanes; ++heat) {
                    const int laps = 20 + (run * 7 + lane * 3 + heat) % 5;
                    total += laps;
                    SqlInsert(db, "Tracks")
                        .set("TourID", TourID)
                        .set("TabID", tab)
                        .set("RaceID", run)
                        .set("Track", (lane + heat) % Lanes + 1)
                        .set("ShortName", name)
                        .set("Laps", laps)
                        .set("BestTime", QStringLiteral("7.%1").arg(100 + lane * 37 + heat))
                        .exec();
                }
                // The finish laps are the four heats' sum plus 0.05 per lane index. The place is
                // set from the lane, not worked out from the laps.
                SqlInsert(db, "Finish")
                    .set("TourID", TourID)
                    .set("TabID", tab)
                    .set("RaceID", run)
                    .set("ShortName", name)
                    .set("Laps", total + 0.05 * lane)
                    .set("Inaktiv", false)
                    .set("Place", lane + 1)
                    .exec();
            }
        }
    }
    // The totals are recomputed only after the commit, one call per driver, so 300 calls run
    // outside the fill's transaction.
    c.commit();
    // The totals as the program would have kept them.
    for (int d = 0; d < Drivers; ++d)
        RecalcTournamentDriver(db, TourID, driverName(d));
}

// ms is the median round time, or -1 when the action threw. statements is the largest count seen
// in any single round.
struct Figure {
    double ms = 0;
    int statements = 0;
};

// The goals are compared against the medians in printSideBySide. work receives the round index so
// that destructive actions can pick data no earlier round has touched.
struct Action {
    const char* name;
    double goalSqliteMs;
    double goalServerMs;
    std::function<void(int round)> work;
};

// The median time of `repeats` rounds and the statements of one round.
Figure measure(int& counter, int repeats, const Action& a) {
    // The statement observer set in run increments counter, and counter is reset before each
    // round. On an exception the remaining rounds are skipped. For the median, 5 rounds sort to
    // index 2, the middle one; with an even count the upper of the two middle values is taken.
    // main never passes fewer than one round.
    std::vector<double> ms;
    int statements = 0;
    for (int i = 0; i < repeats; ++i) {
        counter = 0;
        QElapsedTimer t;
        t.start();
        try {
            a.work(i);
        } catch (const std::exception& e) {
            std::printf("  %s failed: %s\n", a.name, e.what());
            return {-1, counter};
        }
        ms.push_back(t.nsecsElapsed() / 1e6);
        statements = std::max(statements, counter);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], statements};
}

// The drivers grid of the race table dialog: a select through its model,
// every row fetched, as the dialog does on opening and on a change of table.
void openDriversGrid(TDatabase& db, int tab, const QString& orderBy) {
    // The race table must be set before select. The loop keeps fetching until canFetchMore is
    // false, so the timing covers every row and not just the model's first batch.
    TTableDriversModel model(db);
    model.setRaceTable(TourID, tab);
    model.setOrderBy(orderBy);
    model.select();
    while (model.canFetchMore())
        model.fetchMore();
}

// The contacts of one heat as the run logs them: per lane an arming pass,
// then a lap every 7 to 9 s, now and then a double trigger.
std::vector<LapPasses::Row> heatPasses(int heat) {
    // Each of 8 lanes gets 32 passes, 256 rows in all. Pass 0 arms the lane, passes 11 and 22 are
    // refused, and all others are timed. A refused pass moves the clock only 40 ticks and carries
    // lap time 0. Timed laps take 7000..8999 ticks. Example, lane 1: the pass is armed at 237, and
    // its lap time of 7000 + 211 = 7211 puts the next pass at 7448.
    std::vector<LapPasses::Row> rows;
    for (int lane = 1; lane <= 8; ++lane) {
        int32_t ticks = 200 + 37 * lane;
        for (int lap = 0; lap <= 31; ++lap) {
            LapPasses::Row r;
            r.tourID = TourID;
            r.tabID = 1;
            // Run 999 is a run number that fill never creates.
            r.raceID = 999;
            r.heat = heat;
            r.track = lane;
            r.shortName = driverName(lane);
            const int32_t lapTime = 7000 + (lap * 613 + lane * 211) % 2000;
            r.ticks = ticks;
            r.kind = lap == 0 ? PassKind::Armed : lap % 11 == 0 ? PassKind::Refused : PassKind::Timed;
            r.lapTime = r.kind == PassKind::Timed ? lapTime : 0;
            rows.push_back(r);
            ticks += r.kind == PassKind::Refused ? 40 : lapTime;
        }
    }
    // Sorting by ticks interleaves the lanes as one log. seq then numbers the rows 1..256 in that
    // order.
    std::sort(rows.begin(), rows.end(),
              [](const LapPasses::Row& a, const LapPasses::Row& b) { return a.ticks < b.ticks; });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].seq = int32_t(i + 1);
    return rows;
}

TableReportInput reportInput(int tab, int run) {
    TableReportInput in;
    in.TourID = TourID;
    in.TabID = tab;
    in.RaceID = run;
    // The report is built for the driver on lane 0 of the given run.
    in.ShortName = driverName(driverOf(tab, run, 0));
    in.Tournament = QStringLiteral("Saison");
    in.NameText = QStringLiteral("Lauf %1").arg(tab);
    return in;
}

std::vector<Action> actions(TDatabase& db) {
    // Tables 1..10 are read; the destructive actions use the last tables, one
    // a round, so every round meets the same amount of data.
    return {
        {"race table dialog: open (list, tournament places, drivers)", 50, 100,
         [&db](int) {
             RaceTables::List(db, TourID);
             RankTournament(db, TourID);
             RaceTables::CopyTournamentPlaces(db, TourID, 1);
             openDriversGrid(db, 1, RaceTables::DriversOrderBy(7));
         }},
        {"race table dialog: switch to another table", 50, 100,
         [&db](int round) {
             // Rounds cycle through tables 2..9, so from the ninth round onwards tables come round
             // again.
             const int tab = 2 + round % 8;
             RaceTables::CopyTournamentPlaces(db, TourID, tab);
             openDriversGrid(db, tab, RaceTables::DriversOrderBy(7));
         }},
        {"grouping 300 drivers (Gruppieren)", 50, 100,
         [&db](int) {
             DriverGrouping::FormGroups(db, TourID, 1,
                                        DriverGrouping::Order::PlaceThenHandicap, 4);
             openDriversGrid(db, 1,
                             DriverGrouping::SeedingOrderBy(
                                 DriverGrouping::Order::PlaceThenHandicap));
         }},
        {"line-up (Neuer Start): drivers and next group", 50, 100,
         [&db](int) {
             RankTournament(db, TourID);
             StartLineUp::ActiveDrivers(db, TourID, 1);
             StartLineUp::NextGroup(db, TourID, 1, Lanes);
         }},
        {"table administration: open on a table", 50, 100,
         [&db](int) {
             RaceTables::List(db, TourID);
             const TableResults::Rows runs = TableResults::Runs(db, TourID, 1);
             TableResults::Places(db, TourID, 1, RunsPerTable);
             // The lane results asked for are those of the lane-0 driver in table 1's last run.
             TableResults::LaneResults(db, TourID, 1, RunsPerTable,
                                       driverName(driverOf(1, RunsPerTable, 0)));
             RankTableDrivers(db, TourID, 1);
             TableResults::RaceStandings(db, TourID, 1);
         }},
        {"table administration: another table", 50, 100,
         [&db](int round) {
             const int tab = 2 + round % 8;
             TableResults::Runs(db, TourID, tab);
             TableResults::Places(db, TourID, tab, RunsPerTable);
             RankTableDrivers(db, TourID, tab);
             TableResults::RaceStandings(db, TourID, tab);
         }},
        {"table administration: another run", 50, 100,
         [&db](int round) {
             // The run cycles through 1..50 as the rounds go on.
             const int run = 1 + round % RunsPerTable;
             TableResults::Places(db, TourID, 1, run);
             TableResults::LaneResults(db, TourID, 1, run, driverName(driverOf(1, run, 0)));
         }},
        {"table administration: tournament page", 50, 100,
         [&db](int) {
             RankTournament(db, TourID);
             TableResults::TournamentStandings(db, TourID);
         }},
        {"report input: Rennergebnis (run result)", 50, 100,
         [&db](int) {
             // The input is the last run of table 1, with its four drivers active, each starting
             // on its own lane 1..4.
             RunResultInput run;
             run.TourID = TourID;
             run.TabID = 1;
             run.RaceID = RunsPerTable;
             run.LanesInUse = Lanes;
             run.Rows.resize(Lanes);
             for (int lane = 0; lane < Lanes; ++lane)
             {
                 run.Rows[size_t(lane)].ShortName = driverName(driverOf(1, RunsPerTable, lane));
                 run.Rows[size_t(lane)].Active = true;
                 run.Rows[size_t(lane)].StartLane = lane + 1;
             }
             TQRStandard::Build(run, &db);
         }},
        {"report input: Laeufe (runs)", 50, 100,
         [&db](int) { TQRRuns::Build(db, reportInput(1, RunsPerTable)); }},
        {"report input: Platzierung (places)", 50, 100,
         [&db](int) { TQRPlaces::Build(db, reportInput(1, RunsPerTable)); }},
        {"report input: Ergebnisse Bahnen (lane results)", 50, 100,
         [&db](int) { TQRTracks::Build(db, reportInput(1, RunsPerTable)); }},
        {"report input: Gesamtwertung Rennen", 50, 100,
         [&db](int) { TQRTotal::Build(db, reportInput(1, RunsPerTable)); }},
        {"report input: Gesamtwertung Turnier", 50, 100,
         [&db](int) { TQRTurnier::Build(db, reportInput(1, RunsPerTable)); }},
        {"delete a driver's result (with recomputation)", 50, 100,
         [&db](int round) {
             // Each round removes the lane-0 driver's result from a different run of table 11, a
             // table none of the reading actions uses.
             const int tab = 11, run = 1 + round;
             TableAdmin::DeleteDriverResult(db, TourID, tab, run, 1,
                                            driverName(driverOf(tab, run, 0)));
         }},
        {"delete a race table", 50, 100,
         [&db](int round) { RaceTables::Delete(db, TourID, Tables - round); }},
        {"store a heat's pass log (8 lanes, 30 laps, 256 contacts)", 50, 100,
         [&db](int round) { LapPasses::StoreHeat(db, heatPasses(round + 1)); }},
    };
}

std::map<std::string, Figure> run(TDatabase& db, const char* engine, int repeats) {
    std::printf("%s: filling %d drivers, %d race tables, %d runs ...\n", engine, Drivers, Tables,
                Tables * RunsPerTable);
    std::fflush(stdout);
    // What the program's start-up does to a database.
    db.CheckDatabase();
    CreateStandingsIndices(db);
    QElapsedTimer t;
    t.start();
    fill(db);
    std::printf("  filled in %.1f s\n", t.elapsed() / 1000.0);
    int counter = 0;
    // The observer is installed only after fill, so the season's inserts are not counted. It
    // writes into the local counter that measure resets.
    db.setStatementObserver([&counter](const QString&) { ++counter; });
    std::map<std::string, Figure> figures;
    // Actions run in list order, so the reading actions come before the deleting ones and do not
    // see their deletions.
    for (const Action& a : actions(db)) {
        figures[a.name] = measure(counter, repeats, a);
        std::printf("  %-62s %9.2f ms %6d statements\n", a.name, figures[a.name].ms,
                    figures[a.name].statements);
        std::fflush(stdout);
    }
    // The observer is removed before run returns, because it refers to counter, which is local to
    // run.
    db.setStatementObserver({});
    return figures;
}

void printSideBySide(TDatabase& db, const std::map<std::string, Figure>& lite,
                     const std::map<std::string, Figure>& server, bool haveServer) {
    std::printf("\n%-62s %21s %23s\n", "action", "SQLite ms (stmts)", "PostgreSQL ms (stmts)");
    bool allMet = true;
    // The list is rebuilt only for its names and goals. The figures are looked up by name, which
    // matches the keys run stored.
    for (const Action& a : actions(db)) {
        const Figure l = lite.at(a.name);
        // A failed action (ms -1) counts as not met. Otherwise the median must be strictly below
        // the goal.
        const bool liteOk = l.ms >= 0 && l.ms < a.goalSqliteMs;
        std::printf("%-62s %8.1f (%5d) %s", a.name, l.ms, l.statements, liteOk ? "ok  " : "SLOW");
        allMet = allMet && liteOk;
        // When no server was opened, the server map stays empty and is never read.
        if (haveServer) {
            const Figure s = server.at(a.name);
            const bool serverOk = s.ms >= 0 && s.ms < a.goalServerMs;
            std::printf(" %9.1f (%5d) %s", s.ms, s.statements, serverOk ? "ok" : "SLOW");
            allMet = allMet && serverOk;
        }
        std::printf("\n");
    }
    std::printf("goals: under 50 ms on SQLite, under 100 ms on PostgreSQL: %s\n",
                allMet ? "all met" : "NOT all met");
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A non-numeric argument makes atoi return 0, which is raised to 1. Without an argument, 5
    // rounds are run.
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    auto report = [](const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); };
    std::map<std::string, Figure> lite, server;
    // The SQLite database lives in this folder, which exists until main returns.
    QTemporaryDir dir;
    TDatabase liteDb;
    liteDb.setErrorReporter(report);
    liteDb.open(dir.path());
    lite = run(liteDb, "SQLite", repeats);

    TDatabase serverDb;
    serverDb.setErrorReporter(report);
    QString schema;
    // An empty reply means the server is open in a fresh schema, whose name is written to schema.
    // Otherwise the reply says why there is no server.
    const QString why = openTestServer(serverDb, schema);
    const bool haveServer = why.isEmpty();
    if (haveServer) {
        // Keeps PostgreSQL's notices, such as those from index statements, out of the printed
        // figures.
        serverDb.exec("set client_min_messages to warning");
        server = run(serverDb, "PostgreSQL", repeats);
    } else {
        std::printf("PostgreSQL: %s\n", qPrintable(why));
    }
    printSideBySide(liteDb, lite, server, haveServer);
    // The server's schema is dropped only when one was opened.
    if (haveServer)
        dropTestSchema(serverDb, schema);
    liteDb.close();
    return 0;
}
