#include "StartDatabase.h"

#include "ConnectionChoice.h"
#include "MessageBoxes.h"
#include "StandingsIndices.h"
#include "TDatabase.h"

#include <QCoreApplication>
#include <QStringList>
#include <exception>

namespace {
// Each line cut to a length a message box can lay out: a damaged
// Kartello.ini may name a host a megabyte long, and the box would take
// minutes to show it.
QString shortened(const QString& text) {
    constexpr int maxLine = 160;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.size() > maxLine)
            line = line.left(maxLine / 2) + QChar(0x2026) + line.right(maxLine / 2 - 1);
    }
    return lines.join(QLatin1Char('\n'));
}
} // namespace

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
                    .arg(shortened(QString::fromUtf8(error.what())));
            if (!AskYesNo(question))
                return DatabaseStart::Quit;
        }
    }
    return StartDatabase(db, workingDirectory) ? DatabaseStart::Open
                                               : DatabaseStart::WithoutDatabase;
}
