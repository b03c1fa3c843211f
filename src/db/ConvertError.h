#pragma once

#include <QString>
#include <stdexcept>

// A value that cannot be read as the type asked for: text that is not a
// number, a date text that is not a date. An error of the calling operation,
// reported like any other error caught in its scope.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
