/*
 * Turns the finish rows of one run into the places report. It sets a fixed German title, header
 * texts and six columns, and adds one report row per record in the order the caller gives. The
 * race director's corrections mark the laps cell and are listed under the table. Build reads the
 * rows through TableResults::Places, which keeps only active drivers, ordered by place.
 */
#include "TQRPlaces.h"

#include "FieldReaders.h"
#include "TableReportLayout.h"

#include <QLocale>

using L = TableReportLayout;

Report TQRPlaces::FromRows(const TableResults::Rows& rows, const TableReportInput& in) {
    Report report;
    report.Title = QStringLiteral("Platzierung");
    report.DocName = QStringLiteral("Platzierung");
    report.Headers = {L::Bold16(in.NameText), L::Bold16(in.TypeText), L::Right12(in.StartText)};
    report.Columns = {ReportColumn::Make("Platz", Qt::AlignLeft, 7, true, true),
                      ReportColumn::Make("Fahrer", Qt::AlignLeft, 12),
                      ReportColumn::Make("Name", Qt::AlignLeft, 24),
                      ReportColumn::Make("Fahrzeug", Qt::AlignLeft, 20),
                      ReportColumn::Make("Runden", Qt::AlignHCenter, 10, false, true),
                      ReportColumn::Make("Punkte", Qt::AlignHCenter, 9)};
    for (const QSqlRecord& r : rows) {
        ReportRow row;
        // The laps cell goes through Corrections.Laps, keyed by the driver's short name, so a
        // corrected result gets its mark. LapsText first formats the stored float with two
        // decimals.
        row.Texts << FieldText(r, "Place") << FieldText(r, "ShortName") << FieldText(r, "Name")
                  << FieldText(r, "Car")
                  << in.Corrections.Laps(FieldText(r, "ShortName"),
                                         TableResults::LapsText(FieldFloat(r, "Laps")))
                  << FieldText(r, "Points");
        report.Rows.push_back(row);
    }
    in.Corrections.AddNotes(report);
    return report;
}
