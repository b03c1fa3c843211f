#include "TerminationSignals.h"

#include <QtTest>
#include <csignal>

// A termination request from the system reaches the event loop as a signal
// the main window closes on, instead of ending the process on the spot.
class tst_TerminationSignals : public QObject {
    Q_OBJECT
private slots:
    void requestsReachTheEventLoop_data();
    void requestsReachTheEventLoop();
};

void tst_TerminationSignals::requestsReachTheEventLoop_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("shutdown") << int(SIGTERM);
    QTest::newRow("terminal closed") << int(SIGHUP);
    QTest::newRow("Ctrl+C") << int(SIGINT);
}

void tst_TerminationSignals::requestsReachTheEventLoop() {
    QFETCH(int, number);
    TerminationSignals termination;
    QList<int> received;
    connect(&termination, &TerminationSignals::Requested, this,
            [&](int n) { received.append(n); });
    QVERIFY(::raise(number) == 0); // the process lives on
    QTRY_COMPARE(received, QList<int>{number});
}

QTEST_GUILESS_MAIN(tst_TerminationSignals)
#include "tst_TerminationSignals.moc"
