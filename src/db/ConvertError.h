#pragma once

#include "DisplayedError.h"

#include <QString>
#include <stdexcept>

// A value that cannot be read as the type asked for: text that is not a
// number, a date text that is not a date. An error of the calling operation,
// reported like any other error caught in its scope; its message is a
// sentence in the active language, shown as it is.
class ConvertError : public std::runtime_error, public DisplayedError {
public:
    explicit ConvertError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const override { return m_message; }

private:
    QString m_message;
};
