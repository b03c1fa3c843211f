#pragma once

#include "Report.h"
#include "TableReportInput.h"
#include "TableResults.h"

class TDatabase;

// The tournament standings: every driver of the tournament by place, with
// the summed points, laps and starts.
// Builds the Report data from rows the caller read (the rows the table
// administration shows) or from the database. Stateless.
class TQRTurnier {
public:
    enum Column { Platz, Fahrer, Name, Fahrzeug, Punkte, Runden, Starts };

    static Report FromRows(const TableResults::Rows& rows, const TableReportInput& in);
    // Reads the rows itself; throws DbError.
    static Report Build(const TDatabase& db, const TableReportInput& in) {
        return FromRows(TableResults::TournamentStandings(db, in.TourID), in);
    }
};
