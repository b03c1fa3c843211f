#pragma once

#include "Report.h"
#include "TableReportInput.h"
#include "TableResults.h"

class TDatabase;

// The places report: the drivers of one run who are active in the race
// table, by place. Finish holds no time, so there is no total-time column.
// Builds the Report data from rows the caller read (the rows the table
// administration shows) or from the database. Stateless.
class TQRPlaces {
public:
    enum Column { Platz, Fahrer, Name, Fahrzeug, Runden, Punkte };

    static Report FromRows(const TableResults::Rows& rows, const TableReportInput& in);
    // Reads the rows itself; throws DbError.
    static Report Build(const TDatabase& db, const TableReportInput& in) {
        return FromRows(TableResults::Places(db, in.TourID, in.TabID, in.RaceID), in);
    }
};
