#pragma once

#include "DbError.h"

#include <QCoreApplication>
#include <QString>

// The connection to the database server is gone: the server was stopped,
// restarted or cannot be reached, or it did not answer within the bound.
// Thrown by TDatabase instead of the plain DbError, so that the operator
// reads what happened in words, and the caller learns that the work may be
// tried again (retryPossible()): a transaction it ran in was not stored, and
// the next statement connects anew.
class DbConnectionLost : public DbError {
public:
    // `server`: which server, for the operator; `reason`: what happened, as a
    // sentence in the active language; `error`: the client library's words.
    DbConnectionLost(const QString& server, const QString& reason, const QSqlError& error)
        : DbError(error), m_server(server), m_reason(reason) {}
    QString message() const override {
        QString text = QCoreApplication::translate("DbConnectionLost",
                                                   "Keine Verbindung zum Datenbank-Server %1.")
                           .arg(m_server);
        if (!m_reason.isEmpty())
            text += QLatin1Char(' ') + m_reason;
        text += QLatin1Char('\n') +
                QCoreApplication::translate("DbConnectionLost",
                                            "Die Aktion kann wiederholt werden, sobald der "
                                            "Server wieder erreichbar ist.");
        const QString engine = EngineText(sqlError());
        return engine.isEmpty() ? text : text + QLatin1Char('\n') + engine;
    }
    bool retryPossible() const override { return true; }

private:
    QString m_server;
    QString m_reason;
};
