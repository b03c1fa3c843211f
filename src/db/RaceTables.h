#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class TDatabase;

// The race tables of a tournament and the drivers in them: listing, new,
// edit and delete of a table, the copy of the tournament's drivers and
// places into a table, and drivers who joined the tournament later. Free
// functions on the program's connection, called by the race table dialog on
// the GUI thread. Every operation runs in one transaction: a failure is
// reported through the connection's error reporter and leaves the database
// as it was.
namespace RaceTables {

struct Table {
    int32_t TabID = 0;
    QString Name;
    QString DateText; // as the operator reads it (short date, time when not midnight)
    QString RaceTime; // heat duration "hh:mm:ss"
};

// The tables of the tournament, newest (highest number) first.
std::vector<Table> List(const TDatabase& db, int32_t tourID);
// "000003: Vorlauf 14.03.2004 [4x00:03:00]".
QString ItemText(const Table& table, int lanesInUse);
// The table number at the start of a list item; 0 for an empty item.
int32_t ItemTabID(const QString& itemText);
// "4 x 00:03:00": what the heat run shows of the active table.
QString RaceInfoText(int lanesInUse, const QString& raceTime);

// A new table with the number after the highest of the tournament (a
// deleted newest table's number is used again), holding every tournament
// driver with no starts, laps, points or place, the tournament handicap, no
// group and not inactive. Returns the new number, 0 after a failure. The
// date text is the operator's (short date); an impossible one is refused.
int32_t Create(TDatabase& db, int32_t tourID, const QString& name, const QString& dateText,
               const QString& raceTime);
bool Update(TDatabase& db, int32_t tourID, int32_t tabID, const QString& name,
            const QString& dateText, const QString& raceTime);
// The table with its drivers, runs and results; then every tournament
// driver's totals without them.
bool Delete(TDatabase& db, int32_t tourID, int32_t tabID);

// The tournament's places into Drivers.Place of the table's drivers (by
// whole short name), so that the table can be sorted and grouped by them.
bool CopyTournamentPlaces(TDatabase& db, int32_t tourID, int32_t tabID);
// Tournament drivers missing from the table join it with their tournament
// starts and laps and the place after the last tournament place. Drivers of
// the table no longer in the tournament stay.
bool AddMissingDrivers(TDatabase& db, int32_t tourID, int32_t tabID);

// The ORDER BY of the drivers grid for sort index 0 to 7 ("Fahrer", "Name",
// "Fahrzeug", "Starts", "Runden (abst.)", "Handicap (abst.)", "Gruppe",
// "Turnierplatz"); anything else sorts by short name. The short name ends
// every order, so that equal rows come alike on every engine.
QString DriversOrderBy(int sortIndex);

} // namespace RaceTables
