/*
 * Drives the main window through heat runs whose modal dialogs a StepScript answers: each step
 * waits for a condition, such as a visible dialog, then clicks or types as an operator would.
 * Every test works in a fresh temporary folder made current, with a form from makeForm on a seeded
 * database, a manual clock and a sound recorder. The checks cover when "Neuer Start" is enabled,
 * what the line-up and segment dialogs hand to the window and the run, and how a termination
 * signal between heats ends the run and discards its stored heat.
 */
#include "HresCounter.h"
#include "LineUpFixture.h"
#include "MainAmpelHost.h"
#include "MainRunHost.h"
#include "MessageBoxes.h"
#include "StepScript.h"
#include "TAmpel.h"
#include "TDlgZeit.h"
#include "TForm1.h"
#include "TInterfaceLink.h"
#include "TMAEditEx.h"
#include "TRunSequence.h"
#include "TSegmentDlg.h"
#include "TerminationSignals.h"
#include "WindowTestKit.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTreeWidget>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

// The window's side of a heat run's dialogs: "Neuer Start" enabled by the
// race table, the line-up dialog shown with the table's captions and its
// result handed to the run, and the segments reaching the window.

class tst_LineUpRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuFollowsRaceTable();
    void lineUpFromTheMenu();
    void segmentsReachTheWindow_data();
    void segmentsReachTheWindow();
    void endedBySignalBetweenHeats_data();
    void endedBySignalBetweenHeats();

private:
    // Needs the temporary folder that init has made current; it replaces any earlier form and
    // gives the recorder m_played to fill.
    TForm1& makeForm();
    // Ends whatever modal dialog hangs, so that a failing test fails.
    void rescue();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldDir;
    // Reset in cleanup before the old folder is restored and the temporary one removed, so the
    // window is gone before its working folder is deleted.
    std::unique_ptr<TForm1> m_form;
    QStringList m_played;
    // Stands in for the window's counter through UseManualClock: time moves only when a test
    // advances it, as heat 1 does by 20000 ms.
    ManualCounter m_clock;
};

void tst_LineUpRun::initTestCase() {
    // Notices are swallowed and every question is answered yes, so no message box stops a test.
    MessageBoxHooks::setNoticeHook([](const QString&, const QString&) {});
    MessageBoxHooks::setQuestionHook([](const QString&, const QString&) { return true; });
    m_oldDir = QDir::currentPath();
    WindowTestKit::PointPortsAtNothing();
}

void tst_LineUpRun::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir::setCurrent(m_dir->path());
}

void tst_LineUpRun::cleanup() {
    m_form.reset();
    QDir::setCurrent(m_oldDir);
    m_dir.reset();
}

TForm1& tst_LineUpRun::makeForm() {
    WindowTestKit::PrepareWorkDir(m_dir->path(), {}, 1, false);
    m_form =
        std::make_unique<TForm1>(nullptr, std::make_unique<WindowTestKit::SoundRecorder>(m_played));
    TForm1& f = *m_form;
    WindowTestKit::UseManualClock(f, m_clock);
    LineUpFixture::Seed(*f.Connection1);
    f.show();
    f.Link->ByteCount = 1; // the box is there: no simulation question
    return f;
}

void tst_LineUpRun::rescue() {
    // Rejects each of the three dialogs the scripts wait on, so whichever one a stalled step
    // leaves open returns.
    m_form->DlgZeit->reject();
    m_form->SegmentDlg->reject();
    m_form->StartLights->Ampel()->reject();
}

void tst_LineUpRun::menuFollowsRaceTable() {
    TForm1& f = makeForm();
    QVERIFY(!f.NeuerStart1->isEnabled());
    f.NeuerStart1->trigger(); // disabled: nothing opens
    QVERIFY(!f.DlgZeit->isVisible());
    f.ActiveTourID = LineUpFixture::TourID;
    // The menu item needs both a tournament and a race table: the tournament dialog's follow-up
    // runs first, then the race table's.
    f.AfterTournamentDialog(0);
    f.ActiveTabID = LineUpFixture::TabID;
    f.AfterRaceTableDialog();
    QVERIFY(f.NeuerStart1->isEnabled());
}

void tst_LineUpRun::lineUpFromTheMenu() {
    TForm1& f = makeForm();
    f.ActiveTourID = LineUpFixture::TourID;
    f.ActiveTourName = QStringLiteral("Winterpokal");
    f.ActiveTabID = LineUpFixture::TabID;
    f.ActiveTabName = QStringLiteral("Lauf A");
    f.ActiveRaceTime = QStringLiteral("00:03:30");
    f.Settings.AutoRestartDelay = 0;
    f.AfterRaceTableDialog();

    // rescue is handed over for a step that never comes; a non-empty stuckAt then fails the test
    // with its text.
    StepScript s([this] { rescue(); });
    QStringList captions;
    bool lightsShown = false;
    s.when(
        "line-up", [&] { return f.DlgZeit->isVisible(); },
        [&] {
            captions << f.DlgZeit->Turnier->text() << f.DlgZeit->Rennen->text()
                     << f.DlgZeit->Zeit->text();
            QTest::keyClick(f.DlgZeit->Liste, Qt::Key_F8);
            // These must reach the settings: AutoRestartDelay starts at 0, and afterwards
            // AutoRestart is expected set and the delay to be 15.
            f.DlgZeit->Restart->setChecked(true);
            f.DlgZeit->Delay->setText(QStringLiteral("15"));
            QTest::mouseClick(f.DlgZeit->OKBtn, Qt::LeftButton);
        });
    // The run goes on to the start lights; giving up the start ends it.
    s.when(
        "start lights", [&] { return f.StartLights->Ampel()->isVisible(); },
        [&] {
            lightsShown = true;
            f.StartLights->Ampel()->reject();
        });
    f.NeuerStart1->trigger();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QVERIFY(lightsShown);
    // The race name's caption carries four leading spaces; 00:03:30 is split into hours, minutes
    // and seconds, and the minutes reach the run as well.
    QCOMPARE(captions, QStringList({"Winterpokal", "    Lauf A", "00:03:30"}));
    QCOMPARE(f.HeatHours, 0);
    QCOMPARE(f.HeatMinutes, 3);
    QCOMPARE(f.HeatSeconds, 30);
    QCOMPARE(f.Run->HeatMinutes, 3);
    QCOMPARE(f.Track[0]->DriverName(), "Ida");
    QCOMPARE(f.Track[0]->FullName(), "Ida Full");
    QVERIFY(f.Settings.AutoRestart);
    QCOMPARE(f.Settings.AutoRestartDelay, 15);
    QVERIFY(f.Race1->menuAction()->isEnabled());
}

void tst_LineUpRun::segmentsReachTheWindow_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Lauf Ungültig") << false;
}

void tst_LineUpRun::segmentsReachTheWindow() {
    QFETCH(bool, ok);
    TForm1& f = makeForm();
    for (int i = 0; i < 4; ++i)
        f.Track[size_t(i)]->SetAktiv(true);
    StepScript s([this] { rescue(); });
    s.when(
        "segments", [&] { return f.SegmentDlg->isVisible(); },
        [&] {
            // Typed into whatever has focus: 04 into the first field, Return moves on, 11 into the
            // second.
            QTest::keyClicks(QApplication::focusWidget(), "04");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), "11");
            QTest::mouseClick(ok ? f.SegmentDlg->OKBtn : f.SegmentDlg->CancelBtn,
                              Qt::LeftButton);
        });
    std::array<int32_t, 8> segments{};
    // Only OK returns true; on cancel both the array and the window's LaneSegments must be all
    // zero.
    QCOMPARE(f.RunHost->ShowSegmentDialog(segments), ok);
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    using Segments = std::array<int32_t, 8>;
    const Segments expected = ok ? Segments{4, 11, 0, 0, 0, 0, 0, 0} : Segments{};
    QCOMPARE(segments, expected);
    QCOMPARE(f.LaneSegments, expected);
}

void tst_LineUpRun::endedBySignalBetweenHeats_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("shutdown") << int(SIGTERM);
    QTest::newRow("terminal closed") << int(SIGHUP);
    QTest::newRow("Ctrl+C") << int(SIGINT);
}

void tst_LineUpRun::endedBySignalBetweenHeats() {
    // Heat 1 is run and stored, the start lights wait for heat 2, and the
    // system asks the program to end: the run goes as a whole (as ESC and
    // J end it), then the window closes. The operator's own close is
    // refused meanwhile, as while a heat runs.
    QFETCH(int, number);
    TForm1& f = makeForm();
    f.ActiveTourID = LineUpFixture::TourID;
    f.ActiveTabID = LineUpFixture::TabID;
    f.ActiveRaceTime = QStringLiteral("00:00:20");
    f.Settings.AutoRestartDelay = 0;
    f.AfterRaceTableDialog();
    TerminationSignals termination;
    // TerminationSignals turns the raised signal into Requested, which reaches the window's
    // EndRequested.
    connect(&termination, &TerminationSignals::Requested, &f, &TForm1::EndRequested);

    StepScript s([this] { rescue(); });
    bool refused = false;
    int racesBefore = -1;
    s.when(
        "line-up", [&] { return f.DlgZeit->isVisible(); },
        [&] {
            QTest::keyClick(f.DlgZeit->Liste, Qt::Key_F8);
            QTest::mouseClick(f.DlgZeit->OKBtn, Qt::LeftButton);
        });
    s.when(
        "lights of heat 1", [&] { return f.StartLights->Ampel()->isVisible(); },
        [&] { f.StartLights->Ampel()->accept(); });
    s.when(
        "heat 1", [&] { return f.Timer->Running() && f.Run->RaceRunning; },
        [&] {
            // The race time is 20 seconds, so advancing the clock by 20000 ms and waking the run's
            // waits ends heat 1.
            m_clock.advanceMs(20000);
            f.Run->WakeWaits();
        });
    // Each roll-out step waits for its second's text and fires one timer tick, counting 3, 2, 1;
    // left is captured by value because the loop has moved on when the condition is tested.
    for (int left = 3; left >= 1; --left)
        s.when(
            QStringLiteral("roll-out %1").arg(left),
            [&f, left] {
                return f.Info->text() == QStringLiteral("Ausrollphase ... %1 sec.").arg(left);
            },
            [&f] { f.Timer1Timer(); });
    s.when(
        "lights of heat 2",
        [&] {
            // Matching RaceXYText(2, 4) keeps this step to the second lights, not those of heat 1.
            return f.StartLights->Ampel()->isVisible() &&
                   f.BW_Info->text() == TRunSequence::RaceXYText(2, 4);
        },
        [&] {
            QSqlQuery q = f.Connection1->exec(QStringLiteral("select count(*) from races"));
            // Heat 1 must already be stored when the signal comes, so 1 is expected; -1 marks a
            // failed query.
            racesBefore = q.next() ? q.value(0).toInt() : -1;
            // close() returns false while the run holds the window, the operator's close the test
            // expects refused.
            refused = !f.close();
            QVERIFY(::raise(number) == 0);
        });
    f.NeuerStart1->trigger();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    // The window closes only later, from the event loop, so its hiding is polled for.
    QTRY_VERIFY(!f.isVisible());
    QCOMPARE(racesBefore, 1);
    QVERIFY(refused);

    TDatabase db;
    db.open(m_dir->path());
    // A fresh connection finds races, tracks and finish empty: the stored heat went with the run.
    for (const char* table : {"races", "tracks", "finish"}) {
        QSqlQuery q = db.exec(QStringLiteral("select count(*) from %1").arg(table));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
}

QTEST_MAIN(tst_LineUpRun)
#include "tst_LineUpRun.moc"
