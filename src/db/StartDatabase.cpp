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
    if (!db.writeProblem().isEmpty()) {
        // Said once, now, rather than after a race when its results are
        // lost; creating missing tables would only fail again.
        ShowNotice(db.writeProblem());
        return true;
    }
    db.CheckDatabase();
    db.ErrorScope([&db] { CreateStandingsIndices(db); });
    return true;
}
