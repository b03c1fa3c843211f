/*
 * Exercises the race table administration window against a database file in a temporary directory,
 * which RaceTableFixture fills before each test. The window gets the current tournament, its name
 * and its table from a callback that reads this object's fields, so a test can change the active
 * competition while the window is open. Printed reports are collected in m_shown instead of being
 * shown, and a test can install its own lap audit callback. Results are checked through the grids'
 * column texts, header labels, visible menu entries, and SQL results joined with '|'.
 */
#include "AdminTestSupport.h"
#include "DialogTestSupport.h"
#include "RaceTableFixture.h"
#include "TDBNavigator.h"
#include "TTabellenAdm.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace DialogTestSupport;
namespace RTF = RaceTableFixture;

// The table administration as the operator uses it: the list of race
// tables, the grids, the context menus, typed points and the page switch,
// checked by what the grids show and the rows left in the database.
class tst_TTabellenAdm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showingOpensTheActiveTableOnItsLastRun();
    void withoutActiveTableOpensOnTheTournamentPage();
    void runsMenuOffersTheDriversOfTheRun_data();
    void runsMenuOffersTheDriversOfTheRun();
    void lapCheckOfTheChosenRun();
    void deletingFromTheMenus_data();
    void deletingFromTheMenus();
    void typedPointsReachTheTournamentPage_data();
    void typedPointsReachTheTournamentPage();
    void tournamentPageRenumbersThePlaces();
    void staysOnItsTournamentWhenAnotherBecomesActive();
    void raceStandingsPlacesReadDownTheGrid();
    void shiftF10OpensTheMenusOfRunsAndPlaces();
    void runsFitTheFirstWindowSize();
    void raceTableWithoutRunsEmptiesPlacesAndLaneResults();
    void printButtonsHandOverTheRowsShown();

private:
    QStringList column(QTableWidget* grid, int c) const;
    static QStringList headers(QTableWidget* grid);
    void openContextMenu(QTableWidget* grid);
    QString stored(const QString& sql);
    void clickTab(int page);

    // Keeps the directory, and with it the database file, alive until cleanup, which resets the
    // window, then the database, then the directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDatabase> m_db;
    std::unique_ptr<TTabellenAdm> m_w;
    // init resets these three defaults, because some tests change them while the window is open.
    int32_t m_activeTour = RTF::Tour;
    QString m_activeTourName = QStringLiteral("Winterpokal");
    int32_t m_activeTab = RTF::Tab;
    // Holds every report the window hands over, in the order of the clicks.
    std::vector<Report> m_shown;
};

void tst_TTabellenAdm::initTestCase() {
    // The expected texts assume German formatting, such as the decimal comma in "14,25" and dates
    // like "14.03.2004".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    hookMessageBoxes();
}

void tst_TTabellenAdm::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<TDatabase>();
    m_db->openFile(m_dir->filePath(QStringLiteral("Kartello.db")));
    m_db->CheckDatabase();
    RTF::fill(*m_db);
    m_activeTour = RTF::Tour;
    m_activeTourName = QStringLiteral("Winterpokal");
    m_activeTab = RTF::Tab;
    m_shown.clear();
    questions().clear();
    answer() = true;
    m_w = std::make_unique<TTabellenAdm>();
    m_w->SetDatabase(m_db.get());
    // The lambda reads the fields on each call rather than copying them, so a later change to
    // m_activeTour and the others is what the window receives the next time it asks.
    m_w->SetCompetitionSource([this] {
        return TTabellenAdm::Competition{m_activeTour, m_activeTourName, m_activeTab};
    });
    m_w->SetReportShower([this](const Report& r) { m_shown.push_back(r); });
}

void tst_TTabellenAdm::cleanup() {
    m_w.reset();
    m_db.reset();
    m_dir.reset();
}

// A missing item gives an empty string, so the list has exactly one entry per row and lines up
// with the row numbers.
QStringList tst_TTabellenAdm::column(QTableWidget* grid, int c) const {
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return texts;
}

// What the header shows: its label, or the number a grid gives a column
// without one.
QStringList tst_TTabellenAdm::headers(QTableWidget* grid) {
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c)
        texts << grid->model()->headerData(c, Qt::Horizontal).toString();
    return texts;
}

void tst_TTabellenAdm::openContextMenu(QTableWidget* grid) {
    // Sends a mouse context menu event to the centre of the current row's first cell on the
    // viewport, as a right click there would, so the menu acts on the row already chosen.
    const QPoint at = grid->visualRect(grid->model()->index(grid->currentRow(), 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
}

// Flattens all rows and columns into one string; for example, two rows of shortname and place give
// "Cy|1|Bea|2", and no rows give an empty string.
QString tst_TTabellenAdm::stored(const QString& sql) {
    QSqlQuery q = m_db->exec(sql);
    QStringList values;
    while (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
    return values.join('|');
}

// Clicks the tab's centre instead of setting the index, so the page change goes through the tab
// bar as a user's click does.
void tst_TTabellenAdm::clickTab(int page) {
    QTabBar* bar = m_w->Pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
}

void tst_TTabellenAdm::showingOpensTheActiveTableOnItsLastRun() {
    // Adds a table 5 with no runs. The list then has two entries, and the window must still open
    // on the active fixture table at index 1 rather than on the new one at index 0.
    SqlInsert(*m_db, "TabNames")
        .set("TourID", RTF::Tour)
        .set("TabID", 5)
        .set("Name", "Finale")
        .exec();
    QVERIFY(showActive(m_w.get()));

    QCOMPARE(m_w->Liste->count(), 2);
    QCOMPARE(m_w->Liste->itemText(1), QStringLiteral("000003: Vorlauf   [14.03.2004]"));
    QCOMPARE(m_w->Liste->currentIndex(), 1);
    QCOMPARE(m_w->Pages->currentIndex(), int(TTabellenAdm::StartsPage));
    QCOMPARE(m_w->PanelTyp->text(), QStringLiteral("00:03:00(hh:mm:ss)"));
    QCOMPARE(m_w->RunsGrid->rowCount(), 2);
    QCOMPARE(m_w->RunsGrid->currentRow(), 1);
    // Run 2: Bea ahead of Al; the lane results follow the first place.
    QCOMPARE(column(m_w->PlacesGrid, 1), (QStringList{"Bea", "Al"}));
    QCOMPARE(column(m_w->PlacesGrid, 3), (QStringList{"14,25", "13,00"}));
    QCOMPARE(m_w->TracksBox->title(), QStringLiteral(" Ergebnisse Bahnen [Bea]"));
    QCOMPARE(column(m_w->TracksGrid, 0), (QStringList{"2", "3"}));
    // Two fixed labels, then one column per lane numbered 1 to 8.
    QCOMPARE(headers(m_w->RunsGrid),
             (QStringList{"Datum/Zeit", "Laufzeit", "1", "2", "3", "4", "5", "6", "7", "8"}));
    QCOMPARE(headers(m_w->PlacesGrid), (QStringList{"", "Fahrer", "Fahrzeug", "Runden"}));
    QCOMPARE(headers(m_w->TracksGrid),
             (QStringList{"Bahn", "Runden", "Beste Runde", "Beste Speed", "Gesamtspeed"}));

    // Choosing run 1 with the mouse: the inactive Dan is not among its places.
    clickCell(m_w->RunsGrid, 0, 2);
    // Run 1 has three places, so the inactive Dan is absent here, though he appears on the
    // tournament page.
    QCOMPARE(column(m_w->PlacesGrid, 1), (QStringList{"Al", "Bea", "Cy"}));
    clickCell(m_w->PlacesGrid, 2, 1);
    QCOMPARE(m_w->TracksBox->title(), QStringLiteral(" Ergebnisse Bahnen [Cy]"));
    // The runs' navigator goes back to the last run, and the places follow.
    QTest::mouseClick(m_w->RunsNavigator->button(TDBNavigator::Last), Qt::LeftButton);
    QCOMPARE(m_w->RunsGrid->currentRow(), 1);
    QCOMPARE(column(m_w->PlacesGrid, 1), (QStringList{"Bea", "Al"}));
}

void tst_TTabellenAdm::withoutActiveTableOpensOnTheTournamentPage() {
    // A table of 0 means none is active: nothing is selected in the list, the tournament page
    // opens, and the runs grid stays empty.
    m_activeTab = 0;
    QVERIFY(showActive(m_w.get()));
    QCOMPARE(m_w->Liste->currentIndex(), -1);
    QCOMPARE(m_w->Pages->currentIndex(), int(TTabellenAdm::TournamentPage));
    QCOMPARE(column(m_w->TurnierGrid, 1), (QStringList{"Bea", "Al", "Dan", "Cy"}));
    QCOMPARE(headers(m_w->TurnierGrid),
             (QStringList{"", "Fahrer", "Name", "Fahrzeug", "Punkte", "Runden", "Starts"}));
    QCOMPARE(m_w->RunsGrid->rowCount(), 0);
}

void tst_TTabellenAdm::runsMenuOffersTheDriversOfTheRun_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("four drivers") << 0
                                  << QStringList{QString::fromUtf8("Lösche Al"),
                                                 QString::fromUtf8("Lösche Bea"),
                                                 QString::fromUtf8("Lösche Dan"),
                                                 QString::fromUtf8("Lösche Cy")};
    QTest::newRow("two drivers") << 1
                                 << QStringList{QString::fromUtf8("Lösche Al"),
                                                QString::fromUtf8("Lösche Bea")};
}

void tst_TTabellenAdm::runsMenuOffersTheDriversOfTheRun() {
    QFETCH(int, row);
    QFETCH(QStringList, entries);
    QVERIFY(showActive(m_w.get()));
    clickCell(m_w->RunsGrid, row, 0);
    openContextMenu(m_w->RunsGrid);
    QTRY_VERIFY(m_w->RunsMenu->isVisible());

    QStringList visible;
    for (QAction* a : m_w->RunsMenu->actions())
        if (a->isVisible() && !a->isSeparator())
            visible << a->text();
    // Only visible, non-separator entries count; the run's drivers come first and the whole-run
    // entry comes last.
    QCOMPARE(visible, entries + QStringList{QString::fromUtf8("Ganzen Lauf löschen")});
    // The popup is hidden here so it does not stay open past the test.
    m_w->RunsMenu->hide();
}

// "Runden prüfen..." opens the check on the run chosen; what it corrected is
// shown at once, on the same run.
void tst_TTabellenAdm::lapCheckOfTheChosenRun() {
    QList<int32_t> opened;
    // Besides recording the three ids, the callback changes Cy's laps in run 1 to 13.5. Cy showing
    // first afterwards proves the window read the run again and stayed on it.
    m_w->SetLapAuditShower([&](int32_t tourID, int32_t tabID, int32_t raceID) {
        opened << tourID << tabID << raceID;
        m_db->exec(QStringLiteral("update finish set laps=13.5 where raceid=1 and shortname='Cy'"));
    });
    QVERIFY(showActive(m_w.get()));
    clickCell(m_w->RunsGrid, 0, 0);
    openContextMenu(m_w->RunsGrid);
    QTRY_VERIFY(m_w->RunsMenu->isVisible());
    QVERIFY(m_w->AuditRunAction->isVisible());
    m_w->AuditRunAction->trigger();
    m_w->RunsMenu->hide();
    QCOMPARE(opened, (QList<int32_t>{RaceTableFixture::Tour, RaceTableFixture::Tab, 1}));
    QCOMPARE(m_w->RunsGrid->currentRow(), 0);
    QCOMPARE(column(m_w->PlacesGrid, 1).first(), QStringLiteral("Cy"));
}

void tst_TTabellenAdm::deletingFromTheMenus_data() {
    QTest::addColumn<QString>("menu"); // runs or places
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("finishOfRun1");
    QTest::addColumn<QString>("totalsOfBea");

    const QString askBea = QString::fromUtf8("Lösche Bea!\nSind Sie sicher?");
    // Deleting Bea from run 1 drops her finish row, and her totals go from 2 starts and 25.75 laps
    // to 1 start and 14.25 laps, with 3 points unchanged. Answering no leaves both unchanged.
    QTest::newRow("lane entry") << "runs" << QString::fromUtf8("Lösche Bea") << true << askBea
                                << "Al|Cy|Dan"
                                << "1|14.25|3";
    QTest::newRow("places entry") << "places" << QString::fromUtf8("Lösche Bea") << true << askBea
                                  << "Al|Cy|Dan"
                                  << "1|14.25|3";
    QTest::newRow("answered no") << "runs" << QString::fromUtf8("Lösche Bea") << false << askBea
                                 << "Al|Bea|Cy|Dan"
                                 << "2|25.75|3";
    // The whole run goes: run 1 has no finish rows left, and Bea's totals lose run 1 exactly as in
    // the single-driver delete.
    QTest::newRow("whole run") << "runs" << QString::fromUtf8("Ganzen Lauf löschen") << true
                               << QString::fromUtf8("Gesamten Lauf löschen!\nSind Sie sicher?")
                               << ""
                               << "1|14.25|3";
}

void tst_TTabellenAdm::deletingFromTheMenus() {
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QString, finishOfRun1);
    QFETCH(QString, totalsOfBea);
    answer() = yes;
    QVERIFY(showActive(m_w.get()));
    clickCell(m_w->RunsGrid, 0, 0);
    QTableWidget* grid = menu == "runs" ? m_w->RunsGrid : m_w->PlacesGrid;
    QMenu* popup = menu == "runs" ? m_w->RunsMenu : m_w->PlacesMenu;
    // For the places menu, Bea has to be current in the places grid, which is row 1 of run 1.
    if (menu == "places")
        clickCell(m_w->PlacesGrid, 1, 1); // Bea
    openContextMenu(grid);
    QTRY_VERIFY(popup->isVisible());
    QAction* chosen = nullptr;
    // Takes the last visible action whose text matches; the QVERIFY after the loop fails when none
    // matches.
    for (QAction* a : popup->actions())
        if (a->isVisible() && a->text() == entry)
            chosen = a;
    QVERIFY(chosen);
    chosen->trigger();
    popup->hide();

    QCOMPARE(questions(), QStringList{question});
    QCOMPARE(stored("select shortname from finish where raceid=1 order by shortname"),
             finishOfRun1);
    // Stored numbers may come back with four decimals; the replacements strip them, so for example
    // 25.7500 compares as 25.75.
    QCOMPARE(stored("select starts, laps, points from tdrivers where shortname='Bea'")
                 .replace(".0000", "")
                 .replace("25.7500", "25.75"),
             totalsOfBea);
    // The window reloaded: the last run remaining is chosen again.
    QCOMPARE(m_w->RunsGrid->rowCount(), finishOfRun1.isEmpty() ? 1 : 2);
    // After a yes, the window reloaded and chose the last run; after a no, it stays on run 1,
    // which was clicked at the start.
    QCOMPARE(m_w->RunsGrid->currentRow(), yes ? m_w->RunsGrid->rowCount() - 1 : 0);
}

void tst_TTabellenAdm::typedPointsReachTheTournamentPage_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("points");
    QTest::newRow("typed in the cell") << "cell"
                                       << "5";
    QTest::newRow("navigator edit and post") << "post"
                                             << "5";
    // Cancel discards the typed 5, so Bea keeps her 3 points.
    QTest::newRow("navigator cancel") << "cancel"
                                      << "3";
}

void tst_TTabellenAdm::typedPointsReachTheTournamentPage() {
    QFETCH(QString, how);
    QFETCH(QString, points);
    QVERIFY(showActive(m_w.get()));
    clickTab(TTabellenAdm::RacePage);
    QCOMPARE(m_w->Pages->currentIndex(), int(TTabellenAdm::RacePage));
    QCOMPARE(column(m_w->TotalGrid, 1), (QStringList{"Bea", "Al", "Cy"}));
    // Bea's points: 3 typed over with 5.
    auto navigate = [&](TDBNavigator::Button b) {
        QTest::mouseClick(m_w->TotalNavigator->button(b), Qt::LeftButton);
    };
    if (how == "cell") {
        // Column 5 holds the points; typing a digit there opens an editor that takes the focus
        // from the grid, and Return commits it.
        clickCell(m_w->TotalGrid, 0, 5);
        QCOMPARE(m_w->TotalGrid->currentColumn(), 5);
        QTest::keyClick(m_w->TotalGrid, Qt::Key_5);
        QVERIFY(QApplication::focusWidget() != m_w->TotalGrid);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        // Edit is started from column 1, but the editor must open on the points column, as the
        // check that follows shows.
        clickCell(m_w->TotalGrid, 0, 1);
        navigate(TDBNavigator::Edit);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != m_w->TotalGrid);
        QCOMPARE(m_w->TotalGrid->currentColumn(), 5);
        // Ctrl+A selects the old 3, so the typed 5 replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_5);
        navigate(how == "post" ? TDBNavigator::Post : TDBNavigator::Cancel);
    }

    // The editor commits once the key has been handled.
    QTRY_COMPARE(stored("select points from drivers where shortname='Bea'"), points);
    // The typed points reach both the drivers and the tdrivers rows, and the tournament page shows
    // the new value.
    QCOMPARE(stored("select points from tdrivers where shortname='Bea'"), points);
    clickTab(TTabellenAdm::TournamentPage);
    QCOMPARE(column(m_w->TurnierGrid, 4).first(), points);
}

void tst_TTabellenAdm::tournamentPageRenumbersThePlaces() {
    QVERIFY(showActive(m_w.get()));
    // Every stored place is set to 9, and Cy is given 7 points. Opening the tournament page must
    // write the places 1 to 4 back in ranking order, with Cy first.
    m_db->exec("update tdrivers set place=9");
    m_db->exec("update tdrivers set points=7 where shortname='Cy'");
    clickTab(TTabellenAdm::TournamentPage);

    QCOMPARE(stored("select shortname, place from tdrivers order by place"),
             QStringLiteral("Cy|1|Bea|2|Al|3|Dan|4"));
    QCOMPARE(column(m_w->TurnierGrid, 0), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(column(m_w->TurnierGrid, 1), (QStringList{"Cy", "Bea", "Al", "Dan"}));
}

// Another tournament made active while the window is open on Winterpokal:
// typed points and the tournament page stay with Winterpokal.
void tst_TTabellenAdm::staysOnItsTournamentWhenAnotherBecomesActive() {
    // Tournament 7 has its own Bea, so an edit that went to the wrong tournament would show up in
    // her points there.
    SqlInsert(*m_db, "Tournaments").set("TourID", 7).set("Name", "Sommercup").exec();
    for (const char* name : {"Bea", "Eva"})
        SqlInsert(*m_db, "TDrivers")
            .set("TourID", 7)
            .set("ShortName", name)
            .set("Points", 1)
            .set("Inaktiv", false)
            .exec();
    QVERIFY(showActive(m_w.get()));
    // The active competition changes only after the window is shown, and the window must keep
    // working on the tournament it opened with.
    m_activeTour = 7;
    m_activeTourName = QStringLiteral("Sommercup");
    m_activeTab = 0;

    clickTab(TTabellenAdm::RacePage);
    clickCell(m_w->TotalGrid, 0, 5); // Bea: 3 typed over with 5
    QTest::keyClick(m_w->TotalGrid, Qt::Key_5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(stored("select points from drivers where shortname='Bea'"), QString("5"));
    // Bea's row in the window's tournament becomes 5, while her row in tournament 7 keeps 1.
    QCOMPARE(stored("select tourid, points from tdrivers where shortname='Bea' order by tourid"),
             QString("2|5|7|1"));

    clickTab(TTabellenAdm::TournamentPage);
    QCOMPARE(m_w->Tour->text(), QString("Winterpokal"));
    QCOMPARE(column(m_w->TurnierGrid, 1), (QStringList{"Bea", "Al", "Dan", "Cy"}));
    QCOMPARE(column(m_w->TurnierGrid, 4).first(), QString("5"));
    // The tournament report holds Winterpokal's four drivers, not tournament 7's two.
    QTest::mouseClick(m_w->PrintButtons[TTabellenAdm::TurnierReport], Qt::LeftButton);
    QCOMPARE(m_shown.size(), size_t(1));
    QCOMPARE(m_shown[0].Rows.size(), size_t(4));
}

// Equal laps: the driver with fewer starts is shown first and has the
// better place, on the screen and on the printed page.
void tst_TTabellenAdm::raceStandingsPlacesReadDownTheGrid() {
    // Bea and Al tie on 20 laps, and Bea has fewer starts, so she ranks second and Al third. Each
    // gets a place of his or her own, numbered down the grid.
    m_db->exec("update drivers set laps=30, starts=3 where shortname='Cy'");
    m_db->exec("update drivers set laps=20, starts=2 where shortname='Bea'");
    m_db->exec("update drivers set laps=20, starts=3 where shortname='Al'");
    QVERIFY(showActive(m_w.get()));
    clickTab(TTabellenAdm::RacePage);
    QCOMPARE(column(m_w->TotalGrid, 1), (QStringList{"Cy", "Bea", "Al"}));
    QCOMPARE(column(m_w->TotalGrid, 0), (QStringList{"1", "2", "3"}));
    QTest::mouseClick(m_w->PrintButtons[TTabellenAdm::TotalReport], Qt::LeftButton);
    QCOMPARE(m_shown.size(), size_t(1));
    QStringList printed;
    // The first text of each printed row is the place, which must match the grid's numbering.
    for (const ReportRow& row : m_shown[0].Rows)
        printed << row.Texts.first();
    QCOMPARE(printed, (QStringList{"1", "2", "3"}));
}

void tst_TTabellenAdm::shiftF10OpensTheMenusOfRunsAndPlaces() {
    QVERIFY(showActive(m_w.get()));
    // Shift+F10 opens each grid's own context menu from the keyboard.
    for (QTableWidget* grid : {m_w->RunsGrid, m_w->PlacesGrid}) {
        QMenu* menu = grid == m_w->RunsGrid ? m_w->RunsMenu : m_w->PlacesMenu;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
    }
    // The place entry names the driver currently selected in the places grid, which is Bea, first
    // in the last run.
    QCOMPARE(m_w->DeletePlaceAction->text(), QString::fromUtf8("Lösche Bea"));
}

// At the window's first size a run is one line with all eight lanes in
// view: the date and time are not wrapped, nothing needs scrolling.
void tst_TTabellenAdm::runsFitTheFirstWindowSize() {
    // A long name in lane 8, shown in grid column 9, tests that the widest lane column still fits.
    m_db->exec("update races set name8='Maximilian12'");
    QVERIFY(showActive(m_w.get()));
    QTableWidget* grid = m_w->RunsGrid;
    // Waits for the layout after showing; a maximum of 0 means the grid needs no horizontal
    // scrolling.
    QTRY_COMPARE(grid->horizontalScrollBar()->maximum(), 0);
    const QFontMetrics metrics(grid->font());
    // Columns 0, 1 and 9 are the date and time, the run time and lane 8; each must be wider than
    // its text, so nothing wraps.
    for (int c : {0, 1, 9}) {
        const QString text = grid->item(0, c)->text();
        QVERIFY2(grid->columnWidth(c) > metrics.horizontalAdvance(text),
                 qPrintable(QStringLiteral("%1: %2 px for %3").arg(c).arg(grid->columnWidth(c)).arg(text)));
    }
    QVERIFY(grid->columnWidth(0) > metrics.horizontalAdvance(QStringLiteral("Datum/Zeit")));
}

void tst_TTabellenAdm::raceTableWithoutRunsEmptiesPlacesAndLaneResults() {
    SqlInsert(*m_db, "TabNames")
        .set("TourID", RTF::Tour)
        .set("TabID", 5)
        .set("Name", "Finale")
        .exec();
    QVERIFY(showActive(m_w.get()));
    // Before the switch, the places and lane results are filled from the active table's last run.
    QVERIFY(m_w->PlacesGrid->rowCount() > 0 && m_w->TracksGrid->rowCount() > 0);

    // The newest table, first in the list, chosen with the keyboard.
    m_w->Liste->setFocus();
    // Home selects the first entry, the newest table 5, which has no runs. All three grids must
    // empty, and the title loses its driver name.
    QTest::keyClick(m_w->Liste, Qt::Key_Home);
    QCOMPARE(m_w->TabID(), 5);
    QCOMPARE(m_w->RunsGrid->rowCount(), 0);
    QCOMPARE(m_w->PlacesGrid->rowCount(), 0);
    QCOMPARE(m_w->TracksGrid->rowCount(), 0);
    QCOMPARE(m_w->TracksBox->title(), QStringLiteral(" Ergebnisse Bahnen"));
}

void tst_TTabellenAdm::printButtonsHandOverTheRowsShown() {
    QVERIFY(showActive(m_w.get()));
    // The places and lane result reports, each expected to hold the two rows of the run on screen.
    for (QPushButton* b : {m_w->PrintButtons[TTabellenAdm::PlacesReport],
                           m_w->PrintButtons[TTabellenAdm::TracksReport]}) {
        QVERIFY(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QCOMPARE(m_shown.size(), size_t(2));
    QCOMPARE(m_shown[0].Title, QStringLiteral("Platzierung"));
    QCOMPARE(m_shown[0].Rows.size(), size_t(2));
    QCOMPARE(m_shown[0].Headers[0].Text, QStringLiteral("Vorlauf  [14.03.2004]"));
    QCOMPARE(m_shown[0].Headers[2].Text, QStringLiteral("Start: 14.03.2004 14:25:00"));
    QCOMPARE(m_shown[1].Title, QStringLiteral("Ergebnisse Bahnen"));
    // The lane report's header names the driver whose lane results are shown.
    QCOMPARE(m_shown[1].Headers[2].Text, QStringLiteral("Fahrer: Bea Brandt"));
    QCOMPARE(m_shown[1].Rows.size(), size_t(2));
}

// QTEST_MAIN creates the application object and runs each private slot, with init and cleanup
// around every test and every data row.
QTEST_MAIN(tst_TTabellenAdm)
#include "tst_TTabellenAdm.moc"
