#pragma once

#include "ServerWatchdog.h"
#include "SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <exception>
#include <functional>
#include <map>
#include <memory>

struct SchemaTable;

// The program's one database connection (`Connection1`, owned by the main
// window). By default an SQLite file, Data/Kartello.db below the working
// directory; a PostgreSQL server through the same code where wanted.
//
// Every statement of the program goes through exec() (SqlStatement and
// SqlInsert call it), which adapts it to the engine, runs it and throws
// DbError when the engine refuses it. Work that must not stop the program runs
// in ErrorScope(), which hands a caught error to the error reporter (the
// program installs ReportError there; see StartDatabase).
class TDatabase {
public:
    using ErrorReporter = std::function<void(const std::exception&)>;
    using StatementObserver = std::function<void(const QString& statement)>;
    // Told true when work that may take a moment starts and false when it
    // ends (the window shows the SQL-wait cursor meanwhile); see DbBusyScope.
    using BusyIndicator = std::function<void(bool busy)>;

    // How long the program waits for a database server: for a connection
    // (the client library's connect_timeout, at least 2 s) and for one
    // statement (the server cancels it after statementSeconds; a server that
    // does not answer at all is given up 2 s later). Without bounds a paused
    // server, or a host where something listens but never answers, would
    // freeze the window for good.
    struct ServerBounds {
        int connectSeconds = 10;
        int statementSeconds = 30;
    };

    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // <workingDirectory>/Data/Kartello.db
    static QString DefaultFilePath(const QString& workingDirectory);

    // Opens DefaultFilePath(workingDirectory); see openFile().
    void open(const QString& workingDirectory);
    // Opens an SQLite file, creating its folder and the file when missing, in
    // write-ahead-log mode with full sync so that a crash or a power cut loses
    // no committed statement. Throws DbOpenError when the folder cannot be
    // made, the file cannot be opened or is not a database, or when its
    // tables are not this program's (see DatabaseSchema::ForeignReason;
    // the file is then left exactly as it was); the connection
    // stays closed then. A file that can be read but not written (the file
    // or its folder write-protected) is opened; writeProblem() says why
    // nothing can be stored in it.
    void openFile(const QString& filePath);
    // Opens a database server through a Qt driver ("QPSQL") within the
    // bounds set by setServerBounds(). Throws DbOpenError when the
    // connection fails.
    void openServer(const QString& driver, const QString& host, int port,
                    const QString& databaseName, const QString& user, const QString& password);
    void close();

    // Take effect at the next openServer().
    void setServerBounds(const ServerBounds& bounds) { m_bounds = bounds; }
    const ServerBounds& serverBounds() const { return m_bounds; }

    bool isOpen() const;
    // Empty while the open database takes writes; else, in the active
    // language, that results cannot be stored, why, and the engine's text.
    QString writeProblem() const { return m_writeProblem; }
    // The SQLite file, empty for a server.
    QString filePath() const { return m_filePath; }
    QString connectionName() const { return m_name; }
    QSqlDatabase database() const;
    const SqlDialect& dialect() const { return m_dialect; }

    // The tables of the database, system tables left out, as the engine
    // spells them.
    QStringList tableNames() const;

    // Start-up check: creates every table of the schema that is missing
    // (looked up by name in any case), in the schema's order. Does nothing
    // when the connection is not open, and reports a DbOpenError and creates
    // nothing when the tables present are not this program's. Each table is
    // its own error scope.
    void CheckDatabase();
    // Creates one table of the schema (name in any case) and then its
    // indices; the first failing statement is reported and skips the rest of
    // that table. Returns false after a failure.
    bool CreateTable(const QString& table);

    // Runs one statement with its positional ("?") values bound. The text is
    // adapted to the engine first. Throws DbError on failure; on a server,
    // DbConnectionLost when the connection broke or the server did not
    // answer within its bound. A server connection that broke (the server
    // was restarted) is connected anew first; a statement that broke with
    // it is repeated once on the new connection when it cannot have written
    // anything (a read outside a transaction, or a statement the server
    // refused because it was shutting down). Queries come back forward-only
    // unless `forwardOnly` is false (grids need to scroll).
    QSqlQuery exec(const QString& text, const QVariantList& values = {},
                   bool forwardOnly = true) const;

    // Runs `work`; an exception is reported and ends the work. Returns
    // whether the work ran to its end.
    template <class Work> bool ErrorScope(Work&& work) const {
        try {
            work();
            return true;
        } catch (const std::exception& e) {
            reportError(e);
            return false;
        }
    }
    void reportError(const std::exception& error) const;

    // Who shows caught errors; without one they go to the debug log.
    void setErrorReporter(ErrorReporter reporter) { m_reporter = std::move(reporter); }
    const ErrorReporter& errorReporter() const { return m_reporter; }
    // Sees every statement exec() sends, as sent (for tests and diagnosis).
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }
    void setBusyIndicator(BusyIndicator indicator) { m_busy = std::move(indicator); }
    const BusyIndicator& busyIndicator() const { return m_busy; }

    // How many DbTransaction scopes are open on this connection (0: none).
    int transactionDepth() const { return m_transactionDepth; }

private:
    friend class DbTransaction;

    // Runs one call into the server's client library under the statement
    // bound (directly on a file database); see ServerWatchdog.
    template <class Call> auto bounded(Call&& call) const {
        if (!m_watchdog)
            return call();
        const int socket = serverSocket();
        if (socket < 0)
            return call();
        m_watchdog->Arm(socket, std::chrono::milliseconds(1000 * m_bounds.statementSeconds + 2000));
        struct Disarm {
            const TDatabase& db;
            ~Disarm() { db.m_timedOut = db.m_watchdog->Disarm(); }
        } disarm{*this};
        return call();
    }
    // The server connection's socket, -1 when there is none.
    int serverSocket() const;
    // Whether the server connection is broken (the client library says so).
    bool connectionBroken() const;
    // Outside a transaction, a server connection known to be broken is
    // connected anew before anything is sent on it; throws DbConnectionLost
    // when the server is still away.
    void renewIfBroken() const;
    void renew() const;
    // Runs one statement; throws as exec() does, without a second attempt.
    QSqlQuery run(const QString& sql, const QVariantList& values, bool forwardOnly) const;
    // On a server, a write with bound values that repeats (a row per lane,
    // per contact, per driver) is prepared once and kept for the life of the
    // connection: preparing it every time would cost two more round trips
    // (prepare and deallocate) per row. Returns the kept query for `sql`,
    // prepared, or null when the statement is not one to keep.
    QSqlQuery* keptStatement(const QString& sql) const;
    void forgetKeptStatements() const;
    // The error to throw for a failed call: DbConnectionLost when the server
    // connection is broken or timed out, else DbError.
    [[noreturn]] void fail(const QSqlError& error) const;
    void createTable(const SchemaTable& table);
    void failOpen(const QString& message);
    static QString writeFailure(const QString& path, const QSqlError& error);

    QString m_name;
    QString m_filePath;
    QString m_writeProblem;
    SqlDialect m_dialect;
    ErrorReporter m_reporter;
    StatementObserver m_observer;
    BusyIndicator m_busy;
    int m_transactionDepth = 0;
    ServerBounds m_bounds;
    // The server, "host:port/database", for messages; empty for a file.
    QString m_server;
    std::unique_ptr<ServerWatchdog> m_watchdog;
    mutable bool m_timedOut = false;
    // The server connection was found lost; renewed before the next work.
    mutable bool m_lost = false;
    // The statements keptStatement() keeps, by their text.
    mutable std::map<QString, QSqlQuery> m_kept;
};
