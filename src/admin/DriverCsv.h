#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class TDatabase;
class TDriverTableModel;

// Driver lists as CSV files, for the global driver list: one driver a line,
// short name, name, car, handicap; fields separated by commas or
// semicolons (the first line decides), UTF-8, an optional header line, and
// fields in double quotes where they hold a separator or a quote. Functions
// of the driver list window, GUI thread.
namespace DriverCsv {

struct ImportReport {
    int accepted = 0;
    // One entry a refused line: its number, the line and why.
    QStringList rejected;
};

// Adds the drivers of `bytes` to the global list by the list's own rules
// (TDriverTableModel), and stores the accepted ones in one transaction. A
// line the rules refuse (or with more than four fields) is left out and
// reported; the others are stored. Throws DbError when storing fails (then
// nothing is stored).
ImportReport Import(TDatabase& db, const QByteArray& bytes);

// The rows of the four driver columns of `model` in its order, with a
// header line, separated by semicolons, UTF-8.
QByteArray Export(const TDriverTableModel& model);

// The fields of one line (quotes removed).
QStringList SplitLine(const QString& line, QChar separator);

} // namespace DriverCsv
