#pragma once

#include <QString>
#include <cstdint>

class TDatabase;

// The tournament operations of the administration that touch several rows
// or tables. Free functions on the program's connection, called by the
// tournament dialog on the GUI thread. Each runs in one transaction under the
// busy indicator and throws (DbError, ValidationError) on failure, leaving
// the database as it was. Values from the operator are bound, never pasted
// into the SQL.
namespace Tournaments {

constexpr int TitleMax = 40; // Tournaments.Name

// The number a new tournament gets: the highest TourID + 1 (1 for none).
int32_t NextTourID(const TDatabase& db);

// Stores a new tournament with the next number and, when `copyGlobalList`,
// a copy of every driver of the global list (counters 0, active). Returns
// its TourID. A title longer than TitleMax is refused.
int32_t Create(TDatabase& db, const QString& title, const QString& comment, bool copyGlobalList);

// Changes title and comment of tournament `tourID`.
void Update(TDatabase& db, int32_t tourID, const QString& title, const QString& comment);

// Deletes the tournament and everything under it: race tables, drivers,
// heats, results and lane results.
void Delete(TDatabase& db, int32_t tourID);

// Whether the tournament's race tables hold the driver (a Drivers row of a
// race table, or a result): such a driver's short name must stay, since the
// results are found by it.
bool DriverInRaceTables(const TDatabase& db, int32_t tourID, const QString& shortName);

// Deletes one driver of the tournament with the driver's results in every
// race table of it (Drivers, Finish, Tracks). Heats keep the name in their
// lane columns, and totals are not recomputed.
void DeleteDriver(TDatabase& db, int32_t tourID, const QString& shortName);

} // namespace Tournaments
