#pragma once

#include <QString>

class ConnectionChoice;
class TDatabase;

// Start-up of the database, as the main window does it once: errors caught in
// the connection's error scopes go to ReportError from now on; the database
// below `workingDirectory` is opened (folder and file are created when
// missing) and the missing tables are created. A database that cannot be
// opened is reported in the notice box and the program runs on without one;
// one that can be read but not written is reported once, and left as it is.
// Returns whether the database is open.
bool StartDatabase(TDatabase& db, const QString& workingDirectory);

enum class DatabaseStart { Open, WithoutDatabase, Quit };

// Start-up on the database the operator chose. A server is opened and its
// missing tables created; when it cannot be reached (within the connection's
// bounds, see TDatabase::ServerBounds) the operator is told which server and
// why, shortened to what a box can show, and asked whether to go on with the
// file database (then as above) or to quit. A file choice is StartDatabase
// above.
DatabaseStart StartDatabase(TDatabase& db, const QString& workingDirectory,
                            const ConnectionChoice& choice);
