/*
 * Builds the runs overview: one row per races record, with its start time and eight driver cells,
 * in the order the rows come. Build takes them from TableResults::Runs ordered by run id.
 */
#include "TQRRuns.h"

#include "FieldReaders.h"
#include "TableReportLayout.h"

#include <QLocale>

using L = TableReportLayout;

Report TQRRuns::FromRows(const TableResults::Rows& rows, const TableReportInput& in) {
    Report report;
    report.Title = QString::fromUtf8("Übersicht Starts");
    report.DocName = QStringLiteral("Starts");
    report.Headers = {L::Bold16(in.NameText), L::Bold16(in.TypeText), L::PrintedAt(in)};
    report.Columns.push_back(ReportColumn::Make("Datum/Uhrzeit", Qt::AlignLeft, 16, true, true));
    // The lane columns Fahrer1 to Fahrer8 are fixed, and each row reads the matching Name1 to
    // Name8 fields, so both loops must keep the same count.
    for (int lane = 1; lane <= 8; ++lane) {
        const QByteArray caption = "Fahrer" + QByteArray::number(lane);
        report.Columns.push_back(ReportColumn::Make(caption.constData(), Qt::AlignLeft, 10));
    }
    for (const QSqlRecord& r : rows) {
        ReportRow row;
        row.Texts << FieldText(r, "Datum");
        for (int lane = 1; lane <= 8; ++lane)
            row.Texts << FieldText(r, QStringLiteral("Name%1").arg(lane));
        report.Rows.push_back(row);
    }
    return report;
}
