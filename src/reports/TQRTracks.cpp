/*
 * Builds one driver's lane results of one run. It prints on a portrait page with a 20 pt title and
 * a silver header band, one row per Tracks record with laps, best lap, best speed and average
 * speed. The driver's corrections are marked in the laps cell and listed below. Build reads the
 * rows by run and short name, ordered by lane.
 */
#include "TQRTracks.h"

#include "FieldReaders.h"
#include "TableReportLayout.h"

#include <QLocale>

using L = TableReportLayout;

Report TQRTracks::FromRows(const TableResults::Rows& rows, const TableReportInput& in) {
    Report report;
    report.Title = QStringLiteral("Ergebnisse Bahnen");
    report.TitlePointSize = 20;
    report.Orientation = QPageLayout::Portrait;
    report.HeaderBackground = QColor(Qt::lightGray); // silver
    report.DocName = QStringLiteral("Bahnen");
    report.Headers = {L::Bold16(in.NameText), L::Bold16(in.TypeText),
                      L::Bold16(QStringLiteral("Fahrer: ") + in.Driver),
                      L::Bold16(QStringLiteral("Fahrzeug: ") + in.Car), L::Right12(in.StartText)};
    report.Columns = {ReportColumn::Make("Bahn", Qt::AlignHCenter, 8, true, true),
                      ReportColumn::Make("Runden", Qt::AlignHCenter, 10, false, true),
                      ReportColumn::Make("Beste Runde", Qt::AlignHCenter, 14),
                      ReportColumn::Make("Beste Speed", Qt::AlignRight, 14),
                      ReportColumn::Make("Gesamtspeed", Qt::AlignRight, 14)};
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString kmh = QStringLiteral(" km/h");
    for (const QSqlRecord& r : rows) {
        ReportRow row;
        // Laps goes in as the field's text, not through LapsText, and BestTime is trimmed. Speeds
        // use the locale decimal without group separators: 1234.5 becomes "1234.50 km/h" in an
        // English locale.
        row.Texts << FieldText(r, "Track")
                  << in.Corrections.Laps(FieldText(r, "ShortName"), FieldText(r, "Laps"))
                  << FieldText(r, "BestTime").trimmed()
                  << locale.toString(FieldFloat(r, "BestSpeed"), 'f', 2) + kmh
                  << locale.toString(FieldFloat(r, "AVSpeed"), 'f', 2) + kmh;
        report.Rows.push_back(row);
    }
    // Unlike the places report, the notes are given the driver's short name.
    in.Corrections.AddNotes(report, in.ShortName);
    return report;
}
