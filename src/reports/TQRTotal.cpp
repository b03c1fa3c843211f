/*
 * Builds the race table standings from drivers rows. It uses the wider standings layout,
 * tournament, table and heat headers with the printing time, and one row per record with place,
 * driver, car, laps, points and starts. Rows print in the caller's order; Build takes them from
 * TableResults::RaceStandings. No correction marks are applied here.
 */
#include "TQRTotal.h"

#include "FieldReaders.h"
#include "TableReportLayout.h"

#include <QLocale>

using L = TableReportLayout;

Report TQRTotal::FromRows(const TableResults::Rows& rows, const TableReportInput& in) {
    Report report;
    report.Title = QStringLiteral("Gesamtwertung Rennen");
    report.DocName = QStringLiteral("Gesamtwertung Rennen");
    L::Standings(report);
    report.Headers = {L::Bold16(in.Tournament), L::Bold16(in.NameText), L::Bold16(in.TypeText),
                      L::PrintedAt(in)};
    // The place column has an empty caption; the cell order below follows TQRTotal's Column enum,
    // with laps before points.
    report.Columns = {ReportColumn::Make("", Qt::AlignLeft, 6, true, true),
                      ReportColumn::Make("Fahrer", Qt::AlignLeft, 12),
                      ReportColumn::Make("Name", Qt::AlignLeft, 24),
                      ReportColumn::Make("Fahrzeug", Qt::AlignLeft, 20),
                      ReportColumn::Make("Runden", Qt::AlignHCenter, 10, false, true),
                      ReportColumn::Make("Punkte", Qt::AlignRight, 9),
                      ReportColumn::Make("Starts", Qt::AlignRight, 9)};
    for (const QSqlRecord& r : rows) {
        ReportRow row;
        row.Texts << FieldText(r, "Place") << FieldText(r, "ShortName") << FieldText(r, "Name")
                  << FieldText(r, "Car") << TableResults::LapsText(FieldFloat(r, "Laps"))
                  << FieldText(r, "Points") << FieldText(r, "Starts");
        report.Rows.push_back(row);
    }
    return report;
}
