#pragma once

#include <QString>

// An error whose own message is all the operator needs to see: the report
// shows message() alone instead of the error's type name and text. The
// database's errors are of this kind (they carry the engine's message);
// errors of the program's own logic are not.
class DisplayedError {
public:
    virtual ~DisplayedError() = default;
    virtual QString message() const = 0;
};
