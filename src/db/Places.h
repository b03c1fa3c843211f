#pragma once

#include <QString>
#include <cstdint>

class TDatabase;

// Standings: numbering of places and recomputation of totals from the stored
// results. Free functions on the program's connection, called on the GUI
// thread by the windows that show places (race table dialog, line-up dialog,
// table administration). The active tournament (`ActiveTourID` of the main
// window) is passed in.
//
// Places are 1, 2, ... in the order of the sort keys; rows equal in every key
// are ordered by short name (compared as text by the program, not by the
// engine's collation) so that every engine numbers them alike. Missing values
// sort as 0. Each operation runs in one transaction: a failure is reported
// through the connection's error reporter and leaves the rows as they were.
// The numbering and the race-table recomputation run under the connection's
// busy indicator (the SQL-wait cursor). All return whether they ran to their
// end.

// Drivers.Place of the active drivers of race table tabID: more laps first,
// then fewer starts (the same laps from fewer runs is the better result), the
// order in which the race standings show the rows, so that their places read
// 1, 2, 3 down the grid and the printed page. Inactive drivers keep their
// place. Nothing when tabID <= 0.
bool RankTableDrivers(TDatabase& db, int32_t activeTourID, int32_t tabID);
// Finish.Place of run raceID of race table tabID: more laps (with segments)
// first. Rows of drivers inactive in the race table, or no longer in it, keep
// their place. Nothing when tabID <= 0.
bool RankRun(TDatabase& db, int32_t activeTourID, int32_t tabID, int32_t raceID);
// RankRun inside the caller's transaction and error scope: throws on failure,
// so that a correction of the run's laps stays whole or goes whole.
void RankRunInScope(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID);
// TDrivers.Place of every driver of the tournament (inactive ones too): more
// points first, then more laps, then the smaller handicap.
bool RankTournament(TDatabase& db, int32_t activeTourID);

// Drivers.Starts and .Laps of one driver in one race table from the driver's
// Finish rows there (points stay), then RecalcTournamentDriver for the
// driver, which runs even when the first part failed.
bool RecalcTableDriver(TDatabase& db, int32_t tourID, int32_t tabID, const QString& shortName);
// The same inside the caller's transaction and error scope (throws).
void RecalcTableDriverInScope(TDatabase& db, int32_t tourID, int32_t tabID,
                              const QString& shortName);
// TDrivers.Starts and .Laps of one driver from the driver's Finish rows in
// the whole tournament, and .Points as the sum of the driver's points over
// the tournament's race tables.
bool RecalcTournamentDriver(TDatabase& db, int32_t tourID, const QString& shortName);
// The same inside the caller's transaction and error scope: throws on
// failure, so that a larger operation (deleting a race table) can undo all.
void RecalcTournamentDriverInScope(TDatabase& db, int32_t tourID, const QString& shortName);
// Every tournament driver's totals at once, in the caller's transaction and
// error scope (throws): what RecalcTournamentDriverInScope does for one
// driver, read with one query per table and written only where it changed.
void RecalcTournamentDriversInScope(TDatabase& db, int32_t tourID);
