#pragma once

#include "Report.h"
#include "TableReportInput.h"
#include "TableResults.h"

class TDatabase;

// The lane results report: one driver's results per lane in one run.
// Builds the Report data from rows the caller read (the rows the table
// administration shows) or from the database. Stateless.
class TQRTracks {
public:
    enum Column { Bahn, Runden, BesteRunde, BesteSpeed, Gesamtspeed };

    static Report FromRows(const TableResults::Rows& rows, const TableReportInput& in);
    // Reads the rows itself; throws DbError.
    static Report Build(const TDatabase& db, const TableReportInput& in) {
        return FromRows(TableResults::LaneResults(db, in.TourID, in.TabID, in.RaceID, in.ShortName), in);
    }
};
