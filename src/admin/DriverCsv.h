#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TDatabase;
class TDriverTableModel;

// Driver lists as CSV files, for the global driver list: one driver a
// record, short name, name, car, handicap. Functions of the driver list
// window, GUI thread (Read and the cell rules need no database).
//
// Reading takes what spreadsheets write: UTF-8 with or without a byte-order
// mark, UTF-16 with one, anything else as Windows-1252 (a German
// spreadsheet's default); ';', ',' or tab between fields, guessed from the
// first record with quoted text ignored; CRLF, LF or CR; fields in double
// quotes, which may hold separators, doubled quotes and line breaks (a line
// break is stored as a space). Unquoted fields are trimmed, quoted ones kept
// as written.
//
// Only the first record can be a header: it is one when it names at least
// two columns (either language, usual synonyms), or names one and has no
// whole number where the handicap stands, or has four fields and none there.
// A header's column names decide which field is which; a column it does not
// name keeps its place. Trailing empty fields are taken, empty rows skipped
// without a word; a column missing from a record is defaulted (empty text,
// handicap 0) and the report says so. A record that does not parse is
// refused whole, never stored in parts.
//
// Short names that differ only in case ("Zoë", "zoë") are one driver: the
// lane panel shows the short name, and a club reads those as one person.
namespace DriverCsv {

struct Driver {
    QString ShortName;
    QString Name;
    QString Car;
    int Handicap = 0;
    bool operator==(const Driver& o) const {
        return ShortName == o.ShortName && Name == o.Name && Car == o.Car &&
               Handicap == o.Handicap;
    }
};

// A driver read from the file with where he stands in it.
struct ReadDriver {
    Driver Value;
    int Line = 0;      // first line of the record, from 1
    QString Text;      // the record as shown in the report
};

// A record left out: its first line and why (with the record's text).
struct Refusal {
    int Line = 0;
    QString Text;
};

struct Reading {
    std::vector<ReadDriver> Drivers; // accepted, in file order
    std::vector<Refusal> Refused;    // in file order
    QStringList Notes;               // encoding, header, defaulted columns
};

// The drivers of a file by the list's rules, duplicates within the file
// refused (the first one stays).
Reading Read(const QByteArray& bytes);

// What makes two short names one driver: the same text after dropping the
// surrounding blanks, Unicode normalisation and case.
QString ShortNameKey(const QString& shortName);

struct ImportReport {
    int accepted = 0;
    // One entry a refused record: "Zeile n (text): why", by line.
    QStringList rejected;
    QStringList notes;
};

// Called now and then while storing: drivers stored so far of all.
using Progress = std::function<void(int done, int total)>;

// Adds the drivers of `bytes` to the global list: one read of the short
// names already there, then every accepted driver stored in one
// transaction. Throws DbError when storing fails (then nothing is stored).
ImportReport Import(TDatabase& db, const QByteArray& bytes, const Progress& progress = {});

// The rows of the four driver columns of `model` in its order (all of
// them: the model fetches the rest first), with a header line: UTF-8 with a
// byte-order mark, ';' between fields.
QByteArray Export(TDriverTableModel& model);
QByteArray ExportDrivers(const std::vector<Driver>& drivers);

// A text cell as written to the file: a cell a spreadsheet would run as a
// formula (beginning with =, +, -, @, tab or CR, after any apostrophes)
// gets an apostrophe in front; CellValue takes exactly that one off again.
QString SafeCell(const QString& text);
QString CellValue(const QString& cell);

} // namespace DriverCsv
