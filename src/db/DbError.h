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
