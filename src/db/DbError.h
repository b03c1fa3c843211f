#pragma once

#include "DisplayedError.h"

#include <QCoreApplication>
#include <QSqlError>
#include <stdexcept>

// Raised by the database layer when the engine reports an error. Carries the
// engine's QSqlError; the operator sees a sentence in the active language
// (what failed, or that the database reported an error) with the engine's own
// text after it, which names the cause in the engine's words.
class DbError : public std::runtime_error, public DisplayedError {
public:
    explicit DbError(const QSqlError& error)
        : std::runtime_error(error.text().toStdString()), m_error(error) {}
    // `lead`: what failed, as a sentence already in the active language.
    DbError(const QString& lead, const QSqlError& error)
        : std::runtime_error(error.text().toStdString()), m_error(error), m_lead(lead) {}
    const QSqlError& sqlError() const { return m_error; }
    QString message() const override {
        const QString lead =
            m_lead.isEmpty()
                ? QCoreApplication::translate("DbError", "Die Datenbank meldet einen Fehler:")
                : m_lead;
        const QString engine = EngineText(m_error);
        return engine.isEmpty() ? lead : lead + QLatin1Char('\n') + engine;
    }
    // Whether the same work may succeed when it is tried again unchanged:
    // the database was busy or locked by another station, the disk was full,
    // the server was gone or did not answer in time. The work was not done
    // (a transaction it ran in was rolled back); the operator can free
    // space, wait for the other station or the server, and try again. False
    // for a statement the database refuses as such.
    virtual bool retryPossible() const { return Transient(m_error); }
    static bool Transient(const QSqlError& error) {
        const QString code = error.nativeErrorCode();
        bool numeric = false;
        const int sqlite = code.toInt(&numeric) & 0xff;
        // SQLite's (extended) result codes have at most four digits; a
        // SQLSTATE has five characters, often all digits.
        if (numeric && code.size() < 5) {
            // SQLITE_BUSY, SQLITE_LOCKED, SQLITE_IOERR, SQLITE_FULL
            return sqlite == 5 || sqlite == 6 || sqlite == 10 || sqlite == 13;
        }
        // PostgreSQL's SQLSTATE: connection lost (08), out of disk or memory
        // (53), cancelled by the statement bound (57014), server shutting
        // down (57P01 to 57P03), lock not available (55P03), serialisation
        // failure and deadlock (40001, 40P01).
        return code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("53")) ||
               code == QLatin1String("57014") || code.startsWith(QLatin1String("57P0")) ||
               code == QLatin1String("55P03") || code == QLatin1String("40001") ||
               code == QLatin1String("40P01");
    }

    // The engine's message: the driver's words and the database's, once each.
    static QString EngineText(const QSqlError& error) {
        const QString db = error.databaseText().trimmed();
        const QString drv = error.driverText().trimmed();
        if (!db.isEmpty())
            return drv.isEmpty() || db.contains(drv) ? db : drv + QStringLiteral(": ") + db;
        return drv;
    }

private:
    QSqlError m_error;
    QString m_lead;
};
