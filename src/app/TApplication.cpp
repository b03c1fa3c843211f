#include "TApplication.h"

#include <QMessageBox>
#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The name of the user's data folder (~/.local/share/kartello), of the
    // menu entry and of the window class the desktop matches it by.
    setApplicationName(QStringLiteral("kartello"));
    setDesktopFileName(QStringLiteral("kartello"));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        QMessageBox::critical(activeWindow(), QStringLiteral("Kartello"),
                              QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(activeWindow(), QStringLiteral("Kartello"),
                              QStringLiteral("Unknown error"));
    }
    return false;
}
