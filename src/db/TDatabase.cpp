#include "TDatabase.h"

#include "DatabaseSchema.h"
#include "DbError.h"
#include "DbOpenError.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QtDebug>
#include <stdexcept>

namespace {
QAtomicInt g_instances;

QString openFailure(const QString& path, const QSqlError& error) {
    return path + QStringLiteral(": ") + DbError(error).message();
}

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
        failOpen(QCoreApplication::translate("TDatabase", "Cannot create the folder %1")
                     .arg(QDir::toNativeSeparators(info.absolutePath())));
    }

    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.isValid()) {
            error = openFailure(path, db.lastError());
        } else if (!db.open()) {
            error = openFailure(path, db.lastError());
        } else {
            // The first read of the file tells a file that is not a database;
            // the journal mode is stored in the file, synchronous is per
            // connection.
            QSqlQuery q(db);
            for (const char* pragma : {"select count(*) from sqlite_master",
                                       "pragma journal_mode=wal", "pragma synchronous=full"}) {
                if (!q.exec(QLatin1String(pragma))) {
                    error = openFailure(path, q.lastError());
                    break;
                }
            }
        }
    }
    if (!error.isEmpty())
        failOpen(error);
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
}

void TDatabase::failOpen(const QString& message) {
    close();
    throw DbOpenError(message);
}

void TDatabase::close() {
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    m_filePath.clear();
    m_transactionDepth = 0;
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
    QSet<QString> present;
    for (const QString& name : tableNames())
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
    exec(statementText(DatabaseSchema::createTableLines(table, m_dialect)));
    for (const QString& index : DatabaseSchema::createIndexStatements(table))
        exec(index);
}

QSqlQuery TDatabase::exec(const QString& text, const QVariantList& values, bool forwardOnly) const {
    const QString sql = m_dialect.mapStatement(text);
    if (m_observer)
        m_observer(sql);
    QSqlQuery query(database());
    query.setForwardOnly(forwardOnly);
    if (values.isEmpty()) {
        // Unprepared: PostgreSQL cannot prepare DDL.
        if (!query.exec(sql))
            throw DbError(query.lastError());
        return query;
    }
    if (!query.prepare(sql))
        throw DbError(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError(query.lastError());
    return query;
}

void TDatabase::reportError(const std::exception& error) const {
    if (m_reporter)
        m_reporter(error);
    else
        qWarning("%s", error.what());
}
