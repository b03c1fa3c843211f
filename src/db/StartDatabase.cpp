#include "StartDatabase.h"

#include "ConnectionChoice.h"
#include "MessageBoxes.h"
#include "StandingsIndices.h"
#include "TDatabase.h"

#include <QCoreApplication>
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

DatabaseStart StartDatabase(TDatabase& db, const QString& workingDirectory,
                            const ConnectionChoice& choice) {
    if (choice.server) {
        db.setErrorReporter([](const std::exception& error) { ReportError(error); });
        try {
            choice.openServer(db);
            db.CheckDatabase();
            db.ErrorScope([&db] { CreateStandingsIndices(db); });
            return DatabaseStart::Open;
        } catch (const std::exception& error) {
            const QString question =
                QCoreApplication::translate(
                    "StartDatabase", "Keine Verbindung zum Datenbank-Server:\n%1\n\n"
                                     "Mit der Datei-Datenbank weiterarbeiten? "
                                     "(Nein beendet das Programm.)")
                    .arg(QString::fromUtf8(error.what()));
            if (!AskYesNo(question))
                return DatabaseStart::Quit;
        }
    }
    return StartDatabase(db, workingDirectory) ? DatabaseStart::Open
                                               : DatabaseStart::WithoutDatabase;
}
