#pragma once

#include "DisplayedError.h"

#include <QCoreApplication>
#include <QString>
#include <stdexcept>

// The database could not be opened (missing driver, a folder or file that
// cannot be created or read, a file that is not a database). Not a DbError on
// purpose: the operator is told that the program runs without its database,
// which a failed statement does not mean.
class DbOpenError : public std::runtime_error, public DisplayedError {
public:
    // `detail`: the file and the engine's text, or what else stood in the way.
    explicit DbOpenError(const QString& detail)
        : std::runtime_error(detail.toStdString()), m_detail(detail) {}
    QString message() const override {
        return QCoreApplication::translate("DbOpenError",
                                           "Die Datenbank kann nicht geöffnet werden:") +
               QLatin1Char('\n') + m_detail;
    }

private:
    QString m_detail;
};
