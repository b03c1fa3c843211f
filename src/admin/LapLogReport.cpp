/*
 * Builds the printable lap log Report: a portrait page titled "Rundenzeiten", a header naming the
 * lane or "Alle Bahnen", and a single fixed-pitch column holding each log line as one row.
 */
#include "LapLogReport.h"

Report LapLogReport::Build(const QStringList& lines, int lane) {
    Report report;
    report.Title = QStringLiteral("Rundenzeiten");
    report.TitlePointSize = 20;
    report.Orientation = QPageLayout::Portrait;
    report.DocName = QStringLiteral("LapTimes");
    report.Headers.push_back({lane == 0 ? QStringLiteral("Alle Bahnen")
                                        : QStringLiteral("Bahn %1").arg(lane),
                              12, true, false});
    ReportColumn column = ReportColumn::Make("Runden", Qt::AlignLeft, 1);
    column.FixedPitch = true;
    report.Columns.push_back(column);
    for (const QString& line : lines)
        report.Rows.push_back({QStringList{line}, QColor()});
    return report;
}
