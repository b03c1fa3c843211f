#pragma once

#include "Report.h"
#include "TableReportInput.h"
#include "TableResults.h"

class TDatabase;

// The runs report: one row per run of a race table, oldest first, with its
// start time and the drivers of lanes 1 to 8.
// Builds the Report data from rows the caller read (the rows the table
// administration shows) or from the database. Stateless.
class TQRRuns {
public:
    enum Column { Datum, Fahrer1 };

    static Report FromRows(const TableResults::Rows& rows, const TableReportInput& in);
    // Reads the rows itself; throws DbError.
    static Report Build(const TDatabase& db, const TableReportInput& in) {
        return FromRows(TableResults::Runs(db, in.TourID, in.TabID), in);
    }
};
