#pragma once

#include "LapCorrections.h"
#include "Report.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

class TDatabase;

// How the reports show that a run's result was corrected: a "*" after the
// laps of every driver with a correction in force in the run, and the
// corrections in force listed at the foot, one line each (heat, lane,
// driver, what, why, who, when). A plain value, read once per report.
struct CorrectionMarks {
    QStringList Drivers;
    std::vector<std::pair<QString, QString>> Lines; // driver, foot line

    // The run's corrections in force; throws DbError.
    static CorrectionMarks Read(const TDatabase& db, int32_t tourID, int32_t tabID,
                                int32_t raceID);
    // The laps text with "*" when the driver's result was corrected.
    QString Laps(const QString& shortName, const QString& laps) const;
    // The foot lines as note rows at the end of the report, all or one
    // driver's.
    void AddNotes(Report& report, const QString& onlyDriver = QString()) const;
};
