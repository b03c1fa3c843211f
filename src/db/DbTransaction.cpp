#include "DbTransaction.h"

#include "DbError.h"
#include "TDatabase.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>
#include <stdexcept>

namespace {
// Throws the connection's error; a closed connection often has none, so it
// gets a message of its own.
[[noreturn]] void fail(const QSqlDatabase& connection) {
    QSqlError error = connection.lastError();
    if (!connection.isOpen() || !error.isValid()) {
        error = QSqlError(QString(),
                          QCoreApplication::translate(
                              "DbTransaction", "Die Verbindung zur Datenbank ist nicht geöffnet."),
                          QSqlError::TransactionError);
    }
    throw DbError(error);
}
} // namespace

DbTransaction::DbTransaction(TDatabase& db) : m_db(db), m_level(db.m_transactionDepth + 1) {
    if (m_level == 1) {
        m_db.renewIfBroken();
        QSqlDatabase connection = m_db.database();
        if (!connection.isOpen())
            fail(connection);
        if (m_db.dialect().engine() == SqlDialect::Engine::SQLite) {
            // The driver's transaction() begins a deferred one; commit() and
            // rollback() end this one all the same.
            QSqlQuery begin(connection);
            if (!begin.exec(QStringLiteral("begin immediate")))
                throw DbError(begin.lastError());
        } else if (!m_db.bounded([&] { return connection.transaction(); })) {
            // A connection the server ended while the program was idle (a
            // restart) shows only now; nothing has been sent but the begin.
            const QString code = connection.lastError().nativeErrorCode();
            const bool ended = m_db.connectionBroken() || code.startsWith(QLatin1String("57P0"));
            if (!ended || m_db.m_timedOut)
                m_db.fail(connection.lastError());
            m_db.renew();
            if (!m_db.bounded([&] { return connection.transaction(); }))
                m_db.fail(connection.lastError());
        }
    } else {
        m_db.exec(QStringLiteral("savepoint ") + savepointName());
    }
    m_db.m_transactionDepth = m_level;
    m_open = true;
}

DbTransaction::~DbTransaction() {
    if (m_open)
        rollback();
}

QString DbTransaction::savepointName() const {
    return QStringLiteral("kartello_%1").arg(m_level);
}

void DbTransaction::lockTable(const QString& table) {
    if (!m_open)
        throw std::logic_error("DbTransaction::lockTable: the transaction has already ended");
    // Share row exclusive conflicts with itself and with every write, not
    // with reads.
    if (m_db.dialect().engine() == SqlDialect::Engine::PostgreSQL)
        m_db.exec(QStringLiteral("lock table ") + table +
                  QStringLiteral(" in share row exclusive mode"));
}

void DbTransaction::commit() {
    if (!m_open)
        throw std::logic_error("DbTransaction::commit: the transaction has already ended");
    if (m_db.m_transactionDepth != m_level)
        throw std::logic_error("DbTransaction::commit: a transaction inside it is still open");
    if (m_level == 1) {
        QSqlDatabase connection = m_db.database();
        if (!m_db.bounded([&] { return connection.commit(); })) {
            // SQLite keeps the transaction open after a refused commit (the
            // destructor rolls it back); PostgreSQL has ended it already.
            if (m_db.dialect().engine() == SqlDialect::Engine::PostgreSQL) {
                m_open = false;
                m_db.m_transactionDepth = 0;
            }
            if (!connection.isOpen() || !connection.lastError().isValid())
                fail(connection);
            m_db.fail(connection.lastError());
        }
    } else {
        m_db.exec(QStringLiteral("release savepoint ") + savepointName());
    }
    m_open = false;
    m_db.m_transactionDepth = m_level - 1;
}

void DbTransaction::rollback() {
    m_open = false;
    // The connection was closed (and its transaction ended) meanwhile.
    if (m_db.m_transactionDepth < m_level)
        return;
    // Whatever opened inside this scope ends with it.
    m_db.m_transactionDepth = m_level - 1;
    try {
        if (m_level == 1) {
            QSqlDatabase connection = m_db.database();
            if (!m_db.bounded([&] { return connection.rollback(); }))
                qWarning("rollback failed: %s", qPrintable(connection.lastError().text()));
        } else {
            // Rolling back to a savepoint keeps it; release it too, so the
            // outer transaction carries no leftover savepoint.
            m_db.exec(QStringLiteral("rollback to savepoint ") + savepointName());
            m_db.exec(QStringLiteral("release savepoint ") + savepointName());
        }
    } catch (const std::exception& e) {
        // A destructor must not throw; the outer transaction (or the end of
        // the connection) still undoes the work.
        qWarning("rollback failed: %s", e.what());
    }
}
