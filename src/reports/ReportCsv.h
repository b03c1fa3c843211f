#pragma once

#include <QByteArray>
#include <QString>

struct Report;

// The rows of a report as a CSV file: UTF-8 without byte-order mark, one
// header line with every column's caption, then one line per row with the
// texts as printed. Fields are separated by semicolons, because the
// printed numbers carry the system's decimal separator (a comma in German);
// a field holding a semicolon, a quote or a line break is quoted with its
// quotes doubled. Lines end in CR LF. Stateless.
class ReportCsv {
public:
    static QByteArray Bytes(const Report& report);
    // Writes Bytes() to `path` in one piece; throws ReportFileError when the
    // file cannot be written completely (an earlier file of that name then
    // stays as it was).
    static void Write(const Report& report, const QString& path);
};
