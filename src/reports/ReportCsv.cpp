/*
 * Builds semicolon-separated text from a report's captions and row texts, then hands its UTF-8
 * bytes to CheckedFileSave.
 */
#include "ReportCsv.h"

#include "CheckedFileSave.h"
#include "Report.h"
#include "ReportFileError.h"

#include <QStringList>

namespace {

QString field(const QString& text) {
    // Only fields holding a separator, quote or line break are quoted; e.g. a"b;c becomes
    // "a""b;c".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void appendLine(QString& out, const QStringList& texts, int columns) {
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            out += QLatin1Char(';');
        // Each line gets exactly one field per report column: missing texts become empty fields
        // and extra texts are dropped.
        out += field(c < texts.size() ? texts[c] : QString());
    }
    out += QStringLiteral("\r\n");
}

} // namespace

QByteArray ReportCsv::Bytes(const Report& report) {
    const int columns = int(report.Columns.size());
    QStringList captions;
    for (const ReportColumn& c : report.Columns)
        captions << c.Caption;
    QString out;
    appendLine(out, captions, columns);
    for (const ReportRow& row : report.Rows)
        appendLine(out, row.Texts, columns);
    return out.toUtf8();
}

void ReportCsv::Write(const Report& report, const QString& path) {
    QString error;
    // The save's error text, prefixed with the path, becomes the exception message.
    if (!CheckedFileSave::Write(path, Bytes(report), &error))
        throw ReportFileError(QStringLiteral("%1: %2").arg(path, error));
}
