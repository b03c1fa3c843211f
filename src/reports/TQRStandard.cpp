/*
 * Builds the result report of the run just driven from the rows the main window copied into
 * RunResultInput. Each active driver among the first LanesInUse rows gets a place numbered in row
 * order and a laps cell marked by the race director's corrections. Best lap and speed are read
 * from that run's Tracks rows. Without an open database there are no correction marks and the
 * best-lap cells stay empty.
 */
#include "TQRStandard.h"

#include "CorrectionMarks.h"
#include "FieldReaders.h"
#include "SqlStatement.h"
#include "TDatabase.h"
#include "TSettings.h"

#include <QLocale>
#include <QSqlQuery>
#include <algorithm>

namespace {

// What a heat without a timed lap stores as its best lap.
const QString kNoLap = QStringLiteral("00:00.000");

// Flags are set by index through TQRStandard's Column enum, so the caption order here must match
// that enum.
std::vector<ReportColumn> columns() {
    auto column = [](const char* caption, Qt::Alignment align, double width) {
        return ReportColumn::Make(caption, align, width);
    };
    std::vector<ReportColumn> cols{
        column("Platz", Qt::AlignHCenter, 6),      column("Fahrer", Qt::AlignLeft, 12),
        column("Name", Qt::AlignLeft, 22),         column("Fahrzeug", Qt::AlignLeft, 18),
        column("Startbahn", Qt::AlignHCenter, 10), column("Runden", Qt::AlignRight, 9),
        column("Beste Runde", Qt::AlignRight, 11), column("Beste Speed", Qt::AlignRight, 12),
    };
    cols[TQRStandard::Platz].LineAfter = true;
    cols[TQRStandard::Fahrer].Bold = true;
    cols[TQRStandard::Startbahn].ColorSquare = true;
    cols[TQRStandard::Runden].Bold = true;
    cols[TQRStandard::Runden].LineAfter = true;
    // One header over best lap and best speed.
    cols[TQRStandard::BesteRunde].CaptionSpan = 2;
    for (int c : {TQRStandard::BesteRunde, TQRStandard::BesteSpeed}) {
        cols[size_t(c)].Bold = true;
        cols[size_t(c)].Italic = true;
    }
    return cols;
}

} // namespace

Report TQRStandard::Build(const RunResultInput& run, const TDatabase* db) {
    Report report;
    report.Title = tr("Rennergebnis");
    report.DocName = QStringLiteral("Rennergebnis");
    report.Headers.push_back({run.RaceInfo, 16, true, false});
    report.Headers.push_back({tr("Startzeit: ") + run.StartText, 12, false, true});
    report.Columns = columns();

    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // A result corrected by the race director is marked, and the corrections
    // are listed under it.
    CorrectionMarks marks;
    if (db && db->isOpen())
        marks = CorrectionMarks::Read(*db, run.TourID, run.TabID, run.RaceID);
    // Rows beyond LanesInUse are ignored. The min keeps the index in range when fewer rows were
    // copied: LanesInUse 4 with 3 rows reads 3.
    const int lanes = std::min(run.LanesInUse, int(run.Rows.size()));
    // The place counts only the drivers printed: rows active, inactive, active get places 1 and 2.
    int place = 1;
    for (int i = 0; i < lanes; ++i) {
        const HeatResultRow& r = run.Rows[size_t(i)];
        if (!r.Active)
            continue;
        QString bestTime;
        QString bestSpeed;
        // One query per driver; a failing query throws DbError out of Build.
        if (db && db->isOpen())
            ReadBestLap(*db, run, r.ShortName, bestTime, bestSpeed);
        ReportRow row;
        row.Texts = QStringList{QString::number(place++),   r.ShortName,
                                r.FullName,                 r.Car,
                                QString::number(r.StartLane), marks.Laps(r.ShortName, locale.toString(r.Laps, 'f', 2)),
                                bestTime,                   bestSpeed};
        // The colour square in the start lane column comes from the row's stored colour, converted
        // by TSettings::FromWinColor.
        row.Square = TSettings::FromWinColor(r.Color);
        report.Rows.push_back(row);
    }
    marks.AddNotes(report);
    return report;
}

// The outputs are cleared first, so a driver without a usable lap gets empty cells. A driver can
// have several Tracks rows in one run. They come sorted by besttime as text, so the first row that
// is neither blank nor kNoLap is the best, and the loop returns there. Example: 00:00.000,
// 00:04.210, 00:04.530 gives 00:04.210. The speed uses asprintf, so its decimal point does not
// follow the locale, unlike the laps cell.
void TQRStandard::ReadBestLap(const TDatabase& db, const RunResultInput& run,
                              const QString& shortName, QString& bestTime, QString& bestSpeed) {
    bestTime.clear();
    bestSpeed.clear();
    SqlStatement s(db);
    s.line("select besttime, bestspeed from tracks");
    s.line("where tourid=", SqlParam(run.TourID));
    s.line("and tabid=", SqlParam(run.TabID));
    s.line("and raceid=", SqlParam(run.RaceID));
    s.line("and shortname=", SqlParam(shortName));
    s.line("order by besttime");
    QSqlQuery q = s.exec();
    while (q.next()) {
        const QString time = FieldText(q, QStringLiteral("BestTime")).trimmed();
        if (time.isEmpty() || time == kNoLap)
            continue;
        bestTime = time;
        bestSpeed = QString::asprintf("%.2f km/h", FieldFloat(q, QStringLiteral("BestSpeed")));
        return;
    }
}
