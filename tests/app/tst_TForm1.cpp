#include "DataLocation.h"
#include "HresCounter.h"
#include "MessageBoxes.h"
#include "TDatabase.h"
#include "TDlgInterface.h"
#include "TDlgSetup.h"
#include "TForm1.h"
#include "TInfoDlg.h"
#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TLangDlg.h"
#include "TMAEditEx.h"
#include "TRaceDriverPanel.h"
#include "TRaceTime.h"
#include "TRunSequence.h"
#include "TSerialCommunication.h"
#include "WindowTestKit.h"
#ifdef KARTELLO_WITH_BOXSIM
#include "BoxSimulator.h"
#endif

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#ifdef Q_OS_LINUX
#include "../common/ScopedCapabilityDrop.h"
#include <sys/resource.h>
#endif

namespace {
QStringList notices;
void recordNotice(const QString&, const QString& text) {
    notices << text;
}

QString bigFigure(const TForm1& f, int lane) {
    return f.TrackPanel[size_t(lane)]->findChild<QLabel*>(QStringLiteral("BigFigure"))->text();
}

QStringList rowTexts(const QTreeWidgetItem* item) {
    return {item->text(0), item->text(1), item->text(2), item->text(3)};
}
} // namespace

// Catches the browser call of the help menu.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// Plays the one-second tick while a roll-out runs in the window, moving the
// manual clock on by a second each time, but only once the window has shown
// the second before (the real tick comes a second apart, never twice before
// the window turns).
class TickDriver : public QObject {
    Q_OBJECT
public:
    TickDriver(TForm1& form, ManualCounter& clock, int maxTicks)
        : m_form(form), m_clock(clock), m_max(maxTicks) {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &TickDriver::fire);
        m_timer.start();
    }
    QStringList infos; // the info line at each tick
    std::function<void(int)> beforeTick;
    int ticks = 0;

private:
    void fire() {
        const QString shown = m_form.Info->text();
        if (m_form.Run->RolloutSeconds == 0 || shown == m_lastShown)
            return;
        m_lastShown = shown;
        infos << shown;
        if (beforeTick)
            beforeTick(ticks);
        m_clock.advanceMs(1000);
        m_form.Timer1Timer();
        if (++ticks >= m_max)
            m_timer.stop();
    }
    TForm1& m_form;
    ManualCounter& m_clock;
    int m_max;
    QTimer m_timer;
    QString m_lastShown;
};

class tst_TForm1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartAsksForTheLanguage_data();
    void firstStartAsksForTheLanguage();
    void laneLayoutInTheWindow();
    void lanesFollowTheSettings();
    void settingsDialogFromTheMenu();
    void pauseRolloutAndResume();
    void escapeAndThePrompt();
    void standingsMarkersAndLapLog();
    void statusBarClock();
    void languageSwitchAtRunTime();
    void helpOpensTheManual();
    void installedCopyKeepsAssetsAndDataApart();
    void interfaceDialogFromTheMenu();
    void ordinaryUserStartsWithoutAlarm();
    void endSavesOnce_data();
    void endSavesOnce();
    void unsavedSettingsAreReported();
    void databaseNoticesInTheWindowsLanguage_data();
    void databaseNoticesInTheWindowsLanguage();

private:
    // A window in a fresh working directory whose settings already hold
    // `language` (0 leaves the file away: first start).
    TForm1* makeForm(int language = 1, bool sound = true);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldDir;
    std::unique_ptr<TForm1> m_form;
    QStringList m_played;
    QList<int> m_waits;
    ManualCounter m_clock;
};

void tst_TForm1::initTestCase() {
    MessageBoxHooks::setNoticeHook(&recordNotice);
    MessageBoxHooks::setQuestionHook([](const QString&, const QString&) { return false; });
    m_oldDir = QDir::currentPath();
    WindowTestKit::PointPortsAtNothing();
}

void tst_TForm1::init() {
    notices.clear();
    m_played.clear();
    m_waits.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir::setCurrent(m_dir->path());
}

void tst_TForm1::cleanup() {
    if (m_form) {
        m_form->RaceTime->Stop();
        m_form.reset();
    }
    DataLocation::ResetCurrent();
    QDir::setCurrent(m_oldDir);
    m_dir.reset();
}

TForm1* tst_TForm1::makeForm(int language, bool sound) {
    WindowTestKit::PrepareWorkDir(m_dir->path(), {"INTRO.WAV", "Goodbye.wav", "Blip.wav"}, language,
                                  sound);
    m_form =
        std::make_unique<TForm1>(nullptr, std::make_unique<WindowTestKit::SoundRecorder>(m_played));
    m_form->MediaPlayer1->SetWaiter([this](int ms) { m_waits << ms; });
    WindowTestKit::UseManualClock(*m_form, m_clock);
    return m_form.get();
}

void tst_TForm1::firstStartAsksForTheLanguage_data() {
    // 1 German, 2 English, 3 English by the arrow key and ENTER, 0 closed without OK
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("raceInfo");
    QTest::addColumn<QString>("tourPanel");
    QTest::addColumn<QString>("lane1");
    QTest::newRow("English") << 2 << 2 << "Idle"
                             << "No active tournament selected"
                             << "Track 1";
    QTest::newRow("English by keys") << 3 << 2 << "Idle"
                                     << "No active tournament selected"
                                     << "Track 1";
    QTest::newRow("German") << 1 << 1 << "Leerlauf"
                            << QString::fromUtf8("Kein aktives Turnier ausgewählt") << "Bahn 1";
    QTest::newRow("closed") << 0 << 0 << "Leerlauf"
                            << QString::fromUtf8("Kein aktives Turnier ausgewählt") << "Bahn 1";
}

void tst_TForm1::firstStartAsksForTheLanguage() {
    QFETCH(int, answer);
    QFETCH(int, language);
    QFETCH(QString, raceInfo);
    QFETCH(QString, tourPanel);
    QFETCH(QString, lane1);
    TForm1& f = *makeForm(0);
    bool asked = false;
    QTimer::singleShot(0, [&] {
        TLangDlg* dlg = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TLangDlg*>(w); d && d->isVisible())
                dlg = d;
        QVERIFY(dlg);
        asked = true;
        QVERIFY(dlg->L1->isChecked());
        if (answer == 0) {
            dlg->reject();
            return;
        }
        if (answer == 3) {
            // The offscreen platform activates no window by itself.
            QApplication::setActiveWindow(dlg);
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Down);
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
            return;
        }
        QRadioButton* choice = answer == 2 ? dlg->L2 : dlg->L1;
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
    });
    f.show();
    QVERIFY(asked);
    QCOMPARE(f.Settings.Language, language);
    QCOMPARE(f.English1->isChecked(), language == 2);
    QCOMPARE(f.Deutsch1->isChecked(), language != 2);

    // The idle window: four inactive lanes, the idle texts, the status bar.
    QCOMPARE(f.RaceInfo->text(), raceInfo);
    QCOMPARE(f.StatusPanel[2]->text(), tourPanel);
    QCOMPARE(f.StatusPanel[4]->text(), QStringLiteral("Timeout: 6 sec."));
    QVERIFY(f.StatusPanel[1]->text().endsWith(QStringLiteral(" h")));
    QVERIFY(!f.StatusPanel[0]->text().isEmpty());
    QVERIFY(f.Info->text().isEmpty());
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(f.TrackPanel[size_t(i)]->isVisible(), i < 4);
        QVERIFY(!f.Track[size_t(i)]->Aktiv());
        QCOMPARE(bigFigure(f, i), QStringLiteral("- - - -"));
    }
    QCOMPARE(f.Track[0]->TrackName(), lane1);
    QVERIFY(!f.ViewFirst->isVisible() && !f.ViewBest->isVisible());
    // Nothing plays before sound is switched on.
    QVERIFY(m_played.isEmpty());

    // Closing writes the settings, with the choice in them.
    f.close();
    TSettings saved;
    QVERIFY(saved.Load(TSettings::FilePath(m_dir->path()), {}, -1));
    QCOMPARE(saved.Language, language);
    QCOMPARE(QFileInfo(TSettings::FilePath(m_dir->path())).size(), qint64(TSettings::Size));
}

void tst_TForm1::laneLayoutInTheWindow() {
    TForm1& f = *makeForm();
    f.show();
    // Bring the race display to its design width of 784 pixels.
    f.setWindowState(Qt::WindowNoState);
    f.resize(784, f.height() - f.centralWidget()->height() + 544);
    QCOMPARE(f.centralWidget()->width(), 784);
    QList<int> lefts;
    for (int i = 0; i < 4; ++i) {
        const QRect g = f.TrackPanel[size_t(i)]->geometry();
        QCOMPARE(g.width(), 142);
        QCOMPARE(g.top(), f.TrackPanel[0]->y());
        lefts << g.left();
    }
    QCOMPARE(lefts, (QList<int>{98, 246, 395, 544}));
    // The lanes end 20 pixels above the help line, below the info line.
    QVERIFY(f.TrackPanel[0]->geometry().bottom() < f.HilfePanel->y() - 18);
    QVERIFY(f.TrackPanel[0]->y() > f.Info->geometry().bottom());

    // Position list columns follow the position panel.
    QCOMPARE(f.Platz->columnWidth(1), int(100 * f.Panel3->width() / 254.0));
    QCOMPARE(f.PlatzCol->sectionSize(0), int(22 * f.Panel3->width() / 254.0));

    // Fonts grow with the window.
    const int small = f.HilfePanel->font().pixelSize();
    f.resize(1568, 1100);
    QVERIFY(f.HilfePanel->font().pixelSize() > small);
    QVERIFY(f.TrackPanel[3]->geometry().right() < f.centralWidget()->width());
}

void tst_TForm1::lanesFollowTheSettings() {
    TForm1& f = *makeForm();
    f.show();
    f.Settings.ActiveTracks = 6;
    f.Settings.MinLapTime = 3;
    f.Settings.TrackColor[4] = 255; // red
    f.ApplySettingsDialog();
    QCOMPARE(f.LanesInUse, 6);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(f.TrackPanel[size_t(i)]->isVisible(), i < 6);
    QCOMPARE(bigFigure(f, 5), QStringLiteral("- - - -"));
    QCOMPARE(f.Track[4]->ColorTrack(), QColor(255, 0, 0));
    QCOMPARE(f.StatusPanel[4]->text(), QStringLiteral("Timeout: 3 sec."));
    // Six lanes side by side, same size, none leaving the window.
    for (int i = 1; i < 6; ++i) {
        QCOMPARE(f.TrackPanel[size_t(i)]->y(), f.TrackPanel[0]->y());
        QVERIFY(f.TrackPanel[size_t(i)]->x() > f.TrackPanel[size_t(i - 1)]->geometry().right());
    }
    QVERIFY(f.TrackPanel[5]->geometry().right() < f.centralWidget()->width());

    f.Settings.ActiveTracks = 4;
    f.ApplySettingsDialog();
    for (int i = 0; i < 8; ++i)
        QCOMPARE(f.TrackPanel[size_t(i)]->isVisible(), i < 4);
}

void tst_TForm1::settingsDialogFromTheMenu() {
    TForm1& f = *makeForm();
    f.show();
    QCOMPARE(f.LanesInUse, 4);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QVERIFY(f.DlgSetup->isVisible());
        shown = true;
        f.DlgSetup->Bahnen->setFocus();
        f.DlgSetup->Bahnen->selectAll();
        QTest::keyClick(f.DlgSetup->Bahnen, Qt::Key_6);
        f.DlgSetup->Timeout->setFocus();
        f.DlgSetup->Timeout->selectAll();
        QTest::keyClicks(f.DlgSetup->Timeout, "3");
        QTest::mouseClick(f.DlgSetup->OKBtn, Qt::LeftButton);
    });
    f.Einstellungen1->trigger();
    QVERIFY(shown);
    QCOMPARE(f.Settings.ActiveTracks, 6);
    QCOMPARE(f.LanesInUse, 6);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(f.TrackPanel[size_t(i)]->isVisible(), i < 6);
    QCOMPARE(f.StatusPanel[4]->text(), QStringLiteral("Timeout: 3 sec."));

    // Cancel leaves the window as it is.
    QTimer::singleShot(0, [&] {
        QTest::keyClick(f.DlgSetup->Bahnen, Qt::Key_2);
        f.DlgSetup->reject();
    });
    f.Einstellungen1->trigger();
    QCOMPARE(f.LanesInUse, 6);
    QVERIFY(f.TrackPanel[5]->isVisible());

    // The dialog follows the language of the window, and so does the track
    // record left in the status bar by the last heat.
    f.RecordPanel->setText(f.Run->RecordText());
    QCOMPARE(f.RecordPanel->text(), QStringLiteral("Bahnrekord: noch keiner"));
    f.English1->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(f.RecordPanel->text(), QStringLiteral("Track record: none yet"));
    QCOMPARE(f.Einstellungen1->text(), QStringLiteral("Preferences"));
    QCOMPARE(f.DlgSetup->windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(f.DlgSetup->Label2->text(), QStringLiteral("Length of Tracks (Meter):"));
    f.Deutsch1->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(f.DlgSetup->windowTitle(), QStringLiteral("Einstellungen"));
}

void tst_TForm1::pauseRolloutAndResume() {
    TForm1& f = *makeForm();
    f.show();
    for (int i = 0; i < 2; ++i) {
        f.Track[size_t(i)]->SetAktiv(true);
        f.Track[size_t(i)]->SetDriverName(QStringLiteral("D%1").arg(i + 1));
        f.Track[size_t(i)]->Reset(0, true);
    }
    f.SetMenusEnabled(false);
    f.RaceTime->Start();
    f.Run->RaceRunning = true;
    f.Track[0]->AddLap(100); // arms the lane
    f.Track[0]->AddLap(4000);
    m_clock.advanceMs(5000);
    f.RaceTime->Set();

    // P: power off, clock frozen, three seconds of roll-out. A car crossing
    // the line one second into it gets the frozen time.
    TickDriver driver(f, m_clock, 3);
    driver.beforeTick = [&](int n) {
        if (n == 1)
            f.Link->DispatchStatus(0xFE, m_clock.now());
    };
    QTest::keyClick(&f, Qt::Key_P);
    QCOMPARE(driver.infos, (QStringList{"Ausrollphase ... 3 sec.", "Ausrollphase ... 2 sec.",
                                        "Ausrollphase ... 1 sec."}));
    QCOMPARE(f.Info->text(), QStringLiteral("Pause (P = Weiter)"));
    QCOMPARE(f.Run->PauseCountdown, 4);
    QVERIFY(f.Timer->Paused());
    QVERIFY(f.Power->isEnabled());
    QVERIFY(!f.Fahrstroman1->isChecked());
    QCOMPARE(f.Track[0]->Laps(), 2);
    QCOMPARE(f.Track[0]->TicksLap(), 1000); // 5000 frozen - 4000
    QVERIFY(f.Live.LapLog.last().startsWith(QStringLiteral("Track 1 [D1          ]:    2.Lap")));
    QCOMPARE(f.Platz->topLevelItemCount(), 1);

    // The pause settles at 1; a pass then is ignored.
    for (int i = 0; i < 4; ++i)
        f.Timer1Timer();
    QCOMPARE(f.Run->PauseCountdown, 1);
    f.Link->DispatchStatus(0xFE, m_clock.now());
    QCOMPARE(f.Track[0]->Laps(), 2);
    // While paused, F4 switches track power by hand.
    QTest::keyClick(&f, Qt::Key_F4);
    QVERIFY(f.Link->PowerOn() && f.Fahrstroman1->isChecked() && f.Power->isChecked());
    QTest::keyClick(&f, Qt::Key_F4);
    QVERIFY(!f.Link->PowerOn() && !f.Fahrstroman1->isChecked());

    // P again: the clock goes on from where it stopped, power on, and the
    // next lap is untimed.
    QTest::keyClick(&f, Qt::Key_P);
    QCOMPARE(f.Run->PauseCountdown, 0);
    QVERIFY(f.Info->text().isEmpty());
    QVERIFY(!f.Power->isEnabled());
    QVERIFY(f.Fahrstroman1->isChecked());
    m_clock.advanceMs(2000);
    QCOMPARE(f.Timer->GetTicks(), 7000);
    QTest::keyClick(&f, Qt::Key_F4); // not while racing
    QVERIFY(f.Link->PowerOn());
    f.Track[0]->AddLap(f.Timer->GetTicks());
    QCOMPARE(f.Track[0]->Laps(), 3);
    QCOMPARE(f.Track[0]->TicksLap(), 1000);
    QCOMPARE(f.Track[0]->TicksBest(), 1000);
    QVERIFY(!f.Track[0]->Resumed);
    QVERIFY(f.Track[1]->Resumed);

    // The line falls silent: the race pauses itself as by P.
    TickDriver driver2(f, m_clock, 3);
    emit f.Link->AutoPause();
    QTRY_COMPARE(f.Run->PauseCountdown, 4);
    QCOMPARE(driver2.ticks, 3);
    QVERIFY(f.Timer->Paused());
}

void tst_TForm1::escapeAndThePrompt() {
    TForm1& f = *makeForm();
    f.show();
    f.SetMenusEnabled(false);
    f.Run->TrainingActive = true;
    f.RaceTime->Start();
    f.Run->RaceRunning = true;

    // ESC, then P (ignored while asking) and a second prompt (default at
    // once), then N: the race goes on.
    QString asked;
    bool second = false;
    int pauseAfterP = -1;
    QTimer::singleShot(0, [&] {
        asked = f.Info->text();
        second = f.Run->AskInline(QStringLiteral("Noch eine?"), true);
        QTest::keyClick(&f, Qt::Key_P);
        pauseAfterP = f.Run->PauseCountdown;
        QTest::keyClick(&f, Qt::Key_N);
    });
    QTest::keyClick(&f, Qt::Key_Escape);
    QCOMPARE(asked, QStringLiteral("Wirklich abbrechen? (J/N)"));
    QVERIFY(second);
    QCOMPARE(pauseAfterP, 0);
    QVERIFY(f.Timer->Running());
    QVERIFY(f.Info->text().isEmpty());
    QVERIFY(!f.Run->AbortRequested && !f.Run->CancelRequested && !f.Run->PromptActive);
    QVERIFY(!f.Race1->menuAction()->isEnabled());

    // ESC while paused: nothing at all.
    f.Run->PauseCountdown = 2;
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(f.Info->text().isEmpty() && !f.Run->PromptActive);
    f.Run->PauseCountdown = 0;

    // ESC, then Y: the clock stops and the window is idle again.
    QTimer::singleShot(0, [&] { QTest::keyClick(&f, Qt::Key_Y); });
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.Timer->Running());
    QVERIFY(f.Run->AbortRequested && f.Run->CancelRequested);
    QVERIFY(f.Race1->menuAction()->isEnabled() && f.Hilfe1->menuAction()->isEnabled());
    QCOMPARE(f.RaceInfo->text(), QStringLiteral("Leerlauf"));
    QCOMPARE(f.HilfePanel->text(), TRunSequence::SelectModeText());

    // Between two training runs ESC asks too; J cancels the training.
    f.Run->CancelRequested = false;
    QTimer::singleShot(0, [&] { QTest::keyClick(&f, Qt::Key_J); });
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(f.Run->CancelRequested);

    // A prompt ended from outside keeps its default and clears the line.
    QTimer::singleShot(0, [&] { f.Run->CancelInline(); });
    QVERIFY(f.Run->AskInline(QStringLiteral("Weiter?"), true));
    QVERIFY(f.Info->text().isEmpty());
}

void tst_TForm1::standingsMarkersAndLapLog() {
    TForm1& f = *makeForm();
    f.show();
    const QStringList names{"AAA", "BBB", "CCC"};
    for (int i = 0; i < 3; ++i) {
        f.Track[size_t(i)]->SetAktiv(true);
        f.Track[size_t(i)]->SetDriverName(names[i]);
        f.Track[size_t(i)]->Reset(1, true);
    }
    f.Live.ClearMarkers();
    m_played.clear();

    // The first lap of a heat on lane 3: logged, listed, both markers there,
    // the change of leader announced.
    f.Track[2]->AddLap(100);
    f.Track[2]->AddLap(5000);
    f.Run->ProcessNewLaps();
    QCOMPARE(f.Live.LapLog,
             QStringList{"Track 3 [CCC         ]:    1.Lap   5.000 sec =   7.20 km/h"});
    QCOMPARE(f.Platz->topLevelItemCount(), 1);
    QCOMPARE(rowTexts(f.Platz->topLevelItem(0)), (QStringList{"1", "CCC", "1", "00:00:05.000"}));
    const int offset = f.TrackPanel[0]->width() / 2 - 16;
    QVERIFY(f.ViewFirst->isVisible() && f.ViewBest->isVisible());
    QCOMPARE(f.ViewFirst->x(), f.TrackPanel[2]->x() + offset);
    QCOMPARE(f.ViewBest->x(), f.TrackPanel[2]->x() + offset);
    QVERIFY(f.ViewFirst->geometry().bottom() < f.TrackPanel[2]->y());
    QVERIFY(f.ViewBest->y() > f.TrackPanel[2]->geometry().bottom());
    QCOMPARE(m_played, QStringList{"Blip.wav"});
    QVERIFY(!f.Track[2]->NewLap && !f.Run->StandingsDirty);

    // Lane 1 overtakes with two laps; lane 3 drops a lap behind.
    f.Track[0]->AddLap(100);
    f.Track[0]->AddLap(3000);
    f.Track[0]->AddLap(5500);
    f.Run->ProcessNewLaps();
    QCOMPARE(rowTexts(f.Platz->topLevelItem(0)), (QStringList{"1", "AAA", "2", "00:00:05.500"}));
    QCOMPARE(rowTexts(f.Platz->topLevelItem(1)), (QStringList{"2", "CCC", "1", "-1 Laps"}));
    QCOMPARE(f.ViewFirst->x(), f.TrackPanel[0]->x() + offset);
    QCOMPARE(f.ViewBest->x(), f.TrackPanel[0]->x() + offset); // 2500 beats 5000
    QCOMPARE(m_played.size(), 2);

    // In training the leader marker stays hidden and silent.
    f.Run->ResetRaceDisplay(true);
    QCOMPARE(f.Platz->topLevelItemCount(), 0);
    QVERIFY(!f.ViewFirst->isVisible() && !f.ViewBest->isVisible());
    f.Live.ClearMarkers();
    f.Run->TrainingActive = true;
    m_played.clear();
    f.Track[1]->AddLap(100);
    f.Track[1]->AddLap(7000); // the reset brought back the minimum lap time of 6 s
    f.Run->ProcessNewLaps();
    QVERIFY(!f.ViewFirst->isVisible());
    QVERIFY(f.ViewBest->isVisible());
    QCOMPARE(f.ViewBest->x(), f.TrackPanel[1]->x() + offset);
    QVERIFY(m_played.isEmpty());

    // Result rows take the lanes' names with zero laps.
    f.Run->InitHeatResult();
    QCOMPARE(f.Live.HeatResult[1].ShortName, QStringLiteral("BBB"));
    QVERIFY(f.Live.HeatResult[1].Active);
    QVERIFY(!f.Live.HeatResult[4].Active);
}

void tst_TForm1::statusBarClock() {
    TForm1& f = *makeForm();
    f.show();
    QDateTime now(QDate(2024, 5, 17), QTime(13, 59, 59));
    f.Now = [&] { return now; };
    f.Timer1Timer();
    QCOMPARE(f.StatusPanel[1]->text(), QStringLiteral("13:59 h"));
    QCOMPARE(f.StatusPanel[0]->text(),
             QLocale::system().toString(QDate(2024, 5, 17), QLocale::ShortFormat));
    now = now.addSecs(1);
    f.Timer1Timer();
    QCOMPARE(f.StatusPanel[1]->text(), QStringLiteral("14:00 h"));
}

void tst_TForm1::languageSwitchAtRunTime() {
    TForm1& f = *makeForm();
    f.show();
    QCOMPARE(f.Race1->title(), QStringLiteral("Rennen"));
    // Qt's own texts speak German too.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));

    f.Track[0]->SetDriverName(QStringLiteral("ANN"));
    // No port: the link was never checked, and the panel says so in words.
    const QString linkState = f.InterfaceInfo->text();
    QCOMPARE(linkState, QStringLiteral("Interface ?"));
    f.English1->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(f.Settings.Language, 2);
    // Names and the link state are not texts of the language.
    QCOMPARE(f.Track[0]->DriverName(), QStringLiteral("ANN"));
    QCOMPARE(f.InterfaceInfo->text(), linkState);
    QCOMPARE(f.Race1->title(), QStringLiteral("Race"));
    QCOMPARE(f.Beenden1->text(), QStringLiteral("Exit"));
    QCOMPARE(f.RaceInfo->text(), QStringLiteral("Idle"));
    QCOMPARE(f.Track[1]->TrackName(), QStringLiteral("Track 2"));
    QCOMPARE(f.PlatzCol->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Driver"));
    QCOMPARE(f.StatusPanel[3]->text(), QStringLiteral("No active race selected"));
    QCOMPARE(f.HilfePanel->text(), QStringLiteral("Please select race mode in menu 'Races'..."));
    QVERIFY(f.English1->isChecked() && !f.Deutsch1->isChecked());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    f.Deutsch1->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(f.Settings.Language, 1);
    QVERIFY(f.Deutsch1->isChecked() && !f.English1->isChecked());
    QCOMPARE(f.Race1->title(), QStringLiteral("Rennen"));
    QCOMPARE(f.Track[1]->TrackName(), QStringLiteral("Bahn 2"));
}

void tst_TForm1::helpOpensTheManual() {
    TForm1& f = *makeForm();
    f.show();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    f.VelmoranHilfe1->trigger();
    f.SetActiveLanguage(2);
    f.VelmoranHilfe1->trigger();
    f.SetActiveLanguage(1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const QString dir = QDir(m_dir->path()).canonicalPath();
    QCOMPARE(catcher.urls.size(), 2);
    QCOMPARE(catcher.urls[0].toString(), "file://" + dir + "/Manual/de/index.html");
    QCOMPARE(catcher.urls[1].toString(), "file://" + dir + "/Manual/en/index.html");
}

void tst_TForm1::installedCopyKeepsAssetsAndDataApart() {
    // An installed copy: main() has made the user's data folder the current
    // directory (here m_dir); the sounds and the manual lie under the prefix.
    QTemporaryDir prefix;
    QVERIFY(QDir().mkpath(prefix.filePath("bin")));
    const QString assets = prefix.filePath("share/kartello");
    WindowTestKit::PrepareWorkDir(assets, {"INTRO.WAV", "Goodbye.wav"}, 0, false);
    QVERIFY(QDir().mkpath(assets + "/Manual/de"));
    TSettings settings;
    settings.Preset(-1);
    settings.Language = 1;
    settings.SoundActive = true;
    QVERIFY(settings.Save(TSettings::FilePath(m_dir->path())));
    DataLocation::Facts facts;
    facts.executableDir = facts.installedBinDir = prefix.filePath("bin");
    facts.installedAssetDir = assets;
    facts.workingDir = prefix.path(); // started from anywhere
    facts.userDataDir = m_dir->path();
    DataLocation::SetCurrent(DataLocation::Choose(facts));
    auto listing = [&] {
        QStringList files;
        QDirIterator it(prefix.path(), QDir::AllEntries | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    };
    const QStringList prefixBefore = listing();

    m_form =
        std::make_unique<TForm1>(nullptr, std::make_unique<WindowTestKit::SoundRecorder>(m_played));
    TForm1& f = *m_form;
    f.MediaPlayer1->SetWaiter([this](int ms) { m_waits << ms; });
    f.show();
    QCOMPARE(m_played, QStringList{"INTRO.WAV"});
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    f.VelmoranHilfe1->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(catcher.urls[0].toLocalFile(), assets + "/Manual/de/index.html");

    // The info box names the data folder, and shows the version of the title.
    QVERIFY(f.InfoDlg->DataFolder->text().endsWith(QDir::toNativeSeparators(m_dir->path())));
    QVERIFY(f.InfoDlg->Label2->text().startsWith("Version "));
    QCOMPARE(f.windowTitle(), "Kartello " + f.InfoDlg->Label2->text().mid(8));

    QVERIFY(QFile::remove(TSettings::FilePath(m_dir->path())));
    f.close();
    QVERIFY(QFile::exists(TSettings::FilePath(m_dir->path())));
    QVERIFY(QFile::exists(m_dir->filePath("Data/Kartello.db")));
    QCOMPARE(listing(), prefixBefore);
}

void tst_TForm1::interfaceDialogFromTheMenu() {
#ifndef KARTELLO_WITH_BOXSIM
    QSKIP("needs the box emulator");
#else
    // No port at start; then a box is plugged in and chosen in the dialog.
    TForm1& f = *makeForm();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.Settings.ComPort, -1);
    BoxSimulator box;
    QVERIFY(box.Start({}));
    qputenv("KARTELLO_COM2", box.DevicePath().toLocal8Bit());
    // The check waits for the box's bytes, not for the clock.
    f.Link->SetWaitHandler([&](int32_t ms) {
        const uint32_t enough = ms >= 1000 ? 700 : 1;
        QVERIFY(QTest::qWaitFor([&] { return f.Link->ByteCount >= enough; }, 10000));
        m_clock.advanceMs(ms);
    });
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = f.DlgInterface->isVisible();
        QVERIFY(f.DlgInterface->P[1]->isEnabled());
        QVERIFY(!f.DlgInterface->P[0]->isEnabled());
        QCOMPARE(f.DlgInterface->PortDevice[1]->text(), box.DevicePath());
        QTest::mouseClick(f.DlgInterface->P[1], Qt::LeftButton);
        QTest::mouseClick(f.DlgInterface->OKBtn, Qt::LeftButton);
    });
    f.InterfaceCfg->trigger();
    QVERIFY(shown);
    QVERIFY(!f.Link->InterfaceTestOpen);
    QCOMPARE(f.Settings.ComPort, 1);
    // Closing re-checked the link on the chosen port.
    QVERIFY(f.Interface->GetActive());
    QCOMPARE(f.Interface->DeviceName(), box.DevicePath());
    QCOMPARE(f.InterfaceInfo->text(), QStringLiteral("Interface OK"));
    f.Link->DeactivateInterface();
    qputenv("KARTELLO_COM2", "/nonexistent/kartello-tty");
#endif
}

void tst_TForm1::ordinaryUserStartsWithoutAlarm() {
#ifndef Q_OS_LINUX
    QSKIP("nice values and RLIMIT_NICE are Linux's");
#else
    // Started as an ordinary user, who may not raise the priority to nice
    // -10: the window thread goes as far as RLIMIT_NICE allows, without a word.
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_NICE, &limit), 0);
    const int floor = limit.rlim_cur == RLIM_INFINITY ? -20 : 20 - int(limit.rlim_cur);
    setpriority(PRIO_PROCESS, 0, 0); // this thread, as a fresh start has it (root may)
    int before = 0, after = 0;
    {
        ScopedCapabilityDrop ordinaryUser({CAP_SYS_NICE});
        before = getpriority(PRIO_PROCESS, 0);
        makeForm();
        after = getpriority(PRIO_PROCESS, 0);
    }
    setpriority(PRIO_PROCESS, 0, 0);
    // (No free port is the one thing this start has to say.)
    QCOMPARE(notices, QStringList{QStringLiteral("Es steht kein freier COM-Port zur Verfügung!")});
    QCOMPARE(after, std::min(before, std::max(-10, floor)));
#endif
}

void tst_TForm1::endSavesOnce_data() {
    QTest::addColumn<bool>("viaMenu");
    QTest::newRow("Beenden") << true;
    QTest::newRow("close box") << false;
}

void tst_TForm1::endSavesOnce() {
    QFETCH(bool, viaMenu);
    TForm1& f = *makeForm(1, true);
    f.show();
    const QString cfg = TSettings::FilePath(m_dir->path());
    QFile::remove(cfg);
    auto end = [&] {
        if (viaMenu)
            f.Beenden1->trigger();
        else
            f.close();
    };

    f.Bahnwechseldeaktiviert1->trigger();
    QVERIFY(f.Settings.LaneChangeOff);

    // Not while a training run or heat is timed.
    f.RaceTime->Start();
    end();
    QVERIFY(f.isVisible());
    QVERIFY(!QFile::exists(cfg));

    f.RaceTime->Stop();
    m_played.clear();
    end();
    QVERIFY(!f.isVisible());
    QVERIFY(QFile::exists(cfg));
    QCOMPARE(m_played, QStringList{"Goodbye.wav"});
    QCOMPARE(m_waits, QList<int>{2000});
    TSettings saved;
    QVERIFY(saved.Load(cfg, {}, -1));
    QCOMPARE(saved.WindowWidth, f.frameGeometry().width());
    QVERIFY(saved.LaneChangeOff);

    QCOMPARE(notices, QStringList{QStringLiteral("Es steht kein freier COM-Port zur Verfügung!")});

    // The window going away afterwards saves and plays nothing more.
    QFile::remove(cfg);
    f.close();
    m_form.reset();
    QVERIFY(!QFile::exists(cfg));
    QCOMPARE(m_played.size(), 1);
    QCOMPARE(m_waits.size(), 1);
}

void tst_TForm1::unsavedSettingsAreReported() {
    // Neither beside nor in place: a folder stands where the file belongs.
    TForm1& f = *makeForm();
    f.show();
    const QString cfg = TSettings::FilePath(m_dir->path());
    QVERIFY(QFile::remove(cfg));
    QVERIFY(QDir(m_dir->path()).mkdir(QFileInfo(cfg).fileName()));
    notices.clear();
    f.close();
    QCOMPARE(notices, QStringList{"Die Einstellungen konnten nicht gespeichert werden:\n" +
                                  QDir::toNativeSeparators(cfg)});
    m_form.reset();
    QCOMPARE(notices.size(), 1); // once
}

void tst_TForm1::databaseNoticesInTheWindowsLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("readOnlyFile"); // else a file stands where the data folder belongs
    QTest::addColumn<QString>("expected");  // %1 the data folder, %2 the database file
    QTest::newRow("German, no folder")
        << 1 << false
        << "Die Datenbank kann nicht geöffnet werden:\nDer Ordner %1 kann nicht angelegt werden.";
    QTest::newRow("English, no folder")
        << 2 << false << "The database cannot be opened:\nCannot create the folder %1.";
    QTest::newRow("English, write-protected file")
        << 2 << true
        << "Nothing can be written to the database %2: results cannot be stored.\n"
           "The file %2 is write-protected.\n";
}

void tst_TForm1::databaseNoticesInTheWindowsLanguage() {
#ifndef Q_OS_LINUX
    QSKIP("file permissions are checked on Linux");
#else
    QFETCH(int, language);
    QFETCH(bool, readOnlyFile);
    QFETCH(QString, expected);
    const QString file = TDatabase::DefaultFilePath(m_dir->path());
    const QString folder = QFileInfo(file).absolutePath();
    if (readOnlyFile) {
        {
            TDatabase earlier;
            earlier.open(m_dir->path());
        }
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
    } else {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    {
        // As an ordinary user meets it, also where the tests run as root.
        ScopedCapabilityDrop ordinaryUser({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER});
        makeForm(language);
    }
    // One notice of the database (the port's own notice comes before it);
    // the engine's words (Qt's and SQLite's) follow the program's sentences.
    QCOMPARE(notices.filter(QDir::toNativeSeparators(folder)).size(), 1);
    const QString text = expected.replace("%1", QDir::toNativeSeparators(folder))
                             .replace("%2", QDir::toNativeSeparators(file));
    QVERIFY2(notices.last().startsWith(text), qPrintable(notices.last()));
    if (readOnlyFile)
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
#endif
}

QTEST_MAIN(tst_TForm1)
#include "tst_TForm1.moc"
