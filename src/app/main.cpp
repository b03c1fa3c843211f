// Program entry: the main window owns everything else; it starts when it is
// first shown and ends when it is closed. The command line may choose the
// database (see ConnectionChoice) or copy a database from the file to the
// server or back (see DatabaseCopyCommand) without opening the window.
#include "ConnectionChoice.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QCommandLineParser>
#include <QDir>
#include <QScreen>
#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    ConnectionChoice::AddOptions(parser);
    parser.process(app);
    ConnectionChoice connection =
        ConnectionChoice::FromFile(ConnectionChoice::FilePath(QDir::currentPath()));
    try {
        connection.applyArguments(parser);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }

    TForm1 form(nullptr, nullptr, connection);
    if (form.QuitRequested())
        return 1;
    // The race display wants the whole screen (it maximises itself whenever
    // it is activated, too).
    // Without a window manager a maximise request goes unheard: fill the
    // screen first.
    if (const QScreen* screen = form.screen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    return app.exec();
}
