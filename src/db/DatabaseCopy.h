#pragma once

#include <QString>

class TDatabase;

// Moves a whole competition database from one engine to the other (the file
// database of a club to its new server, or a server's season back into a
// file): every table of the schema, row by row, in one transaction on the
// target, so that a failure part-way leaves the target as it was.
//
// A target that already holds rows is refused unless `replace` is set; then
// its rows are removed first. Values are carried by their declared column
// type (SQLite keeps booleans as numbers and times as text).
class DatabaseCopy {
public:
    // Both connections open. Creates missing tables in the target. Returns
    // the number of rows copied. Throws DbError when the engine refuses and
    // std::runtime_error (message for the operator) for a non-empty target.
    static int Copy(TDatabase& from, TDatabase& to, bool replace);
};
