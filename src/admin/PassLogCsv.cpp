/*
 * Turns pass log rows into CSV bytes by building a Report table with eight left-aligned columns
 * and handing it to ReportCsv for quoting and separators. Write() saves those bytes through
 * CheckedFileSave.
 */
#include "PassLogCsv.h"

#include "CheckedFileSave.h"
#include "Report.h"
#include "ReportCsv.h"

// PassKind::None, and any value not listed, gives an empty text.
QString PassLogCsv::KindText(PassKind kind) {
    switch (kind) {
    case PassKind::Armed:
        return QStringLiteral("Start");
    case PassKind::Timed:
        return QStringLiteral("Runde");
    case PassKind::Untimed:
        return QStringLiteral("Runde ohne Zeit");
    case PassKind::Refused:
        return QStringLiteral("abgewiesen");
    case PassKind::Rollout:
        return QStringLiteral("Ausrollen");
    case PassKind::StartLights:
        return QStringLiteral("Startampel");
    case PassKind::None:
        break;
    }
    return QString();
}

QByteArray PassLogCsv::Bytes(const std::vector<LapPasses::Row>& rows) {
    // The report's CSV writer does the quoting; the log is a table of its own.
    Report table;
    for (const char* caption :
         {"Lauf", "Nr", "Bahn", "Fahrer", "Zeit (ms)", "Art", "Art-Nr", "Rundenzeit (ms)"})
        table.Columns.push_back(ReportColumn::Make(caption, Qt::AlignLeft, 1));
    for (const LapPasses::Row& r : rows) {
        ReportRow row;
        // Column order must match the captions above; the kind appears twice, as text for reading
        // and as its enum number for sorting or filtering.
        row.Texts = {QString::number(r.heat),          QString::number(r.seq),
                     QString::number(r.track),         r.shortName,
                     QString::number(r.ticks),         KindText(r.kind),
                     QString::number(int(r.kind)),     QString::number(r.lapTime)};
        table.Rows.push_back(row);
    }
    // The three prefix bytes go before the CSV text, even when there are no rows.
    return QByteArray("\xEF\xBB\xBF") + ReportCsv::Bytes(table);
}

bool PassLogCsv::Write(const std::vector<LapPasses::Row>& rows, const QString& path,
                       QString* error) {
    return CheckedFileSave::Write(path, Bytes(rows), error);
}
