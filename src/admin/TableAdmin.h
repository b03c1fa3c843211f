#pragma once

#include <QString>
#include <cstdint>

class TDatabase;

// The corrections of the table administration, without a window: deleting
// a driver's result of a run or a whole run, with the totals recomputed from
// what is left, and typing a driver's points of a race table, which carries
// the change into the tournament. Each operation is one transaction: when a
// step fails, nothing of it stays, and the failure is thrown (DbError) for
// the caller's error scope. Names travel as bound values. GUI thread.
class TableAdmin {
public:
    // Removes the driver's Finish row and every Tracks row of run raceID,
    // recomputes the driver's totals in the race table and the tournament
    // and empties Name<lane> of the run (lane 1 to 8).
    static void DeleteDriverResult(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                                   int lane, const QString& shortName);
    // Removes the run with all its results and recomputes the totals of
    // every driver it named.
    static void DeleteRun(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID);
    // Sets the driver's points in the race table and adds the change to the
    // driver's points in the table's own tournament. Returns the change (0:
    // nothing written).
    static int32_t SetTablePoints(TDatabase& db, int32_t tourID, int32_t tabID,
                                  const QString& shortName, int32_t points);
    // The lane (1 to 8) whose Name column of the run holds `shortName`
    // exactly, the first one; 0 when none does.
    static int LaneOfDriver(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                            const QString& shortName);
};
