#pragma once

#include <QString>

class QCommandLineParser;
class TDatabase;

// Which database the program works on: the file database below the working
// directory (the default), or a PostgreSQL server shared by the stations of a
// club. The 144-byte settings file has no room for it, so a server is named in
// Kartello.ini beside it:
//
//   [Server]
//   host=clubpc
//   port=5432
//   database=kartello
//   user=rennleitung
//
// and the command line can override that (--server host[:port]/database,
// --user name, --file for the file database whatever the ini says). Both
// take the same forms: the host is a name or address, or the folder of the
// server's Unix socket as an absolute path (/run/postgresql); the port is 1
// to 65535 (none: the client library's default); the database is required.
// The password is never stored by the program: the PostgreSQL client library
// takes it from the user's ~/.pgpass or PGPASSWORD.
class ConnectionChoice {
public:
    bool server = false;
    QString host;
    int port = 0; // 0: the client library's default (5432)
    QString database;
    QString user;
    // Why the server Kartello.ini names cannot be used (a malformed entry);
    // openServer reports it, so the operator is told at start-up and may go
    // on with the file database.
    QString fault;

    // <workingDirectory>/Kartello.ini
    static QString FilePath(const QString& workingDirectory);
    // The choice the ini file makes; the file database when the file is
    // missing or names no host.
    static ConnectionChoice FromFile(const QString& iniPath);

    // Declares --server, --user and --file.
    static void AddOptions(QCommandLineParser& parser);
    // Applies what the parsed command line says on top of this choice.
    // Throws std::invalid_argument (message for the operator) when --server
    // is not of the form host[:port]/database.
    void applyArguments(const QCommandLineParser& parser);

    // Why host, port and database are no server (empty when they are one),
    // the same rules for the ini file and the command line. `port` is the
    // text given, empty for the default.
    static QString Refusal(const QString& host, const QString& port, const QString& database);
    // Takes the server from --server's text, host[:port]/database. Throws
    // std::invalid_argument (message for the operator) when it is none.
    void setServer(const QString& text);

    // "host[:port]/database", the form --server takes.
    QString serverText() const;
    // "user@host:port/database" for messages.
    QString describe() const;
    // Opens the server; throws DbOpenError naming the server when it fails.
    // Only for a server choice.
    void openServer(TDatabase& db) const;
};
