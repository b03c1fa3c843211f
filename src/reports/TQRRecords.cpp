/*
 * Builds the track records report from two lists of lane records, heats first and then training.
 * For each mode, addMode writes one block: the fastest lap across all lanes under "Alle", then one
 * row per lane that has a time, or a single "-" row when no lane has one. Build reads both lists
 * for one lap length and hands them on.
 */
#include "TQRRecords.h"

#include "TableReportLayout.h"
#include "TimeTexts.h"

#include <QLocale>

namespace {
using Row = TrackRecords::Row;

// A lap time of 0 or less means the lane holds no record, so such rows are skipped both when
// finding the overall best and when listing lanes. The strict comparison keeps the first lane
// among equal times. Example: times 0, 4.1 and 3.9 give "Alle" with 3.9, then the rows of the
// second and third lanes.
void addMode(Report& report, const std::vector<Row>& lanes, const QString& mode) {
    const Row* best = nullptr;
    for (const Row& r : lanes) {
        if (r.lapTime > 0 && (!best || r.lapTime < best->lapTime))
            best = &r;
    }
    auto line = [&](const Row& r, const QString& lane) {
        ReportRow row;
        row.Texts << mode << lane << LapTimeText(r.lapTime) << r.shortName << r.name << r.car
                  << (r.datum.isValid() ? QLocale().toString(r.datum, QLocale::ShortFormat)
                                        : QString())
                  << r.tabName;
        report.Rows.push_back(row);
    };
    // A mode with no timed lane still gets one row with all eight cells, so the row matches the
    // eight columns.
    if (!best) {
        ReportRow row;
        row.Texts << mode << QStringLiteral("-") << QString() << QString() << QString()
                  << QString() << QString() << QString();
        report.Rows.push_back(row);
        return;
    }
    line(*best, QStringLiteral("Alle"));
    for (const Row& r : lanes) {
        if (r.lapTime > 0)
            line(r, QString::number(r.track));
    }
}
} // namespace

Report TQRRecords::FromRows(const std::vector<Row>& heat, const std::vector<Row>& training,
                            int32_t lapLength, const QDateTime& printedAt) {
    Report report;
    report.Title = QStringLiteral("Bahnrekorde");
    report.DocName = QStringLiteral("Bahnrekorde");
    TableReportLayout::Standings(report);
    // This input only carries printedAt to TableReportLayout::PrintedAt, which falls back to the
    // current time when it is invalid.
    TableReportInput in;
    in.PrintedAt = printedAt;
    // Report texts are German in both languages, as the other reports.
    report.Headers = {
        TableReportLayout::Bold16(QStringLiteral("Rundenlänge %1 m")
                                      .arg(QLocale().toString(lapLength / 1000.0, 'f', 2))),
        TableReportLayout::PrintedAt(in)};
    report.Columns = {ReportColumn::Make("Wertung", Qt::AlignLeft, 10, true),
                      ReportColumn::Make("Bahn", Qt::AlignCenter, 6, false, true),
                      ReportColumn::Make("Zeit", Qt::AlignRight, 10, true),
                      ReportColumn::Make("Fahrer", Qt::AlignLeft, 11),
                      ReportColumn::Make("Name", Qt::AlignLeft, 20),
                      ReportColumn::Make("Fahrzeug", Qt::AlignLeft, 16),
                      ReportColumn::Make("Datum", Qt::AlignLeft, 14),
                      ReportColumn::Make("Rennen", Qt::AlignLeft, 18)};
    addMode(report, heat, QStringLiteral("Rennen"));
    addMode(report, training, QStringLiteral("Training"));
    return report;
}

Report TQRRecords::Build(const TDatabase& db, int32_t lapLength, const QDateTime& printedAt) {
    return FromRows(TrackRecords::LaneRecords(db, TrackRecords::Mode::Heat, lapLength),
                    TrackRecords::LaneRecords(db, TrackRecords::Mode::Training, lapLength),
                    lapLength, printedAt);
}
