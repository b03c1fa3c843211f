// Program entry: the main window owns everything else; it starts when it is
// first shown and ends when it is closed. The command line may choose the
// data folder (see DataLocation), the database (see ConnectionChoice) or copy
// a database from the file to the server or back (see DatabaseCopy) without
// opening the window.
#include "ConnectionChoice.h"
#include "DataLocation.h"
#include "DatabaseCopy.h"
#include "TDatabase.h"
#include "TApplication.h"
#include "TForm1.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

namespace {
// --copy-to-server / --copy-from-server: the file database of the working
// directory and the chosen server, copied one way; the window stays closed.
int copyDatabase(const ConnectionChoice& connection, bool toServer, bool replace) {
    if (!connection.server) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate(
                         "main", "Kein Server gewählt (Kartello.ini oder --server).")));
        return 2;
    }
    try {
        TDatabase file;
        file.open(QDir::currentPath());
        file.CheckDatabase();
        TDatabase server;
        connection.openServer(server);
        server.CheckDatabase();
        const int rows = toServer ? DatabaseCopy::Copy(file, server, replace)
                                  : DatabaseCopy::Copy(server, file, replace);
        std::printf("%s\n", qPrintable(QCoreApplication::translate("main", "%1 Zeilen kopiert.")
                                            .arg(rows)));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
} // namespace

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    ConnectionChoice::AddOptions(parser);
    const QCommandLineOption copyToServer(
        QStringLiteral("copy-to-server"),
        QCoreApplication::translate("main", "Die Datei-Datenbank auf den Server kopieren"));
    const QCommandLineOption copyFromServer(
        QStringLiteral("copy-from-server"),
        QCoreApplication::translate("main", "Die Datenbank des Servers in die Datei kopieren"));
    const QCommandLineOption replace(
        QStringLiteral("replace"),
        QCoreApplication::translate("main", "Beim Kopieren den Inhalt des Ziels ersetzen"));
    const QCommandLineOption dataFolder(
        QStringLiteral("data"),
        QCoreApplication::translate("main", "Datenbank, Einstellungen und Logo in <Ordner>"),
        QCoreApplication::translate("main", "Ordner"));
    
    const QCommandLineOption boardPort(
        QStringLiteral("board-port"),
        QCoreApplication::translate("main", "Die Anzeigetafel im Netz für diesen Lauf auf Port N zeigen"),
        QStringLiteral("N"));
    parser.addOptions({copyToServer, copyFromServer, replace, dataFolder, boardPort});
    parser.process(app);

    // Every path of the program's data is relative to the data folder, as it
    // was to the working directory at the track: make it the current one.
    const DataLocation location =
        DataLocation::Choose(DataLocation::ThisProgram(parser.value(dataFolder)));
    QString folderError;
    if (!location.Create(&folderError) || !QDir::setCurrent(location.DataDir())) {
        std::fprintf(stderr, "%s\n", qPrintable(folderError.isEmpty() ? location.DataDir()
                                                                        : folderError));
        return 2;
    }
    DataLocation::SetCurrent(location);

    ConnectionChoice connection =
        ConnectionChoice::FromFile(ConnectionChoice::FilePath(QDir::currentPath()));
    try {
        connection.applyArguments(parser);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }

    if (parser.isSet(copyToServer) || parser.isSet(copyFromServer))
        return copyDatabase(connection, parser.isSet(copyToServer), parser.isSet(replace));

    int boardPortNumber = 0;
    if (parser.isSet(boardPort)) {
        bool ok = false;
        boardPortNumber = parser.value(boardPort).toInt(&ok);
        if (!ok || boardPortNumber < 1 || boardPortNumber > 65535) {
            std::fprintf(stderr, "--board-port: 1 .. 65535\n");
            return 2;
        }
    }

    // Ended by the system (shutdown, a closed terminal, Ctrl+C): a run in
    // progress ends as a whole, then the window closes as when the operator
    // quits, so that the settings are written. Listening
    // starts before the window is built: while it is still starting (the
    // first start's language question, the link check's questions), those
    // questions are closed unanswered and the window closes once it is up.
    TerminationSignals termination;
    TForm1* window = nullptr;
    bool starting = true;
    bool endRequested = false;
    QTimer closeQuestions;
    closeQuestions.setInterval(50);
    QObject::connect(&closeQuestions, &QTimer::timeout, [] {
        if (QWidget* question = QApplication::activeModalWidget())
            question->close();
    });
    QObject::connect(&termination, &TerminationSignals::Requested, &app, [&] {
        if (!starting && window) {
            window->EndRequested();
            return;
        }
        endRequested = true;
        closeQuestions.start();
        if (QWidget* question = QApplication::activeModalWidget())
            question->close();
    });

    TForm1 form(nullptr, nullptr, connection);
    window = &form;
    if (form.QuitRequested())
        return 1;
    if (boardPortNumber > 0)
        form.StartBoardServer(boardPortNumber);
    // The race display wants the whole screen (it maximises itself whenever
    // it is activated, too).
    // Without a window manager a maximise request goes unheard: fill the
    // screen first.
    if (const QScreen* screen = form.screen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    starting = false;
    closeQuestions.stop();
    if (endRequested) {
        form.close();
        return 0;
    }
    return app.exec();
}
