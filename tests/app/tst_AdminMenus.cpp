/*
 * Drives the main window TForm1 through its menu actions the way an operator would. Each test gets
 * a fresh window in a temporary working directory, with sounds recorded instead of played, ports
 * pointed at nothing and a manual clock. Modal dialogs are worked from inside their own event loop
 * by duringModal, which queues a zero-delay timer before triggering the action. A dialog opened by
 * a button inside another is handled the same way, with one more queued timer set just before the
 * click. Results are read from the window's fields and status panels, the reports its previews
 * show, and the rows in its database connection.
 */
#include "HresCounter.h"
#include "MessageBoxes.h"
#include "TDBNavigator.h"
#include "TDatabase.h"
#include "TFahrerDlg.h"
#include "TForm1.h"
#include "TInfoDlg.h"
#include "MainRunHost.h"
#include "SqlInsert.h"
#include "TDatabase.h"
#include "TInterfaceLink.h"
#include "TGroupsDlg.h"
#include "TSelTableDlg.h"
#include "TSelTurnierDlg.h"
#include "TTableNameDlg.h"
#include "TTurnierNameDlg.h"
#include "TQRStandard.h"
#include "TReportPreview.h"
#include "TRunSequence.h"
#include "TTabellenAdm.h"
#include "TZeitenDlg.h"
#include "WindowTestKit.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// Triggers the menu item `action` and, once its modal window is up, runs
// `inside` with it; returns the window that came up (null when none did).
// A window still open after `inside` is closed, so a failed step cannot hang.
QDialog* duringModal(QAction* action, const std::function<void(QDialog&)>& inside) {
    // The queued callback writes this while the dialog's event loop runs. It is read after trigger
    // returns, by which time a modal dialog has closed again.
    QDialog* seen = nullptr;
    // Queued before trigger, so it fires from inside the modal dialog's own event loop, while that
    // dialog is the active modal widget.
    QTimer::singleShot(0, [&seen, &inside] {
        seen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // If no modal window came up, the callback does nothing and null is returned.
        if (!seen)
            return;
        inside(*seen);
        // Rejecting a dialog that the steps left open ends its event loop, so trigger can return.
        if (seen->isVisible())
            seen->reject();
    });
    // For an action that opens a modal dialog, this blocks until the dialog has closed.
    action->trigger();
    return seen;
}
} // namespace

// The lap-time window and the info box as the operator reaches them: through
// the main window's menu, shown modally.
class tst_AdminMenus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lapTimesShowTheLogOfThatMoment();
    void infoBoxFromTheHelpMenu();
    void importedDriversMakeTheActiveTournament();
    void raceTableIsCreatedGroupedAndMadeActive();
    void newWindowsFollowTheLanguage();
    void runResultBeforeAnyRunHasNoRows();
    void runResultAfterARunAndAgainFromTheMenu();
    void tableAdministrationBesideTheMainWindow();
    void editedActiveTableIsWhatTheWindowUses();
    void anotherTournamentShowsNoRaceTable();
    void deletedActiveTournamentIsActiveNoMore();

private:
    // Through the tournament dialog: "Neu" with the title, then OK on the
    // new tournament. Returns the dialog that came up.
    QDialog* newActiveTournament(const QString& title);
    // Tournament 1 "Winterpokal" with race table 1 "Vorlauf" of 00:03:00,
    // both active as their dialogs leave them.
    void activeEvening();
    // Created fresh for each test in init, and removed in cleanup only after the window is gone.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldDir;
    std::unique_ptr<TForm1> m_form;
    // File names of the sounds the recorder was asked to play.
    QStringList m_played;
    // The window's time source, advanced only when the link's wait handler asks for milliseconds.
    ManualCounter m_clock;
};

void tst_AdminMenus::initTestCase() {
    // Notices are swallowed and every question is answered no, so no message box blocks a test. A
    // test that needs a yes swaps the hook in and sets it back afterwards.
    MessageBoxHooks::setNoticeHook([](const QString&, const QString&) {});
    MessageBoxHooks::setQuestionHook([](const QString&, const QString&) { return false; });
    // Kept so that cleanup can leave each test's temporary directory before the directory is
    // removed.
    m_oldDir = QDir::currentPath();
    WindowTestKit::PointPortsAtNothing();
}

void tst_AdminMenus::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Made current because the settings and sound files are prepared in this directory.
    QDir::setCurrent(m_dir->path());
    // Language 1 with sound off is written before the window is built, so the window starts with
    // these settings.
    WindowTestKit::PrepareWorkDir(m_dir->path(), {}, 1, false);
    m_form =
        std::make_unique<TForm1>(nullptr, std::make_unique<WindowTestKit::SoundRecorder>(m_played));
    m_form->MediaPlayer1->SetWaiter([](int) {});
    // The one-second timer is stopped, and the race clock reads m_clock from here on.
    WindowTestKit::UseManualClock(*m_form, m_clock);
    m_form->show();
    // Waits until the window is on screen, so keyboard and mouse events reach it.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void tst_AdminMenus::cleanup() {
    // The window is destroyed first, while its working directory still exists and is still
    // current.
    m_form.reset();
    QDir::setCurrent(m_oldDir);
    m_dir.reset();
}

void tst_AdminMenus::lapTimesShowTheLogOfThatMoment() {
    TForm1& f = *m_form;
    // Three lanes are in use, so lane 4's button must be disabled.
    f.Settings.ActiveTracks = 3;
    f.Live.LapLog = QStringList{"Track 1 [AAA         ]:    1.Lap   5.000 sec =   7.20 km/h",
                                "Track 3 [CCC         ]:    1.Lap   5.210 sec =   6.91 km/h"};
    const QStringList first = f.Live.LapLog;
    const QString later = "Track 3 [CCC         ]:    2.Lap   4.980 sec =   7.23 km/h";

    QStringList shown, shownAfterLap, laneThree;
    bool lane4Enabled = true;
    // The power state before the dialog, to check that F4 inside the lap-time window toggles the
    // main window's track power.
    const bool powerBefore = f.Link->PowerOn();
    bool powerInside = powerBefore;
    bool active = false;
    QDialog* dlg = duringModal(f.LetzteZeiten, [&](QDialog& d) {
        auto& z = static_cast<TZeitenDlg&>(d);
        // What the window shows on opening: the log as it was at that moment.
        shown = z.ViewerLines();
        lane4Enabled = z.T[4]->isEnabled();
        f.Live.LapLog << later; // a lap counted while the window is open
        // Shortcuts reach the window once it is the active one; the offscreen
        // platform does not activate a modal child window by itself.
        QApplication::setActiveWindow(&z);
        active = QTest::qWaitForWindowActive(&z);
        QTest::keyClick(&z, Qt::Key_F4); // the main window's track power
        powerInside = f.Link->PowerOn();
        // Lane 3's button narrows the view to lane 3's lines, which is first[1].
        QTest::mouseClick(z.T[3], Qt::LeftButton);
        laneThree = z.ViewerLines();
        // T[0] shows all lanes again, still without the lap added while the window was open.
        QTest::mouseClick(z.T[0], Qt::LeftButton);
        shownAfterLap = z.ViewerLines();
        QTest::mouseClick(z.OkBtn, Qt::LeftButton);
    });
    // The menu item must bring up the window's own ZeitenDlg.
    QCOMPARE(dlg, static_cast<QDialog*>(f.ZeitenDlg));
    QCOMPARE(shown, first);
    QVERIFY(!lane4Enabled);
    QCOMPARE(laneThree, QStringList{first[1]});
    QCOMPARE(shownAfterLap, first);
    QVERIFY(active);
    QCOMPARE(powerInside, !powerBefore);

    // The next showing starts from the log as it is then.
    bool alleDown = false;
    // Opening the window again picks up the lap added during the first showing, and the all-lanes
    // button starts out pressed.
    duringModal(f.LetzteZeiten, [&](QDialog& d) {
        auto& z = static_cast<TZeitenDlg&>(d);
        shown = z.ViewerLines();
        alleDown = z.T[0]->isChecked();
        // Return closes the window, so the callback leaves nothing open.
        QTest::keyClick(&z, Qt::Key_Return);
    });
    QCOMPARE(shown, first + QStringList{later});
    QVERIFY(alleDown);
}

void tst_AdminMenus::infoBoxFromTheHelpMenu() {
    TForm1& f = *m_form;
    const QStringList log{"Track 1 [AAA         ]:    1.Lap   5.000 sec =   7.20 km/h"};
    f.Live.LapLog = log;
    bool closedByEnter = false;
    QDialog* dlg = duringModal(f.Info1, [&](QDialog& d) {
        // Return must accept the info box and close it. Afterwards the lap log and the main
        // window's enabled state are checked for being unchanged.
        QTest::keyClick(&d, Qt::Key_Return);
        closedByEnter = !d.isVisible() && d.result() == QDialog::Accepted;
    });
    QCOMPARE(dlg, static_cast<QDialog*>(f.InfoDlg));
    QVERIFY(closedByEnter);
    QCOMPARE(f.Live.LapLog, log);
    QVERIFY(f.isEnabled());
}

// The operator's way to a first tournament: import the club's drivers into
// the global list, create a tournament with them, make it active.
void tst_AdminMenus::importedDriversMakeTheActiveTournament() {
    TForm1& f = *m_form;
    const QString csv = QDir(m_dir->path()).filePath("club.csv");
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A header line plus two drivers, one with an apostrophe and one with non-ASCII letters.
    file.write("Fahrer,Name,Fahrzeug,Handicap\nO'Neill,Seán O'Neill,Ford,2\nZoë,Zoë Kraus,BMW,0\n");
    file.close();
    QDialog* list = duringModal(f.Fahrerliste1, [&](QDialog& d) {
        auto& fd = static_cast<TFahrerDlg&>(d);
        // The file chooser is replaced by a function that returns the written file, so no file
        // dialog opens.
        fd.ImportFileChooser = [&] { return csv; };
        QTest::mouseClick(fd.Import, Qt::LeftButton);
        QTest::mouseClick(fd.OKBtn, Qt::LeftButton);
    });
    QCOMPARE(list, static_cast<QDialog*>(f.FahrerDlg));
    // Only the global list exists and no tournament is active, so the race-table menu item stays
    // disabled.
    QVERIFY(!f.AktivesRennen->isEnabled());

    // The new tournament is created from the imported list and becomes active as number 1.
    QDialog* tournaments = newActiveTournament("Clubmeisterschaft");
    QCOMPARE(tournaments, static_cast<QDialog*>(f.SelTurnierDlg));
    QCOMPARE(f.ActiveTourID, 1);
    QCOMPARE(f.StatusPanel[2]->text(), QString("Clubmeisterschaft"));
    QVERIFY(f.AktivesRennen->isEnabled());
    QVERIFY(f.TabRennen->isEnabled());
    QSqlQuery q = f.Connection1->exec("select shortname from tdrivers where tourid=1 "
                                      "order by shortname");
    QStringList drivers;
    while (q.next())
        drivers << q.value(0).toString();
    // Both imported drivers were copied into the tournament; the query returns them in shortname
    // order.
    QCOMPARE(drivers, (QStringList{"O'Neill", "Zoë"}));

    // Escape leaves the active tournament as it was.
    duringModal(f.AktivesTurnier, [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    QCOMPARE(f.ActiveTourID, 1);
    QCOMPARE(f.StatusPanel[2]->text(), QString("Clubmeisterschaft"));
}

// The operator's way from the active tournament to the first run: a race
// table for it, its drivers grouped, the table made active.
void tst_AdminMenus::raceTableIsCreatedGroupedAndMadeActive() {
    TForm1& f = *m_form;
    // Five drivers go into the global list first, so the new tournament's list gets all of them.
    for (const char* name : {"Ann", "Bob", "Cleo", "Dora", "Emil"})
        SqlInsert(*f.Connection1, "NameList").set("ShortName", name).set("Handicap", 0).exec();
    newActiveTournament("Winterpokal");
    QCOMPARE(f.ActiveTourID, 1);
    QVERIFY(f.AktivesRennen->isEnabled());
    // There is a tournament but no race table yet, so there is no new start and panel 3 says no
    // race is active.
    QVERIFY(!f.NeuerStart1->isEnabled());
    QCOMPARE(f.StatusPanel[3]->text(), QString("Kein aktives Rennen ausgewählt"));

    // Both the grouping and the race info depend on the lane count from the settings, read once
    // here.
    const int lanes = f.Settings.ActiveTracks;
    QString tournamentShown, slider;
    int shownDrivers = -1;
    QDialog* dlg = duringModal(f.AktivesRennen, [&](QDialog& d) {
        auto& sel = static_cast<TSelTableDlg&>(d);
        tournamentShown = sel.Turnier->text();
        // New: today's date as offered, a title and three minutes a heat.
        QTimer::singleShot(0, [&sel] {
            // Runs inside TableNameDlg, which the NewTable click below opens modally.
            TTableNameDlg& n = *sel.TableNameDlg;
            QTest::keyClicks(n.Name, "Vorlauf");
            n.Time->setFocus();
            // The time field is typed from its start, so 000300 ends up as 00:03:00.
            n.Time->setCursorPosition(0);
            QTest::keyClicks(n.Time, "000300");
            QTest::mouseClick(n.OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(sel.NewTable, Qt::LeftButton);
        // Read right after the table exists: all five tournament drivers are in it.
        shownDrivers = sel.DBGridEh1->model()->rowCount();
        // Groups of as many drivers as lanes, in the standard order.
        QTimer::singleShot(0, [&sel, &slider] {
            TGroupsDlg& g = *sel.GroupsDlg;
            // MaxInfo shows the group size offered by default, which is expected to equal the lane
            // count.
            slider = g.MaxInfo->text();
            QTest::mouseClick(g.OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(sel.Gruppieren, Qt::LeftButton);
        // OK makes the new table the active one.
        QTest::mouseClick(sel.OKBtn, Qt::LeftButton);
    });
    QCOMPARE(dlg, static_cast<QDialog*>(f.SelTableDlg));
    QCOMPARE(tournamentShown, QString("Winterpokal"));
    QCOMPARE(shownDrivers, 5);
    QCOMPARE(slider, QString::number(lanes));
    QCOMPARE(f.ActiveTabID, 1);
    QCOMPARE(f.ActiveTabName, QString("Vorlauf"));
    QCOMPARE(f.ActiveRaceTime, QString("00:03:00"));
    // The race info reads as the lane count times the heat duration, for example 4 x 00:03:00.
    QCOMPARE(f.ActiveRaceInfo, QString("%1 x 00:03:00").arg(lanes));
    QVERIFY(f.NeuerStart1->isEnabled());
    QCOMPARE(f.StatusPanel[3]->text(), QString("Vorlauf"));
    QSqlQuery q = f.Connection1->exec("select grp, count(*) from drivers where tourid=1 and "
                                      "tabid=1 group by grp order by grp");
    QStringList sizes;
    while (q.next())
        sizes << q.value(0).toString() + "=" + q.value(1).toString();
    // Group A holds as many drivers as there are lanes, up to all five. With 4 lanes that gives
    // A=4 plus a second group of 1; with 5 or more lanes there is a single group.
    QCOMPARE(sizes.first(), QString("A=%1").arg(std::min(lanes, 5)));
    QCOMPARE(sizes.size(), lanes >= 5 ? 1 : 2);

    // Escape leaves the active race table as it was.
    duringModal(f.AktivesRennen, [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    QCOMPARE(f.ActiveTabID, 1);
    QVERIFY(f.NeuerStart1->isEnabled());
    QCOMPARE(f.StatusPanel[3]->text(), QString("Vorlauf"));
}

void tst_AdminMenus::newWindowsFollowTheLanguage() {
    TForm1& f = *m_form;
    TSelTurnierDlg& sel = *f.SelTurnierDlg;
    // Switching to English must retranslate windows that are already built but hidden.
    f.English1->trigger();
    QCoreApplication::processEvents(); // the language change reaches hidden windows too
    QCOMPARE(sel.windowTitle(), QString("Tournament Administration"));
    QCOMPARE(sel.DBNavigator1->button(TDBNavigator::Refresh)->toolTip(), QString("Refresh"));
    QCOMPARE(sel.DBGridEh2->model()->headerData(1, Qt::Horizontal).toString(), QString("Driver"));
    QCOMPARE(f.FahrerDlg->Sort->itemText(2), QString("Car"));
    TSelTableDlg& tables = *f.SelTableDlg;
    QCOMPARE(tables.windowTitle(), QString("Select active table"));
    QCOMPARE(tables.Sort->itemText(7), QString("Tournament Place"));
    QCOMPARE(tables.Gruppieren->text(), QString("Build Groups"));
    QCOMPARE(tables.GroupsDlg->G2->text(), QString("Handicap descent only"));
    // Visual column 7 is mapped to its logical index, since the header may show the model's
    // columns in a different order.
    QCOMPARE(tables.DBGridEh1->model()->headerData(
                 tables.DBGridEh1->horizontalHeader()->logicalIndex(7), Qt::Horizontal),
             QVariant("Inactive"));
    // Back to German, checked on the same hidden windows.
    f.Deutsch1->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(sel.DBNavigator1->button(TDBNavigator::Refresh)->toolTip(),
             QString("Daten aktualisieren"));
    QCOMPARE(f.FahrerDlg->windowTitle(), QString("Globale Fahrerliste"));
}

void tst_AdminMenus::runResultBeforeAnyRunHasNoRows() {
    TForm1& f = *m_form;
    Report shown;
    // With no run recorded, the menu still opens the run-result preview: no rows, but its eight
    // columns.
    QDialog* dlg = duringModal(f.Rennergebnisladen1, [&](QDialog& d) {
        shown = static_cast<TReportPreview&>(d).CurrentReport();
    });
    QCOMPARE(dlg, static_cast<QDialog*>(f.RunResultPreview));
    QCOMPARE(shown.Title, QStringLiteral("Rennergebnis"));
    QCOMPARE(shown.Columns.size(), size_t(8));
    QVERIFY(shown.Rows.empty());
    QVERIFY(f.isEnabled());

    // Title and start-time prefix follow the language; the captions stay German.
    f.SetActiveLanguage(2);
    duringModal(f.Rennergebnisladen1, [&](QDialog& d) {
        shown = static_cast<TReportPreview&>(d).CurrentReport();
    });
    f.SetActiveLanguage(1);
    QCOMPARE(shown.Title, QStringLiteral("Race Result"));
    QCOMPARE(shown.Headers[1].Text, QStringLiteral("Start time: "));
    // The column captions are not translated.
    QCOMPARE(shown.Columns[0].Caption, QStringLiteral("Platz"));
}

void tst_AdminMenus::runResultAfterARunAndAgainFromTheMenu() {
    TForm1& f = *m_form;
    QVERIFY(f.Connection1 && f.Connection1->isOpen());
    // What a finished run leaves in the window and in the database.
    f.ActiveTourID = 2;
    f.ActiveTabID = 5;
    f.Run->CurrentRaceID = 9;
    f.Run->LanesInUse = 2;
    f.Run->HeatStartText = QStringLiteral("14.03.2004   14:05 h");
    f.RaceInfo->setText(QStringLiteral("Rennen 3 Minuten"));
    // Row 0 is Bea from lane 2 with 10 laps, and row 1 is Al from lane 1 with 9 laps.
    for (int i = 0; i < 2; ++i) {
        HeatResultRow& r = f.Live.HeatResult[size_t(i)];
        r.Active = true;
        r.StartLane = 2 - i;
        r.ShortName = i == 0 ? QStringLiteral("Bea") : QStringLiteral("Al");
        r.Laps = 10 - i;
    }
    // Bea's best lap stored for table 5, run 9, which the report must pick up.
    SqlInsert(*f.Connection1, "Tracks")
        .set("TourID", 2)
        .set("TabID", 5)
        .set("RaceID", 9)
        .set("Track", 1)
        .set("ShortName", "Bea")
        .set("BestTime", "00:34.123")
        .set("BestSpeed", 28.3)
        .exec();

    // The run shows its result through the run host ...
    Report shown;
    // Queued before ShowRunResult because its preview is modal. The callback copies the report and
    // accepts the preview, so the call returns.
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<TReportPreview*>(QApplication::activeModalWidget())) {
            shown = d->CurrentReport();
            d->accept();
        }
    });
    // true means the result was stored.
    f.RunHost->ShowRunResult(true);
    // Bea leads with 10 laps; Al, who started on lane 1, comes second.
    QCOMPARE(shown.Rows.size(), size_t(2));
    QCOMPARE(shown.Rows[0].Texts[TQRStandard::Fahrer], QStringLiteral("Bea"));
    QCOMPARE(shown.Rows[0].Texts[TQRStandard::BesteRunde], QStringLiteral("00:34.123"));
    QCOMPARE(shown.Rows[1].Texts[TQRStandard::Startbahn], QStringLiteral("1"));
    QCOMPARE(shown.Headers[0].Text, QStringLiteral("Rennen 3 Minuten"));
    QCOMPARE(shown.Headers[1].Text, QStringLiteral("Startzeit: 14.03.2004   14:05 h"));

    // ... and the menu shows it again, with the best laps of its own table
    // after another table with a run of the same number was made active.
    SqlInsert(*f.Connection1, "Tracks")
        .set("TourID", 2)
        .set("TabID", 6)
        .set("RaceID", 9)
        .set("Track", 1)
        .set("ShortName", "Bea")
        .set("BestTime", "00:40.000")
        .set("BestSpeed", 20.0)
        .exec();
    // Table 6 is now active, with a slower best lap for Bea under the same run number 9.
    f.ActiveTabID = 6;
    Report again;
    duringModal(f.Rennergebnisladen1, [&](QDialog& d) {
        again = static_cast<TReportPreview&>(d).CurrentReport();
    });
    QCOMPARE(again.Rows.size(), size_t(2));
    QCOMPARE(again.Rows[1].Texts[TQRStandard::Platz], QStringLiteral("2"));
    // Still 00:34.123, table 5's lap, not the 00:40.000 stored for table 6.
    QCOMPARE(again.Rows[0].Texts[TQRStandard::BesteRunde], QStringLiteral("00:34.123"));

    // A result that could not be stored says so above everything else.
    Report unstored;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<TReportPreview*>(QApplication::activeModalWidget())) {
            unstored = d->CurrentReport();
            d->accept();
        }
    });
    // false means the result could not be stored, and the first header line must say so.
    f.RunHost->ShowRunResult(false);
    QVERIFY(unstored.Headers[0].Text.startsWith(QStringLiteral("NICHT GESPEICHERT")));
    QCOMPARE(unstored.Rows.size(), size_t(2));
}

void tst_AdminMenus::tableAdministrationBesideTheMainWindow() {
    TForm1& f = *m_form;
    // Tournament 4 with race table 2 and one run, made active by hand rather than through the
    // dialogs.
    SqlInsert(*f.Connection1, "TabNames").set("TourID", 4).set("TabID", 2).set("Name", "Lauf").exec();
    SqlInsert(*f.Connection1, "Races").set("TourID", 4).set("TabID", 2).set("RaceID", 1).exec();
    f.ActiveTourID = 4;
    f.ActiveTourName = QStringLiteral("Herbstcup");
    f.ActiveTabID = 2;
    // Enabled by hand, since no dialog made a tournament active in this test.
    f.TabRennen->setEnabled(true);

    f.TabRennen->trigger();
    TTabellenAdm& adm = *f.TabellenAdm;
    QVERIFY(adm.isVisible());
    // The table administration opens beside the main window: it is not modal, and the main window
    // stays usable.
    QVERIFY(!adm.isModal() && QApplication::activeModalWidget() == nullptr);
    QVERIFY(f.isEnabled());
    QCOMPARE(adm.Tour->text(), QStringLiteral("Herbstcup"));
    // Table 2 is listed with its number padded to six digits.
    QCOMPARE(adm.Liste->currentText().left(8), QStringLiteral("000002: "));
    QCOMPARE(adm.Pages->currentIndex(), int(TTabellenAdm::StartsPage));

    // Its print buttons open the report in the main window's modal preview.
    Report shown;
    // The print button's preview is modal, so it is read and rejected from a queued callback.
    QTimer::singleShot(0, [&shown] {
        if (auto* d = qobject_cast<TReportPreview*>(QApplication::activeModalWidget())) {
            shown = d->CurrentReport();
            d->reject();
        }
    });
    QTest::mouseClick(adm.PrintButtons[TTabellenAdm::RunsReport], Qt::LeftButton);
    QCOMPARE(shown.Title, QString::fromUtf8("Übersicht Starts"));
    // One row for the single run of table 2.
    QCOMPARE(shown.Rows.size(), size_t(1));
    adm.close();
}

QDialog* tst_AdminMenus::newActiveTournament(const QString& title) {
    return duringModal(m_form->AktivesTurnier, [&](QDialog& d) {
        auto& sel = static_cast<TSelTurnierDlg&>(d);
        // Fills the name dialog that the NewTable click opens modally; OK there creates the
        // tournament.
        QTimer::singleShot(0, [&sel, &title] {
            QTest::keyClicks(sel.NameDlg->Name, title);
            QTest::mouseClick(sel.NameDlg->OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(sel.NewTable, Qt::LeftButton);
        // OK on the selection dialog makes the new tournament active.
        QTest::mouseClick(sel.OKBtn, Qt::LeftButton);
    });
}

void tst_AdminMenus::activeEvening() {
    TForm1& f = *m_form;
    // The rows are written straight into the database, and then each dialog is left with OK so
    // that its current row becomes active.
    SqlInsert(*f.Connection1, "Tournaments").set("TourID", 1).set("Name", "Winterpokal").exec();
    SqlInsert(*f.Connection1, "TabNames")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("Name", "Vorlauf")
        .set("Datum", QDateTime(QDate(2004, 3, 14), QTime(0, 0)))
        .set("RaceTime", "00:03:00")
        .exec();
    duringModal(f.AktivesTurnier, [](QDialog& d) {
        QTest::mouseClick(static_cast<TSelTurnierDlg&>(d).OKBtn, Qt::LeftButton);
    });
    duringModal(f.AktivesRennen, [](QDialog& d) {
        QTest::mouseClick(static_cast<TSelTableDlg&>(d).OKBtn, Qt::LeftButton);
    });
    QCOMPARE(f.ActiveTourID, 1);
    QCOMPARE(f.ActiveTabID, 1);
    QCOMPARE(f.StatusPanel[3]->text(), QString("Vorlauf"));
}

// "Bearbeiten" on the active table, new title and duration, OK, then Esc:
// the window shows and runs with what is stored.
void tst_AdminMenus::editedActiveTableIsWhatTheWindowUses() {
    TForm1& f = *m_form;
    activeEvening();
    duringModal(f.AktivesRennen, [](QDialog& d) {
        auto& sel = static_cast<TSelTableDlg&>(d);
        QTimer::singleShot(0, [&sel] {
            TTableNameDlg& n = *sel.TableNameDlg;
            // Select all first, so the typed title replaces "Vorlauf" instead of being added to
            // it.
            n.Name->selectAll();
            QTest::keyClicks(n.Name, "Finale");
            n.Time->setFocus();
            n.Time->setCursorPosition(0);
            // 000500 ends up as 00:05:00.
            QTest::keyClicks(n.Time, "000500");
            QTest::mouseClick(n.OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(sel.EditTable, Qt::LeftButton);
        // Escape leaves the selection dialog. The edit was already stored by the name dialog's OK,
        // and the main window must take it over.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QCOMPARE(f.ActiveTabID, 1);
    QCOMPARE(f.ActiveTabName, QString("Finale"));
    QCOMPARE(f.ActiveRaceTime, QString("00:05:00"));
    QCOMPARE(f.ActiveRaceInfo, QString("%1 x 00:05:00").arg(f.Settings.ActiveTracks));
    QCOMPARE(f.StatusPanel[3]->text(), QString("Finale"));
}

// Another tournament made active: no race table is, and the status bar says so.
void tst_AdminMenus::anotherTournamentShowsNoRaceTable() {
    TForm1& f = *m_form;
    activeEvening();
    SqlInsert(*f.Connection1, "Tournaments").set("TourID", 2).set("Name", "Sommercup").exec();
    duringModal(f.AktivesTurnier, [](QDialog& d) {
        auto& sel = static_cast<TSelTurnierDlg&>(d);
        sel.DBGridEh1->setCurrentIndex(sel.DBGridEh1->model()->index(0, 1)); // Sommercup
        QTest::mouseClick(sel.OKBtn, Qt::LeftButton);
    });
    QCOMPARE(f.ActiveTourID, 2);
    QCOMPARE(f.StatusPanel[2]->text(), QString("Sommercup"));
    // Changing the tournament drops the active race table: its number becomes 0 and its name and
    // time become empty.
    QCOMPARE(f.ActiveTabID, 0);
    QCOMPARE(f.ActiveTabName, QString());
    QCOMPARE(f.ActiveRaceTime, QString());
    QCOMPARE(f.StatusPanel[3]->text(), QString("Kein aktives Rennen ausgewählt"));
    QVERIFY(!f.NeuerStart1->isEnabled());
}

// The active tournament deleted, the dialog left with Esc: none is active,
// and a new tournament that gets its number again has no race table active.
void tst_AdminMenus::deletedActiveTournamentIsActiveNoMore() {
    TForm1& f = *m_form;
    activeEvening();
    // The deletion asks for confirmation first. Yes is answered only for this dialog, and the hook
    // is set back to no right after.
    MessageBoxHooks::setQuestionHook([](const QString&, const QString&) { return true; });
    duringModal(f.AktivesTurnier, [](QDialog& d) {
        // ClearTable deletes the selected tournament, which is the active one.
        QTest::mouseClick(static_cast<TSelTurnierDlg&>(d).ClearTable, Qt::LeftButton);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    MessageBoxHooks::setQuestionHook([](const QString&, const QString&) { return false; });
    QCOMPARE(f.ActiveTourID, 0);
    QCOMPARE(f.ActiveTabID, 0);
    QCOMPARE(f.StatusPanel[2]->text(), QString("Kein aktives Turnier ausgewählt"));
    QCOMPARE(f.StatusPanel[3]->text(), QString("Kein aktives Rennen ausgewählt"));
    // With no active tournament, the race-table menu item is disabled again.
    QVERIFY(!f.AktivesRennen->isEnabled());
    QVERIFY(!f.NeuerStart1->isEnabled());

    newActiveTournament("Neu");
    QCOMPARE(f.ActiveTourID, 1); // the number given again
    // The reused number 1 must not bring back the deleted tournament's race table as active.
    QCOMPARE(f.ActiveTabID, 0);
    QVERIFY(!f.NeuerStart1->isEnabled());
}

QTEST_MAIN(tst_AdminMenus)
#include "tst_AdminMenus.moc"
