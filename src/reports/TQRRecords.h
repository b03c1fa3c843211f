#pragma once

#include "Report.h"
#include "TrackRecords.h"

#include <QDateTime>
#include <vector>

class TDatabase;

// The report "Bahnrekorde": the records of one track (lap length), heats
// first, then training; for each the record of the whole track and then
// the record of every lane that has one, with driver, car, date and race
// table. Builds the Report data from record rows or from the database.
// Stateless.
class TQRRecords {
public:
    enum Column { Wertung, Bahn, Zeit, Fahrer, Name, Fahrzeug, Datum, Rennen };

    // `heat` and `training`: the lane records of each mode, lane 1 first
    // (lapTime 0: none), as TrackRecords::LaneRecords gives them.
    static Report FromRows(const std::vector<TrackRecords::Row>& heat,
                           const std::vector<TrackRecords::Row>& training, int32_t lapLength,
                           const QDateTime& printedAt = QDateTime());
    // Reads the records of the lap length itself; throws DbError.
    static Report Build(const TDatabase& db, int32_t lapLength,
                        const QDateTime& printedAt = QDateTime());
};
