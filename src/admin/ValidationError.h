#pragma once

#include "DisplayedError.h"

#include <QString>
#include <stdexcept>

// A value of the operator's refused by the program's own rules (a driver
// without a short name, a title too long for its column). Its message is
// written for the operator, so the report shows it alone. Thrown by the
// administration's data operations; caught by the dialogs' error boundary.
class ValidationError : public std::runtime_error, public DisplayedError {
public:
    explicit ValidationError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    QString message() const override { return m_text; }

private:
    QString m_text;
};
