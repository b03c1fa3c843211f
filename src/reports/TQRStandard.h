#pragma once

#include "Report.h"
#include "RunResultInput.h"

#include <QCoreApplication>
#include <QString>

class TDatabase;

// The run result report: one row per active driver of the run just driven,
// places numbered from 1, with the best lap and best speed each driver drove
// in the run (from its Tracks rows). Builds the Report data; the preview
// dialog shows it. Stateless; GUI thread (it reads the database).
class TQRStandard {
    Q_DECLARE_TR_FUNCTIONS(TQRStandard)
public:
    enum Column { Platz, Fahrer, Name, Fahrzeug, Startbahn, Runden, BesteRunde, BesteSpeed };

    // The report of `run`. Without a database (or an unopened one) the
    // best-lap cells stay empty. A failing query throws DbError.
    static Report Build(const RunResultInput& run, const TDatabase* db);

    // The driver's best lap of the run as "mm:ss.mmm" and its speed as
    // "28.30 km/h"; both empty when the driver has no timed lap in the run.
    // A heat without a timed lap stores 00:00.000, which is no lap time:
    // the best lap is the smallest other time.
    static void ReadBestLap(const TDatabase& db, const RunResultInput& run,
                            const QString& shortName, QString& bestTime, QString& bestSpeed);
};
