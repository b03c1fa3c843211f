#include "HresCounter.h"
#include "MessageBoxes.h"
#include "TDlgTraining.h"
#include "TForm1.h"
#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TMAEditEx.h"
#include "TRaceDriverPanel.h"
#include "TRaceTime.h"
#include "StepScript.h"
#include "TRunSequence.h"
#include "WindowTestKit.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// A whole training in the window, driven the way the operator and the box
// drive it: the dialog filled in with keys, passes as status bytes, the race
// keys, and the one-second tick, while the race clock reads a manual counter.
// What a training does without the window is tested on the run sequence
// (tests/run); here what the window adds: the dialog, the menus, F4, the
// markers under the lanes, the list, and that the window stays open.

namespace {
bool g_simulationAnswer = true;
int g_questions = 0;

QString laneLabel(const TForm1& f, int lane, const char* name) {
    return f.TrackPanel[size_t(lane)]->findChild<QLabel*>(QLatin1String(name))->text();
}

const QString Prompt = QStringLiteral("Wirklich abbrechen? (J/N)");
} // namespace

// The operator's steps (see StepScript), and every text the info line
// showed, in order.
class Script : public StepScript {
public:
    explicit Script(TForm1& form)
        : StepScript(
              [&form] {
                  form.DlgTraining->reject();
                  form.Run->CancelRequested = true;
                  form.Run->RolloutSeconds = 0;
                  form.Run->PauseCountdown = 0;
                  form.RaceTime->Stop();
                  form.Run->CancelInline();
              },
              [this, &form] {
                  const QString info = form.Info->text();
                  if (!info.isEmpty() &&
                      (infos.isEmpty() || infos.last() != info || m_lastInfo.isEmpty()))
                      infos << info;
                  m_lastInfo = info;
              }) {}

    QStringList infos; // every text of the info line, in order, blanks left out

private:
    QString m_lastInfo;
};

class tst_Training : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void limitReachedPausesAndRestarts();
    void startRefused_data();
    void startRefused();

private:
    TForm1& makeForm();
    // The operator's part of the training dialog: the two times and the
    // names typed in, then Enter for OK.
    void fillDialog(const QString& minutes, const QString& pause, const QStringList& names);
    bool dialogShown() const { return m_form->DlgTraining->isVisible(); }
    bool running() const { return m_form->Timer->Running() && m_form->Run->RaceRunning; }
    // Moves the manual clock on until the race timer reads `ms`.
    void at(int32_t ms);
    // A sensor pass on a lane, as the box reports it.
    void pass(int lane);
    // The one-second tick, a second later.
    void tick();
    int played(const QString& file) const { return int(m_played.count(file)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldDir;
    std::unique_ptr<TForm1> m_form;
    QStringList m_played;
    ManualCounter m_clock;
};

void tst_Training::initTestCase() {
    MessageBoxHooks::setNoticeHook([](const QString&, const QString&) {});
    MessageBoxHooks::setQuestionHook([](const QString&, const QString&) {
        ++g_questions;
        return g_simulationAnswer;
    });
    m_oldDir = QDir::currentPath();
    WindowTestKit::PointPortsAtNothing();
}

void tst_Training::init() {
    m_played.clear();
    g_simulationAnswer = true;
    g_questions = 0;
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir::setCurrent(m_dir->path());
}

void tst_Training::cleanup() {
    if (m_form) {
        m_form->RaceTime->Stop();
        m_form.reset();
    }
    QDir::setCurrent(m_oldDir);
    m_dir.reset();
}

TForm1& tst_Training::makeForm() {
    // Every event switch is on by default.
    WindowTestKit::PrepareWorkDir(m_dir->path(), {"Training.wav", "Blip.wav"}, 1, true);
    m_form =
        std::make_unique<TForm1>(nullptr, std::make_unique<WindowTestKit::SoundRecorder>(m_played));
    TForm1& f = *m_form;
    WindowTestKit::UseManualClock(f, m_clock); // the script gives the ticks
    f.show();
    m_played.clear();
    // The box is there: no simulation question unless a test wants it.
    f.Link->ByteCount = 1;
    return f;
}

void tst_Training::fillDialog(const QString& minutes, const QString& pause,
                              const QStringList& names) {
    TDlgTraining* d = m_form->DlgTraining;
    auto type = [](QLineEdit* field, const QString& text) {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    };
    type(d->Zeit, minutes);
    type(d->Pause, pause);
    for (int i = 0; i < 4; ++i) {
        type(d->Edit[size_t(i)], names.value(i));
        d->Aktiv[size_t(i)]->setChecked(i < names.size());
    }
    QTest::keyClick(d->Edit[0], Qt::Key_Return);
}

void tst_Training::at(int32_t ms) {
    m_clock.advanceMs(ms - m_form->Timer->GetTicks());
    m_form->Run->WakeWaits();
}

void tst_Training::pass(int lane) {
    m_form->Link->DispatchStatus(uint8_t(~(1u << lane)), m_clock.now());
}

void tst_Training::tick() {
    m_clock.advanceMs(1000);
    m_form->Timer1Timer();
}

void tst_Training::limitReachedPausesAndRestarts() {
    TForm1& f = makeForm();
    Script s(f);

    // What the window showed in the first and at the start of the second run.
    struct Seen {
        QString raceInfo, help, info;
        bool menusOff = false, powerOn = false, bestShown = false, leaderShown = true;
        int bestX = 0, lanesActive = 0, logLines = 0, rows = 0, leaderLane = 0, bestLane = 0;
        QStringList names, platz, lanes;
    } run1, run2;
    bool powerOffInPause = false, powerInHand = false, clockAtLimit = false, closedInPause = true;

    s.when(
        "dialog", [&] { return dialogShown(); },
        [&] {
            fillDialog("1", "5", {"ANN", "BOB", "CID", "DAN"});
        });
    // The offscreen platform hands the focus back to the window only when
    // asked; a desktop does it when the dialog closes.
    s.when(
        "run 1", [&] { return running(); }, [&] { f.activateWindow(); });
    s.when(
        "window active", [&] { return f.isActiveWindow(); },
        [&] {
            run1.raceInfo = f.RaceInfo->text();
            run1.help = f.HilfePanel->text();
            run1.menusOff =
                !f.Race1->menuAction()->isEnabled() && !f.Hilfe1->menuAction()->isEnabled();
            // Power on at the start, and F4 stays in the operator's hand
            // while a training's clock runs: off and on again.
            run1.powerOn = f.Link->PowerOn();
            QTest::keyClick(&f, Qt::Key_F4);
            run1.powerOn = run1.powerOn && !f.Link->PowerOn() && f.Power->isEnabled();
            QTest::keyClick(&f, Qt::Key_F4);
            run1.powerOn = run1.powerOn && f.Link->PowerOn();
            for (int i = 0; i < 4; ++i) {
                run1.names << f.Track[size_t(i)]->DriverName();
                run1.lanesActive += f.Track[size_t(i)]->Aktiv();
            }
            at(500);
            pass(0);
            pass(1);
            at(6800);
            pass(1); // BOB leads with the first lap
        });
    s.when(
        "lap of BOB", [&] { return f.Live.LapLog.size() == 1; },
        [&] {
            at(7000);
            pass(0);
        });
    s.when(
        "lap of ANN", [&] { return f.Live.LapLog.size() == 2; },
        [&] {
            at(14000);
            pass(0); // ANN leads with two laps, BOB still holds the best lap
        });
    s.when(
        "ANN leads", [&] { return f.Live.LapLog.size() == 3; },
        [&] {
            run1.bestShown = f.ViewBest->isVisible();
            run1.leaderShown = f.ViewFirst->isVisible();
            run1.bestX = f.ViewBest->x() - f.TrackPanel[1]->x();
            for (int r = 0; r < f.Platz->topLevelItemCount(); ++r)
                run1.platz << f.Platz->topLevelItem(r)->text(1) + ' ' +
                                  f.Platz->topLevelItem(r)->text(2);
            at(60000);
        });
    s.when(
        "restart pause", [&] { return f.Info->text() == QStringLiteral("Pause 5 sec."); },
        [&] {
            powerOffInPause = !f.Link->PowerOn() && !f.Timer->Running();
            // In the pause F4 is free again.
            QTest::keyClick(&f, Qt::Key_F4);
            powerInHand = f.Link->PowerOn();
            QTest::keyClick(&f, Qt::Key_F4);
            powerInHand = powerInHand && !f.Link->PowerOn();
            clockAtLimit = f.RaceTime->MIN == 1 && f.RaceTime->SEC == 0 && f.RaceTime->HND == 0;
            f.close(); // not while a training is on
            closedInPause = !f.isVisible();
            tick();
        });
    for (int left = 4; left >= 1; --left)
        s.when(
            QStringLiteral("pause %1").arg(left),
            [&f, left] { return f.Info->text() == TRunSequence::TrainingPauseText(left); },
            [&] { tick(); });
    s.when(
        "run 2", [&] { return running(); },
        [&] {
            run2.bestShown = f.ViewBest->isVisible();
            run2.leaderShown = f.ViewFirst->isVisible();
            run2.powerOn = f.Link->PowerOn();
            for (int i = 0; i < 4; ++i)
                run2.lanes << QString::number(f.Track[size_t(i)]->Laps()) + '/' +
                                  QString::number(f.Track[size_t(i)]->TicksBest()) + '/' +
                                  laneLabel(f, i, "BigFigure");
            run2.info = f.Info->text();
            run2.logLines = int(f.Live.LapLog.size());
            run2.rows = f.Platz->topLevelItemCount();
            run2.leaderLane = f.Live.LeaderLane;
            run2.bestLane = f.Live.BestLane;
            QTest::keyClick(&f, Qt::Key_Escape);
        });
    s.when(
        "asked", [&] { return f.Info->text() == Prompt; }, [&] { QTest::keyClick(&f, Qt::Key_Y); });

    f.Training1->trigger();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QVERIFY(s.finished());

    // The first run: named lanes, the texts of a limited training, menus
    // off, power on, the start sound.
    QCOMPARE(run1.raceInfo, QStringLiteral("Training 1 min."));
    QCOMPARE(run1.help, TRunSequence::KeysTrainingText());
    QVERIFY(run1.menusOff);
    QVERIFY(run1.powerOn);
    QCOMPARE(run1.names, (QStringList{"ANN", "BOB", "CID", "DAN"}));
    QCOMPARE(run1.lanesActive, 4);
    // Best lap marked below BOB's lane; the leader never shown, never heard.
    QVERIFY(run1.bestShown);
    QVERIFY(!run1.leaderShown);
    QCOMPARE(run1.bestX, f.TrackPanel[1]->width() / 2 - f.ViewBest->width() / 2);
    QCOMPARE(run1.platz, (QStringList{"ANN 2", "BOB 1"}));
    QCOMPARE(played("Blip.wav"), 0);

    // At the limit: power off, the clock at exactly one minute, the pause
    // counting down by the tick, and the window stays while it does.
    QVERIFY(powerOffInPause);
    QVERIFY(powerInHand);
    QVERIFY(clockAtLimit);
    QVERIFY(!closedInPause);
    QCOMPARE(s.infos.mid(0, 6), (QStringList{"Pause 5 sec.", "Pause 4 sec.", "Pause 3 sec.",
                                             "Pause 2 sec.", "Pause 1 sec.", Prompt}));

    // The second run starts afresh: laps and best laps cleared, markers
    // hidden, log and list empty, power on, the start sound again.
    QVERIFY(run2.powerOn);
    QVERIFY(!run2.bestShown && !run2.leaderShown);
    for (const QString& lane : run2.lanes)
        QCOMPARE(lane, "0/0/" + TRaceDriverA::LapFigure(0));
    QVERIFY(run2.info.isEmpty());
    QCOMPARE(run2.logLines, 0);
    QCOMPARE(run2.rows, 0);
    QCOMPARE(run2.leaderLane, -1);
    QCOMPARE(run2.bestLane, -1);
    QCOMPARE(played("Training.wav"), 2);

    // ESC and yes: back to idle.
    QVERIFY(!f.Run->TrainingActive && !f.Run->RaceRunning && !f.Timer->Running());
    QCOMPARE(f.Run->PauseCountdown, 0);
    QVERIFY(f.Info->text().isEmpty());
    QCOMPARE(f.RaceInfo->text(), QStringLiteral("Leerlauf"));
    QCOMPARE(f.HilfePanel->text(), TRunSequence::SelectModeText());
    QVERIFY(f.Race1->menuAction()->isEnabled() && f.Konfiguration1->menuAction()->isEnabled());
    QVERIFY(f.Power->isEnabled());
    QVERIFY(!f.Link->PowerOn());
    QCOMPARE(played("Blip.wav"), 0);
    // Now the window may close.
    QVERIFY(f.FormCloseQuery());
}

void tst_Training::startRefused_data() {
    QTest::addColumn<bool>("dialogOk");
    QTest::addColumn<bool>("boxSilent");
    QTest::addColumn<bool>("simulation"); // the operator's answer
    QTest::addColumn<bool>("trains");
    QTest::newRow("dialog cancelled") << false << false << false << false;
    QTest::newRow("box silent, no simulation") << true << true << false << false;
    QTest::newRow("box silent, simulation") << true << true << true << true;
}

void tst_Training::startRefused() {
    QFETCH(bool, dialogOk);
    QFETCH(bool, boxSilent);
    QFETCH(bool, simulation);
    QFETCH(bool, trains);
    TForm1& f = makeForm();
    if (boxSilent)
        f.Link->ByteCount = 0;
    g_simulationAnswer = simulation;
    Script s(f);
    bool simulated = false;
    s.when(
        "dialog", [&] { return dialogShown(); },
        [&] {
            if (dialogOk)
                fillDialog("1", "0", {"ANN"});
            else
                QTest::keyClick(f.DlgTraining->Zeit, Qt::Key_Escape);
        });
    if (trains) {
        s.when(
            "run", [&] { return running(); },
            [&] {
                simulated = f.Simulation->isChecked();
                QTest::keyClick(&f, Qt::Key_Escape);
            });
        s.when(
            "asked", [&] { return f.Info->text() == Prompt; },
            [&] { QTest::keyClick(&f, Qt::Key_Y); });
    }

    f.Training1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QVERIFY(s.finished());
    QCOMPARE(g_questions, boxSilent ? 1 : 0);
    QCOMPARE(simulated, trains);
    QCOMPARE(played("Training.wav"), trains ? 1 : 0);
    QVERIFY(!f.Run->TrainingActive && !f.Timer->Running());
    QCOMPARE(f.RaceInfo->text(), QStringLiteral("Leerlauf"));
    QCOMPARE(f.HilfePanel->text(), TRunSequence::SelectModeText());
    QVERIFY(f.Race1->menuAction()->isEnabled());
}

QTEST_MAIN(tst_Training)
#include "tst_Training.moc"
