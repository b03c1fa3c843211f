#pragma once

#include <QApplication>

// The program's application object. An error that escapes an event handler
// is shown in an error box and the program goes on, instead of ending it.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
