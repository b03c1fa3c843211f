#pragma once

#include <QSqlRecord>
#include <QString>
#include <cstdint>
#include <vector>

class TDatabase;

// The result sets that the table administration window shows and its reports
// print, read in full (so no other statement runs while rows are still
// pending). Names travel as bound values. Stateless; every function throws
// DbError when a query fails.
class TableResults {
public:
    using Rows = std::vector<QSqlRecord>;

    // The Races rows of race table tabID, oldest run first.
    static Rows Runs(const TDatabase& db, int32_t tourID, int32_t tabID);
    // The Finish rows of one run whose drivers are active in the race table,
    // by place (then short name, so equal places list alike on every engine).
    static Rows Places(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID);
    // The Tracks rows of one driver in one run, by lane.
    static Rows LaneResults(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                            const QString& shortName);
    // The active drivers of race table tabID: more laps first, then fewer
    // starts.
    static Rows RaceStandings(const TDatabase& db, int32_t tourID, int32_t tabID);
    // Every driver of the tournament, by place.
    static Rows TournamentStandings(const TDatabase& db, int32_t tourID);

    // A Laps value as the grids and reports show it: "#0.00" in the locale.
    static QString LapsText(double laps);
};
