#include "TDatabase.h"

#include "DatabaseSchema.h"
#include "DbConnectionLost.h"
#include "DbError.h"
#include "DbOpenError.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QtDebug>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef KARTELLO_HAVE_LIBPQ
#include <QSqlDriver>
#include <libpq-fe.h>
#endif

namespace {
QAtomicInt g_instances;

QString openFailure(const QString& path, const QSqlError& error) {
    return path + QStringLiteral(": ") + DbError::EngineText(error);
}

// Whether this process may write `path` (a file) or make files in it (a
// folder). Asked of the system with the process's own rights, so that a
// user with extra privileges is not told of limits that do not bind him.
bool mayWrite(const QString& path, bool folder) {
#ifdef Q_OS_UNIX
    const int mode = folder ? W_OK | X_OK : W_OK;
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
#else
    Q_UNUSED(folder);
    return QFileInfo(path).isWritable();
#endif
}

// Why nothing can be written at `path`, as far as the file system tells; empty
// when file and folder look writable (the engine's own text then says why).
QString writeObstacle(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && !mayWrite(path, false)) {
        return QCoreApplication::translate("TDatabase", "Die Datei %1 ist schreibgeschützt.")
            .arg(QDir::toNativeSeparators(path));
    }
    // SQLite puts its journal beside the file.
    if (!mayWrite(info.absolutePath(), true)) {
        return QCoreApplication::translate("TDatabase",
                                           "Im Ordner %1 dürfen keine Dateien angelegt werden.")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    }
    return QString();
}

// Empty when the open database `db` is one of this program's or still empty;
// else why not (see DatabaseSchema::ForeignReason).
QString foreignReason(const QSqlDatabase& db, const QStringList& tables) {
    return DatabaseSchema::ForeignReason(tables, [&db](const QString& table) {
        QStringList columns;
        const QSqlRecord record = db.record(table);
        for (int i = 0; i < record.count(); ++i)
            columns << record.fieldName(i);
        return columns;
    });
}

QString notOurs(const QString& what, const QString& reason) {
    return QCoreApplication::translate("TDatabase",
                                       "%1 ist keine Datenbank dieses Programms und bleibt "
                                       "unverändert.")
               .arg(what) +
           QLatin1Char('\n') + reason;
}

#ifdef KARTELLO_HAVE_LIBPQ
PGconn* pgConnection(const QSqlDatabase& db) {
    const QSqlDriver* driver = db.driver();
    if (!driver)
        return nullptr;
    const QVariant handle = driver->handle();
    // The driver registers the pointer under the struct's own name.
    const char* type = handle.typeName();
    if (!handle.isValid() || (qstrcmp(type, "pg_conn*") != 0 && qstrcmp(type, "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}
#endif

QString statementText(const QStringList& lines) {
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
} // namespace

TDatabase::TDatabase()
    : m_name(QStringLiteral("Connection1#%1").arg(g_instances.fetchAndAddRelaxed(1) + 1)) {}

TDatabase::~TDatabase() {
    close();
}

QString TDatabase::DefaultFilePath(const QString& workingDirectory) {
    return QDir(workingDirectory).filePath(QStringLiteral("Data/Kartello.db"));
}

void TDatabase::open(const QString& workingDirectory) {
    openFile(DefaultFilePath(workingDirectory));
}

void TDatabase::openFile(const QString& filePath) {
    close();
    const QFileInfo info(filePath);
    const QString path = info.absoluteFilePath();
    if (!QDir().mkpath(info.absolutePath())) {
        failOpen(
            QCoreApplication::translate("TDatabase", "Der Ordner %1 kann nicht angelegt werden.")
                .arg(QDir::toNativeSeparators(info.absolutePath())));
    }

    QString error;
    QString notWritable;
    QString foreign;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.isValid()) {
            error = openFailure(path, db.lastError());
        } else if (!db.open()) {
            error = openFailure(path, db.lastError());
        } else {
            // The first read of the file tells a file that is not a database
            // (and, in write-ahead-log mode, a folder that takes no log).
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("select count(*) from sqlite_master"))) {
                error = openFailure(path, q.lastError());
            } else if (const QString reason = foreignReason(db, db.tables(QSql::Tables));
                       !reason.isEmpty()) {
                // Checked before the journal mode is set: that alone would
                // change the file.
                foreign = notOurs(QDir::toNativeSeparators(path), reason);
            } else {
                // The journal mode is stored in the file (a file that cannot
                // be written keeps its own); synchronous is per connection.
                const bool wal = q.exec(QStringLiteral("pragma journal_mode=wal"));
                const QSqlError walError = q.lastError();
                q.exec(QStringLiteral("pragma synchronous=full"));
                // Writing the version number unchanged and taking it back
                // changes nothing but fails where nothing can be written: a
                // race's results would otherwise be lost without a word.
                QSqlQuery probe(db);
                QString version = QStringLiteral("0");
                if (probe.exec(QStringLiteral("pragma user_version")) && probe.next())
                    version = probe.value(0).toString();
                probe.finish();
                QSqlError writeError;
                if (!db.transaction()) {
                    writeError = db.lastError();
                } else {
                    if (!probe.exec(QStringLiteral("pragma user_version=") + version))
                        writeError = probe.lastError();
                    probe.finish();
                    db.rollback();
                }
                // A lock held by another program passes; it tells nothing
                // about the file.
                const int code = writeError.nativeErrorCode().toInt() & 0xff;
                const bool busy = code == 5 || code == 6; // SQLITE_BUSY, SQLITE_LOCKED
                if (writeError.isValid() && !busy) {
                    notWritable = writeFailure(path, writeError);
                } else if (!wal) {
                    error = openFailure(path, walError);
                }
            }
        }
    }
    if (!foreign.isEmpty())
        failOpen(foreign);
    if (!error.isEmpty()) {
        const QString obstacle = writeObstacle(path);
        failOpen(obstacle.isEmpty() ? error : obstacle + QLatin1Char('\n') + error);
    }
    m_writeProblem = notWritable;
    m_filePath = path;
    m_dialect = SqlDialect(SqlDialect::Engine::SQLite);
}

void TDatabase::openServer(const QString& driver, const QString& host, int port,
                           const QString& databaseName, const QString& user,
                           const QString& password) {
    close();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
        if (SqlDialect::forDriver(driver).engine() == SqlDialect::Engine::PostgreSQL) {
            // The server ends a statement that runs longer than its bound
            // (a lock another station holds), and gives up a connection that
            // does not come about in time. A server machine that went away
            // (switched off, its network gone) is given up by the system
            // within the same bound, also for the grids' reads, which do not
            // pass the watchdog: unanswered data after the bound, and an idle
            // connection probed every few seconds.
            const int statementMs = 1000 * m_bounds.statementSeconds;
            db.setConnectOptions(
                QStringLiteral("connect_timeout=%1;options='-c statement_timeout=%2';"
                               "keepalives=1;keepalives_idle=10;keepalives_interval=3;"
                               "keepalives_count=3;tcp_user_timeout=%3")
                    .arg(std::max(2, m_bounds.connectSeconds))
                    .arg(statementMs)
                    .arg(statementMs + 2000));
        }
        db.setHostName(host);
        if (port > 0)
            db.setPort(port);
        db.setDatabaseName(databaseName);
        db.setUserName(user);
        db.setPassword(password);
        if (!db.isValid() || !db.open())
            error = openFailure(databaseName, db.lastError());
    }
    if (!error.isEmpty())
        failOpen(error);
    m_dialect = SqlDialect::forDriver(driver);
    m_server = (port > 0 ? host + QLatin1Char(':') + QString::number(port) : host) +
               QLatin1Char('/') + databaseName;
#ifdef KARTELLO_HAVE_LIBPQ
    if (pgConnection(database()))
        m_watchdog = std::make_unique<ServerWatchdog>();
#endif
    const QString reason = foreignReason(database(), tableNames());
    if (!reason.isEmpty())
        failOpen(notOurs(databaseName, reason));
}

QString TDatabase::writeFailure(const QString& path, const QSqlError& error) {
    QString text = QCoreApplication::translate("TDatabase",
                                               "In die Datenbank %1 kann nicht geschrieben werden: "
                                               "Ergebnisse können nicht gespeichert werden.")
                       .arg(QDir::toNativeSeparators(path));
    const QString obstacle = writeObstacle(path);
    if (!obstacle.isEmpty())
        text += QLatin1Char('\n') + obstacle;
    return text + QLatin1Char('\n') + DbError::EngineText(error);
}

void TDatabase::failOpen(const QString& message) {
    close();
    throw DbOpenError(message);
}

void TDatabase::close() {
    forgetKeptStatements();
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    m_filePath.clear();
    m_writeProblem.clear();
    m_transactionDepth = 0;
    m_server.clear();
    m_watchdog.reset();
    m_timedOut = false;
    m_lost = false;
}

int TDatabase::serverSocket() const {
#ifdef KARTELLO_HAVE_LIBPQ
    if (PGconn* connection = pgConnection(database()))
        return PQsocket(connection);
#endif
    return -1;
}

bool TDatabase::connectionBroken() const {
#ifdef KARTELLO_HAVE_LIBPQ
    if (PGconn* connection = pgConnection(database()))
        return PQstatus(connection) == CONNECTION_BAD;
#endif
    return false;
}

void TDatabase::fail(const QSqlError& error) const {
    if (!m_server.isEmpty()) {
        m_lost = true;
        if (m_timedOut) {
            throw DbConnectionLost(
                m_server,
                QCoreApplication::translate("TDatabase",
                                            "Der Server hat nicht innerhalb von %1 s geantwortet.")
                    .arg(m_bounds.statementSeconds + 2),
                error);
        }
        // The server's last words before it ends the connection (shutting
        // down, connection failure) may come before the client library has
        // seen the connection close.
        const QString code = error.nativeErrorCode();
        if (connectionBroken() || code.startsWith(QLatin1String("57P0")) ||
            code.startsWith(QLatin1String("08"))) {
            throw DbConnectionLost(
                m_server,
                QCoreApplication::translate("TDatabase", "Die Verbindung ist abgebrochen."), error);
        }
        m_lost = false;
    }
    throw DbError(error);
}

bool TDatabase::isOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase TDatabase::database() const {
    return QSqlDatabase::database(m_name, false);
}

void TDatabase::CheckDatabase() {
    if (!isOpen())
        return;
    const QStringList tables = tableNames();
    // Tables made since the open are checked again: nothing is added to a
    // database whose tables are another program's.
    const QString reason = foreignReason(database(), tables);
    if (!reason.isEmpty()) {
        reportError(DbOpenError(notOurs(
            m_filePath.isEmpty() ? database().databaseName() : QDir::toNativeSeparators(m_filePath),
            reason)));
        return;
    }
    QSet<QString> present;
    for (const QString& name : tables)
        present.insert(name.toUpper());
    for (const SchemaTable& table : DatabaseSchema::tables()) {
        if (!present.contains(QString::fromLatin1(table.name).toUpper()))
            ErrorScope([&] { createTable(table); });
    }
}

QStringList TDatabase::tableNames() const {
    const QString sql = m_dialect.tableNamesQuery();
    if (sql.isEmpty())
        return database().tables(QSql::Tables);
    QStringList names;
    QSqlQuery q(database());
    if (q.exec(sql)) {
        while (q.next())
            names << q.value(0).toString();
    }
    return names;
}

bool TDatabase::CreateTable(const QString& table) {
    return ErrorScope([&] {
        const SchemaTable* t = DatabaseSchema::table(table);
        if (!t)
            throw std::invalid_argument("no such table in the schema: " + table.toStdString());
        createTable(*t);
    });
}

void TDatabase::createTable(const SchemaTable& table) {
    try {
        exec(statementText(DatabaseSchema::createTableLines(table, m_dialect)));
        for (const QString& index : DatabaseSchema::createIndexStatements(table))
            exec(index);
    } catch (const DbError& e) {
        throw DbError(
            QCoreApplication::translate("TDatabase", "Die Tabelle %1 kann nicht angelegt werden:")
                .arg(QLatin1String(table.name)),
            e.sqlError());
    }
}

QSqlQuery TDatabase::exec(const QString& text, const QVariantList& values, bool forwardOnly) const {
    const QString sql = m_dialect.mapStatement(text);
    if (m_observer)
        m_observer(sql);
    renewIfBroken();
    try {
        return run(sql, values, forwardOnly);
    } catch (const DbConnectionLost& lost) {
        // A server that did not answer in time is not asked again now: that
        // would double the wait. Inside a transaction the work is lost as a
        // whole; its owner decides about trying again.
        const bool read = sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
        const bool notRun = lost.sqlError().nativeErrorCode().startsWith(QLatin1String("57P0"));
        if (m_timedOut || m_transactionDepth > 0 || !(read || notRun))
            throw;
        renew();
        return run(sql, values, forwardOnly);
    }
}

void TDatabase::renewIfBroken() const {
    if (!m_server.isEmpty() && m_transactionDepth == 0 && (m_lost || connectionBroken()))
        renew();
}

void TDatabase::renew() const {
    // The same connection object, opened again: the grids' models hold it
    // too, and work on the new connection as well.
    forgetKeptStatements();
    QSqlDatabase db = database();
    db.close();
    if (!bounded([&] { return db.open(); })) {
        throw DbConnectionLost(
            m_server, QCoreApplication::translate("TDatabase", "Der Server ist nicht erreichbar."),
            db.lastError());
    }
    m_lost = false;
}

QSqlQuery TDatabase::run(const QString& sql, const QVariantList& values, bool forwardOnly) const {
    QSqlQuery query(database());
    query.setForwardOnly(forwardOnly);
    if (values.isEmpty()) {
        // Unprepared: PostgreSQL cannot prepare DDL.
        if (!bounded([&] { return query.exec(sql); }))
            fail(query.lastError());
        return query;
    }
    if (QSqlQuery* kept = keptStatement(sql)) {
        for (int i = 0; i < values.size(); ++i)
            kept->bindValue(i, values[i]);
        if (!bounded([&] { return kept->exec(); })) {
            const QSqlError error = kept->lastError();
            m_kept.erase(sql);
            fail(error);
        }
        // The caller gets the kept query's result as any other: a copy
        // shares it, which is exactly what is wanted here (and why Qt
        // discourages copies elsewhere).
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        return *kept;
        QT_WARNING_POP
    }
    if (!bounded([&] { return query.prepare(sql); }))
        fail(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!bounded([&] { return query.exec(); }))
        fail(query.lastError());
    return query;
}

QSqlQuery* TDatabase::keptStatement(const QString& sql) const {
    // Only a server pays a round trip per prepare; and only writes are kept,
    // because nobody reads rows from them: a kept select handed out while
    // its caller still walks the rows of the previous call would be run
    // again under its feet.
    if (m_server.isEmpty())
        return nullptr;
    const QStringView head = QStringView(sql).trimmed().left(6);
    if (head.compare(u"insert", Qt::CaseInsensitive) != 0 &&
        head.compare(u"update", Qt::CaseInsensitive) != 0 &&
        head.compare(u"delete", Qt::CaseInsensitive) != 0)
        return nullptr;
    auto it = m_kept.find(sql);
    if (it != m_kept.end())
        return &it->second;
    // A bound on what the server keeps for us: the program's writes are a
    // few dozen texts, so this is only reached by statements that carry
    // changing numbers in their text.
    constexpr size_t kMostKept = 128;
    if (m_kept.size() >= kMostKept)
        forgetKeptStatements();
    QSqlQuery query(database());
    if (!bounded([&] { return query.prepare(sql); }))
        fail(query.lastError());
    return &m_kept.emplace(sql, std::move(query)).first->second;
}

void TDatabase::forgetKeptStatements() const {
    m_kept.clear();
}

void TDatabase::reportError(const std::exception& error) const {
    if (m_reporter)
        m_reporter(error);
    else
        qWarning("%s", error.what());
}
