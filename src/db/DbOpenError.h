#pragma once

#include <QString>
#include <stdexcept>

// The database could not be opened (missing driver, a folder or file that
// cannot be created or read, a file that is not a database). Not a DbError on
// purpose: the report names the error type before the engine's message, so the
// operator can tell a failed start-up from a failed statement.
class DbOpenError : public std::runtime_error {
public:
    explicit DbOpenError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
