#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class TDatabase;

// A run the program did not finish: its Races row and the Tracks rows of
// the heats stored so far, but no Finish rows (the program was killed or
// lost its power between two heats, or the rows could not be removed).
// Found at start-up and before a run starts on its race table, so that the
// operator continues it with its next heat or discards it whole.
struct UnfinishedRun {
    struct Driver {
        int lane = 0; // 0-based lane of the run's first heat
        QString shortName, fullName, car;
        int32_t laps = 0; // laps counted in the heats stored
    };
    int32_t tourID = 0;
    int32_t tabID = 0;
    int32_t raceID = 0;
    QString tableName; // the race table's title
    QString raceTime;  // the heat duration, "hh:mm:ss"
    int heatsStored = 0;
    std::vector<Driver> drivers; // as they stood in the first heat

    // "Rennen "Lauf A" (Turnier 1), Start 3: 2 Läufe gespeichert"
    QString Description() const;
};

// The unfinished runs of the database (of one race table when `tabID` is
// not 0), oldest first. Throws DbError as the database does.
std::vector<UnfinishedRun> FindUnfinishedRuns(const TDatabase& db, int32_t tourID = 0,
                                              int32_t tabID = 0);
