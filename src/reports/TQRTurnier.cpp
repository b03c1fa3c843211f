/*
 * Builds the tournament standings from tdrivers rows. It uses the standings layout, the tournament
 * name as a bold 20 pt header with the printing time, and one row per driver with place, points,
 * laps and starts. Rows print in the caller's order; Build takes them ordered by place, then short
 * name.
 */
#include "TQRTurnier.h"

#include "FieldReaders.h"
#include "TableReportLayout.h"

#include <QLocale>

using L = TableReportLayout;

Report TQRTurnier::FromRows(const TableResults::Rows& rows, const TableReportInput& in) {
    Report report;
    report.Title = QStringLiteral("Gesamtwertung Turnier");
    report.DocName = QStringLiteral("Gesamtwertung Turnier");
    L::Standings(report);
    report.Headers = {{in.Tournament, 20, true, false}, L::PrintedAt(in)};
    report.Columns = {ReportColumn::Make("", Qt::AlignLeft, 6, true, true),
                      ReportColumn::Make("Fahrer", Qt::AlignLeft, 12),
                      ReportColumn::Make("Name", Qt::AlignLeft, 24),
                      ReportColumn::Make("Fahrzeug", Qt::AlignLeft, 20),
                      ReportColumn::Make("Punkte", Qt::AlignRight, 9, false, true),
                      ReportColumn::Make("Runden", Qt::AlignRight, 10),
                      ReportColumn::Make("Starts", Qt::AlignRight, 9)};
    for (const QSqlRecord& r : rows) {
        ReportRow row;
        // Points come before laps here, the reverse of the race table standings, matching
        // TQRTurnier's Column enum.
        row.Texts << FieldText(r, "Place") << FieldText(r, "ShortName") << FieldText(r, "Name")
                  << FieldText(r, "Car") << FieldText(r, "Points")
                  << TableResults::LapsText(FieldFloat(r, "Laps")) << FieldText(r, "Starts");
        report.Rows.push_back(row);
    }
    return report;
}
