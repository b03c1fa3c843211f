#include "HresCounter.h"
#include "MainAmpelHost.h"
#include "MessageBoxes.h"
#include "TAmpel.h"
#include "TFehlstDlg.h"
#include "TForm1.h"
#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TShape.h"
#include "WindowTestKit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// The start-light bar on the real main window: its lights, lanes, power
// button and the link's LanesSeen, with the ticks given by the test.
class tst_MainAmpelHost : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startGivenAfterFiveRedPairs();
    void falseStartSeenThroughTheLink();

private:
    QString lights() const; // "R" red, "G" gray, "L" lime per shape
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm1> m_form;
    MainAmpelHost* m_host = nullptr;
    ManualCounter m_clock;
    QString m_oldDir;
};

void tst_MainAmpelHost::initTestCase() {
    MessageBoxHooks::setNoticeHook([](const QString&, const QString&) {});
    MessageBoxHooks::setQuestionHook([](const QString&, const QString&) { return false; });
    m_oldDir = QDir::currentPath();
    WindowTestKit::PointPortsAtNothing();
}

void tst_MainAmpelHost::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(m_dir->path());
    WindowTestKit::PrepareWorkDir(m_dir->path(), {}, 1, false);
    m_form = std::make_unique<TForm1>();
    WindowTestKit::UseManualClock(*m_form, m_clock);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    for (int i = 0; i < 4; ++i)
        m_form->Track[size_t(i)]->SetAktiv(true);
    m_host = m_form->StartLights.get();
    // The test gives the ticks; the bar's own timer must never fire.
    m_host->Ampel()->Timer->setInterval(3600 * 1000);
}

void tst_MainAmpelHost::cleanup() {
    m_host = nullptr;
    m_form.reset();
    QDir::setCurrent(m_oldDir);
    m_dir.reset();
}

QString tst_MainAmpelHost::lights() const {
    QString s;
    for (TShape* shape : m_form->Shape) {
        const QColor c = shape->BrushColor();
        s += c == QColor(255, 0, 0)       ? 'R'
             : c == QColor(128, 128, 128) ? 'G'
             : c == QColor(0, 255, 0)     ? 'L'
                                          : '?';
    }
    return s;
}

void tst_MainAmpelHost::startGivenAfterFiveRedPairs() {
    TAmpel* bar = m_host->Ampel();
    m_form->Track[0]->SetLapsTotal(7);
    QStringList seen;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            seen << lights();
            QVERIFY(!m_form->Power->isEnabled());
            for (int tick = 0; tick < 3; ++tick)
                bar->TimerTimer();
            seen << lights();
            bar->TimerTimer();
            bar->TimerTimer();
            seen << lights();
            bar->TimerTimer(); // the start
        });
        seen << lights();
        QTest::keyClick(bar, Qt::Key_Return);
    });
    QCOMPARE(bar->exec(), int(QDialog::Accepted));
    QCOMPARE(seen, QStringList({"RRRRRRRRRR", "GGGGGGGGGG", "GGRRRGGRRR", "RRRRRRRRRR"}));
    // The lanes were reset for the heat but keep the run's laps.
    QCOMPARE(m_form->Track[0]->LapsTotal(), 7);
    QCOMPARE(m_form->Track[0]->Laps(), 0);
}

void tst_MainAmpelHost::falseStartSeenThroughTheLink() {
    TAmpel* bar = m_host->Ampel();
    TFehlstDlg* dlg = m_host->FehlstDlg();
    QColor lane2Indicator;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            for (int tick = 0; tick < 3; ++tick)
                bar->TimerTimer();
            // Answer the false-start dialog once it is up: give up the start.
            QTimer::singleShot(0, [&] {
                QVERIFY(dlg->isVisible());
                lane2Indicator = TFehlstDlg::IndicatorColour(1, bar->FalseStartLanes, 4, true);
                QTest::keyClick(dlg, Qt::Key_Escape);
            });
            // Lane 2 moves (active low on the wire); lane 6 is not in use.
            m_form->Link->DispatchStatus(uint8_t(~0x22), m_clock.now());
        });
        QTest::keyClick(bar, Qt::Key_Return);
    });
    QCOMPARE(bar->exec(), int(QDialog::Rejected));
    QCOMPARE(int(bar->FalseStartLanes), 0x02);
    QCOMPARE(lane2Indicator, QColor(255, 0, 0));
    QVERIFY(m_form->Power->isEnabled());
}

QTEST_MAIN(tst_MainAmpelHost)
#include "tst_MainAmpelHost.moc"
