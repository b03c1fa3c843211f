/*
 * Checks that the interface link reaches the operator through the program's message boxes and that
 * its state is shown on the panel label. Hooks stand in for the boxes and record the last question
 * and notice text; g_answer sets what a question returns.
 */
#include "HresCounter.h"
#include "InterfaceInfoView.h"
#include "LinkMessageBoxes.h"
#include "MessageBoxes.h"
#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TSerialCommunication.h"

#include <QLabel>
#include <QTest>

// The link's ties to the operator: its questions and notices go through the
// program's message boxes, and its state is painted on the panel.
namespace {
QString g_asked;
QString g_told;
bool g_answer = false;
} // namespace

class tst_LinkUi : public QObject {
    Q_OBJECT
private slots:
    void questionsAndNoticesUseTheMessageBoxes();
    void panelShowsCaptionColourAndHint();
};

void tst_LinkUi::questionsAndNoticesUseTheMessageBoxes() {
    MessageBoxHooks::setQuestionHook([](const QString&, const QString& text) {
        g_asked = text;
        return g_answer;
    });
    MessageBoxHooks::setNoticeHook([](const QString&, const QString& text) { g_told = text; });
    ManualCounter clock;
    // The timer runs on a ManualCounter, so no real time source is needed to build the link.
    THresTimer timer(nullptr, &clock);
    TSerialCommunication port;
    TInterfaceLink link(port, timer);
    UseMessageBoxes(link);

    g_answer = true;
    // Answering yes to the not-ready question must switch the link into simulation.
    QVERIFY(link.AskSimulationBeforeRace());
    QVERIFY(g_asked.startsWith(QLatin1String("Interface nicht bereit!")));
    QVERIFY(link.Simulation());

    // The four port variables point at a path that does not exist, so the scan must end with the
    // notice that no port is free.
    for (int n = 1; n <= 4; ++n)
        qputenv(QByteArray("KARTELLO_COM") + QByteArray::number(n), "/nonexistent/port");
    link.ScanPorts();
    QCOMPARE(g_told, QStringLiteral("Es steht kein freier COM-Port zur Verfügung!"));
}

void tst_LinkUi::panelShowsCaptionColourAndHint() {
    QLabel panel;
    const QColor initial = panel.palette().color(QPalette::Window);
    TInterfaceInfo info;
    ShowInterfaceInfo(&panel, info);
    QCOMPARE(panel.text(), QStringLiteral("Interface ?"));
    // An empty info leaves the window colour untouched and sets no tooltip.
    QCOMPARE(panel.palette().color(QPalette::Window), initial);
    QVERIFY(panel.toolTip().isEmpty());

    info.Caption = QStringLiteral("Interface antwortet nicht");
    info.HasColour = true;
    info.Colour = TInterfaceInfo::Red;
    // Setting Hint adds the double-click tooltip; HasColour makes Colour apply to the background.
    info.Hint = true;
    ShowInterfaceInfo(&panel, info);
    QCOMPARE(panel.text(), info.Caption);
    QCOMPARE(panel.palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(panel.toolTip(), QStringLiteral("Aktivieren mit Doppelklick"));
}

QTEST_MAIN(tst_LinkUi)
#include "tst_LinkUi.moc"
