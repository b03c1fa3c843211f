#pragma once

#include "Report.h"
#include "TableReportInput.h"
#include "TableResults.h"

class TDatabase;

// The race table standings: the active drivers of one race table, more
// laps first, then fewer starts, with their typed points.
// Builds the Report data from rows the caller read (the rows the table
// administration shows) or from the database. Stateless.
class TQRTotal {
public:
    enum Column { Platz, Fahrer, Name, Fahrzeug, Runden, Punkte, Starts };

    static Report FromRows(const TableResults::Rows& rows, const TableReportInput& in);
    // Reads the rows itself; throws DbError.
    static Report Build(const TDatabase& db, const TableReportInput& in) {
        return FromRows(TableResults::RaceStandings(db, in.TourID, in.TabID), in);
    }
};
