#pragma once

#include "DisplayedError.h"

#include <QString>
#include <stdexcept>

// A report file (PDF, CSV) that could not be written; its message names the
// file and is all the operator needs to see.
class ReportFileError : public std::runtime_error, public DisplayedError {
public:
    explicit ReportFileError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const override { return m_message; }

private:
    QString m_message;
};
