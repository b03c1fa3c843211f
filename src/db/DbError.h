#pragma once

#include "DisplayedError.h"

#include <QSqlError>
#include <stdexcept>

// Raised by the database layer when the engine reports an error. Carries the
// engine's QSqlError so that ReportError can show the engine's own message.
class DbError : public std::runtime_error, public DisplayedError {
public:
    explicit DbError(const QSqlError& error)
        : std::runtime_error(error.text().toStdString()), m_error(error) {}
    const QSqlError& sqlError() const { return m_error; }
    // The engine's message as the operator sees it.
    QString message() const override {
        const QString db = m_error.databaseText().trimmed();
        const QString drv = m_error.driverText().trimmed();
        if (!db.isEmpty())
            return drv.isEmpty() || db.contains(drv) ? db : drv + QStringLiteral(": ") + db;
        return drv.isEmpty() ? QString::fromStdString(what()) : drv;
    }

private:
    QSqlError m_error;
};
