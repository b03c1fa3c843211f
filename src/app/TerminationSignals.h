#pragma once

#include <QObject>

class QSocketNotifier;

// The system's requests to end the program (SIGTERM at shutdown or from a
// service manager, SIGHUP when its terminal goes, SIGINT from Ctrl+C) reach
// the event loop as a signal, so that the main window can close as when the
// operator quits and write its settings; killed outright, the program would
// lose them. One instance at a time; the handlers are the default again once
// it is gone.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void Requested(int signalNumber);

private:
    void readSignal();
    QSocketNotifier* m_notifier = nullptr;
};
