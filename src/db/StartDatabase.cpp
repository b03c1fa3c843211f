#include "StartDatabase.h"

#include "MessageBoxes.h"
#include "StandingsIndices.h"
#include "TDatabase.h"

#include <exception>

bool StartDatabase(TDatabase& db, const QString& workingDirectory) {
    db.setErrorReporter([](const std::exception& error) { ReportError(error); });
    try {
        db.open(workingDirectory);
    } catch (const std::exception& error) {
        ReportError(error);
        return false;
    }
    db.CheckDatabase();
    db.ErrorScope([&db] { CreateStandingsIndices(db); });
    return true;
}
