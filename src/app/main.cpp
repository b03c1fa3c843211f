// Program entry: the main window owns everything else; it starts when it is
// first shown and ends when it is closed. The command line may choose the
// database (see ConnectionChoice) or copy a database from the file to the
// server or back (see DatabaseCopy) without opening the window.
#include "ConnectionChoice.h"
#include "DatabaseCopy.h"
#include "TDatabase.h"
#include "TApplication.h"
#include "TForm1.h"
#include "TerminationSignals.h"

#include <QCommandLineParser>
#include <QDir>
#include <QScreen>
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
    const QCommandLineOption boardPort(
        QStringLiteral("board-port"),
        QCoreApplication::translate("main", "Die Anzeigetafel im Netz für diesen Lauf auf Port N zeigen"),
        QStringLiteral("N"));
    parser.addOptions({copyToServer, copyFromServer, replace, boardPort});
    parser.process(app);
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

    TForm1 form(nullptr, nullptr, connection);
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
    // Ended by the system (shutdown, a closed terminal, Ctrl+C): close as
    // when the operator quits, so that the settings are written. While a
    // run is timed the window refuses, as it refuses the operator.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::Requested, &form, &QWidget::close);
    return app.exec();
}
