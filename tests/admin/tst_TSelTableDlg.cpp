/*
 * Drives the race-table selection dialog end to end on a fresh SQLite database for each test. Each
 * test seeds tournament 1 with tournament drivers (TDrivers) and tables (TabNames), shows the
 * dialog and works it with real clicks and keys. It then checks the rows left in the database, the
 * list texts, the grid model and the Active* fields the dialog hands back. Nested dialogs (table
 * name, groups, print preview) are driven by callbacks queued with duringNextModal before the
 * button that opens them is clicked. Message boxes land in notices() and questions(), and answer()
 * sets the reply each test wants.
 */
#include "AdminTestSupport.h"
#include "DialogTestSupport.h"
#include "FieldReaders.h"
#include "PrintedGrid.h"
#include "PdfWords.h"
#include "RaceTables.h"
#include "TDBNavigator.h"
#include "TGroupsDlg.h"
#include "TSelTableDlg.h"
#include "TTableDriversModel.h"
#include "TTableNameDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace AdminTestSupport;
using namespace DialogTestSupport;

namespace {
// A click on the radio button's circle (its middle may lie beyond its text).
void clickRadio(QRadioButton* button) {
    // A real mouse click, not setChecked, so the button emits clicked as well as toggled, as it
    // does for the operator.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}
} // namespace

// The race table dialog as the operator uses it, with its grouping: real
// clicks and keys on the offscreen platform, checked by the rows left in the
// database and by what the dialog hands back to the main window.
class tst_TSelTableDlg : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs initTestCase once before all tests and cleanupTestCase once after them; init and
    // cleanup wrap every test function and every data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void listShowsTablesNewestFirst();
    void firstTableOfTheTournament();
    void newTableIsNumberedAfterTheHighestAndCopiesTheDrivers();
    void impossibleDateOrDurationIsRefusedInTheDialog();
    void yearFirstLocaleShowsDayMonthYear();
    void editChangesTitleDateAndDuration();
    void deleteAsksThenRecomputesAndTheNumberIsUsedAgain();
    void refreshAddsALateTournamentDriver();
    void cancelRestoresTheActiveTable();
    // Supplies the step column; QtTest runs the next slot once for each row added here.
    void cancelGoesBackAfterNewEditOrDelete_data();
    void cancelGoesBackAfterNewEditOrDelete();
    void cancelAfterEditingTheActiveTableTakesWhatIsStored();
    void okWithAnEmptyListStaysOpen();
    void okMakesTheSelectedTableActive();
    void sortOrdersReloadTheGrid();
    void gridEditsHandicapGroupAndInactive();
    void tickOnAnotherRowKeepsTheTypedValue_data();
    void tickOnAnotherRowKeepsTheTypedValue();
    void groupingThroughTheDialog();
    void groupingSeedsByTheChosenOrder();
    void groupingCancelledChangesNothing();
    void groupingWithOneLaneGivesEveryDriverAGroup();
    void printPreviewOfTheGrid();

private:
    // Writes one tournament driver of tournament 1; Name and Car are built from the short name
    // ("Ann Name", "Car Ann"), so tests can compare those columns knowing only the short name.
    void addTDriver(const QString& name, int place, int handicap, double laps = 0, int starts = 0,
                    int points = 0);
    // Writes a TabNames row directly, bypassing the dialog; with the defaults it lists as
    // "14.03.2004" with a three-minute duration.
    void addTable(int tab, const QString& name, const QDate& date = QDate(2004, 3, 14),
                  const QString& raceTime = "00:03:00");
    // A failed QVERIFY here returns from this helper only; the calling test carries on, and its
    // later checks fail as well.
    void showDialog() { QVERIFY(showActive(m_dlg.get())); }
    // Table 1 with the drivers Ann and `second`, shown sorted by driver.
    void showTwoDriverTable(const QString& second);
    // Entry texts of the table list in display order, which the tests expect to be newest table
    // first.
    QStringList listItems() const;
    // Short names down the grid.
    QStringList gridNames() const;
    // Goes through modelColumn so a test names a column by its enum value, not by its position in
    // the model.
    QString gridText(int row, TTableDriversModel::Column column) const;
    // "name grp" of the table's drivers by short name ("-" for no group).
    QStringList groups(int tab) const;
    // static_cast with no check: the grid's model must be a TTableDriversModel, or every call
    // through this reference is undefined.
    TTableDriversModel& model() const {
        return *static_cast<TTableDriversModel*>(m_dlg->DBGridEh1->model());
    }

    // Owns the test database; the dialog keeps a pointer to its db, so the dialog has to be
    // destroyed first (see cleanup).
    std::unique_ptr<EngineDatabase> m_r;
    std::unique_ptr<TSelTableDlg> m_dlg;
};

void tst_TSelTableDlg::initTestCase() {
    // Captures message boxes instead of showing them, so tests read their texts from notices() and
    // questions() and set the reply through answer().
    hookMessageBoxes();
    // Expected texts such as "14.03.2004" and "0,00" depend on the German date format and decimal
    // comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void tst_TSelTableDlg::cleanupTestCase() {
    // Leaves the process with the C locale once every test has run.
    QLocale::setDefault(QLocale::c());
}

void tst_TSelTableDlg::init() {
    // Set again before each test because yearFirstLocaleShowsDayMonthYear switches to Swedish and
    // the later tests expect German formats.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    notices().clear();
    questions().clear();
    // Questions are answered yes unless a test sets false before the click.
    answer() = true;
    m_r = std::make_unique<EngineDatabase>();
    // openEmpty reports failure as error text; an empty string means the database opened.
    QCOMPARE(m_r->openEmpty(TestEngine::SQLite), QString());
    // Every helper and query in this file works on tournament 1, created here.
    SqlInsert(m_r->db, "Tournaments").set("TourID", 1).set("Name", "Winterpokal").exec();
    m_dlg = std::make_unique<TSelTableDlg>();
    // Only state is handed over here; tests set ActiveTabID and the other Active fields before
    // showDialog, and the list is expected to reflect them when shown.
    m_dlg->SetDatabase(&m_r->db);
    m_dlg->ActiveTourID = 1;
    m_dlg->ActiveTourName = "Winterpokal";
    // Four lanes appear as "4x" in list texts and "4 x" in ActiveRaceInfo, and set the upper bound
    // of the group size.
    m_dlg->LanesInUse = 4;
}

void tst_TSelTableDlg::cleanup() {
    // The dialog goes first because it still points at m_r->db.
    m_dlg.reset();
    m_r.reset();
}

void tst_TSelTableDlg::addTDriver(const QString& name, int place, int handicap, double laps,
                                  int starts, int points) {
    // Races is always 0; starts, laps and points default to 0 so most tests start from a driver
    // who has never raced.
    SqlInsert(m_r->db, "TDrivers")
        .set("TourID", 1)
        .set("ShortName", name)
        .set("Name", name + " Name")
        .set("Car", "Car " + name)
        .set("Races", 0)
        .set("Starts", starts)
        .set("Laps", laps)
        .set("Points", points)
        .set("Place", place)
        .set("Handicap", handicap)
        .set("Inaktiv", false)
        .exec();
}

void tst_TSelTableDlg::addTable(int tab, const QString& name, const QDate& date,
                                const QString& raceTime) {
    // The date is stored as midnight of that day; tests read it back as "dd.MM.yyyy" text through
    // FieldText.
    SqlInsert(m_r->db, "TabNames")
        .set("TourID", 1)
        .set("TabID", tab)
        .set("Name", name)
        .set("Datum", QDateTime(date, QTime(0, 0)))
        .set("RaceTime", raceTime)
        .exec();
}

void tst_TSelTableDlg::showTwoDriverTable(const QString& second) {
    addTDriver("Ann", 1, 1);
    addTDriver(second, 2, 2);
    // Create returns the new table's number, 1 for the first table of the tournament.
    QCOMPARE(RaceTables::Create(m_r->db, 1, "Vorlauf", "14.03.2004", "00:03:00"), 1);
    showDialog();
    // Index 0 sorts by short name (Fahrer); ListeClick is called directly so the grid reloads in
    // that order before the check.
    m_dlg->Sort->setCurrentIndex(0);
    m_dlg->ListeClick();
    QCOMPARE(gridNames(), (QStringList{"Ann", second}));
}

QStringList tst_TSelTableDlg::listItems() const {
    QStringList items;
    // Goes through the combo box's own entries, so this is what the operator sees.
    for (int i = 0; i < m_dlg->Liste->count(); ++i)
        items << m_dlg->Liste->itemText(i);
    return items;
}

QString tst_TSelTableDlg::gridText(int row, TTableDriversModel::Column column) const {
    return model().index(row, model().modelColumn(column)).data().toString();
}

QStringList tst_TSelTableDlg::gridNames() const {
    QStringList names;
    for (int r = 0; r < model().rowCount(); ++r)
        names << gridText(r, TTableDriversModel::ShortName);
    return names;
}

QStringList tst_TSelTableDlg::groups(int tab) const {
    QStringList out;
    // The table number is bound as a parameter; ordering by short name keeps the result stable for
    // comparison.
    QSqlQuery q = m_r->db.exec(
        "select shortname, grp from drivers where tourid=1 and tabid=? order by shortname", {tab});
    while (q.next()) {
        // An empty or null group shows as "-" so "no group" stays visible in comparisons.
        const QString grp = FieldText(q, "grp");
        out << FieldText(q, "shortname") + " " + (grp.isEmpty() ? QString("-") : grp);
    }
    return out;
}

void tst_TSelTableDlg::listShowsTablesNewestFirst() {
    addTable(1, "Vorlauf");
    addTable(2, "Zwischenlauf", QDate(2004, 3, 21), "00:02:30");
    addTable(5, "Finale 'Nacht'", QDate(2004, 12, 31), "00:05:00");
    // Table 2 is active before the dialog opens, so it has to be preselected.
    m_dlg->ActiveTabID = 2;
    showDialog();
    QCOMPARE(m_dlg->windowTitle(), QString("Aktive Tabelle auswählen"));
    QCOMPARE(m_dlg->Turnier->text(), QString("Winterpokal"));
    // Each entry is the table number padded to six digits, the name, the date and [lanes x
    // duration]; e.g. table 5 with four lanes and 5 minutes gives "000005: Finale 'Nacht'
    // 31.12.2004 [4x00:05:00]". The quote in the name must come through unchanged.
    QCOMPARE(listItems(), (QStringList{"000005: Finale 'Nacht' 31.12.2004 [4x00:05:00]",
                                       "000002: Zwischenlauf 21.03.2004 [4x00:02:30]",
                                       "000001: Vorlauf 14.03.2004 [4x00:03:00]"}));
    // The active table is selected, its drivers shown in "Runden (abst.)".
    QCOMPARE(m_dlg->Liste->currentIndex(), 1);
    // Table 2 is the second entry when sorted newest first, hence index 1.
    QCOMPARE(m_dlg->CurrentTabID(), 2);
    // Opening the dialog selects sort order 4, laps descending.
    QCOMPARE(m_dlg->Sort->currentIndex(), 4);
    QCOMPARE(m_dlg->Sort->currentText(), QString("Runden (abst.)"));
    QVERIFY(m_dlg->EditTable->isEnabled());
    QVERIFY(m_dlg->ClearTable->isEnabled());
    // Hides the dialog so the same object can be shown again with a different active table.
    m_dlg->reject();

    // Without an active table the newest one is taken.
    m_dlg->ActiveTabID = 0;
    showDialog();
    QCOMPARE(m_dlg->Liste->currentIndex(), 0);
    QCOMPARE(m_dlg->ActiveTabID, 5);
    // A new table gets the number after the highest.
    QString shownNumber;
    // Queued before the click because the click does not return until the nested dialog is closed.
    duringNextModal([&](QDialog& d) {
        shownNumber = static_cast<TTableNameDlg&>(d).TabID->text();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTest::mouseClick(m_dlg->NewTable, Qt::LeftButton);
    // The highest number is 5, so 6 is offered; the gaps 3 and 4 are not reused.
    QCOMPARE(shownNumber, QString("000006"));
    // Escape cancelled the new table, so still three rows.
    QCOMPARE(countRows(m_r->db, "tabnames", 1), 3);
    QCOMPARE(notices(), QStringList{});
}

void tst_TSelTableDlg::firstTableOfTheTournament() {
    addTDriver("Max", 1, 0);
    showDialog();
    // With no tables, Edit and Delete are disabled and the grid is empty.
    QCOMPARE(m_dlg->Liste->count(), 0);
    QVERIFY(!m_dlg->EditTable->isEnabled());
    QVERIFY(!m_dlg->ClearTable->isEnabled());
    QCOMPARE(model().rowCount(), 0);
    // seen tells whether the callback ran at all; it is only checked after the click returns.
    auto seen = duringNextModal([](QDialog& d) {
        auto& n = static_cast<TTableNameDlg&>(d);
        // The first table of a tournament gets number 000001.
        QCOMPARE(n.TabID->text(), QString("000001"));
        typeText(n.Name, "Vorlauf");
        QTest::mouseClick(n.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(m_dlg->NewTable, Qt::LeftButton);
    QVERIFY(*seen);
    QCOMPARE(m_dlg->Liste->count(), 1);
    QVERIFY(m_dlg->Liste->itemText(0).startsWith("000001: Vorlauf "));
    // The new table is both selected in the list and made active.
    QCOMPARE(m_dlg->SelectedTabID(), 1);
    QCOMPARE(m_dlg->ActiveTabID, 1);
    // The grid lists Max, so creating the table copied the tournament driver into it.
    QCOMPARE(gridNames(), QStringList{"Max"});
}

void tst_TSelTableDlg::newTableIsNumberedAfterTheHighestAndCopiesTheDrivers() {
    // An apostrophe and a non-ASCII letter test quoting and encoding, and handicap -1 tests a
    // negative value.
    addTDriver("O'Neill", 2, 3, 20.5, 4, 7);
    addTDriver("Zoë", 1, -1, 30.25, 5, 9);
    addTable(1, "Vorlauf");
    addTable(2, "Zwischenlauf");
    addTable(5, "Halbfinale");
    m_dlg->ActiveTabID = 1;
    showDialog();

    QString caption, number, date, duration;
    auto seen = duringNextModal([&](QDialog& d) {
        auto& n = static_cast<TTableNameDlg&>(d);
        caption = n.windowTitle();
        number = n.TabID->text();
        date = n.Datum->text();
        duration = n.Time->text();
        // Focus starts on the date, not on the name.
        QCOMPARE(n.focusWidget(), static_cast<QWidget*>(n.Datum));
        typeText(n.Name, "Finale 'Łódź'");
        n.Time->setFocus();
        // The field has an input mask, so with the cursor at 0 the digits "000330" fill in
        // 00:03:30.
        n.Time->setCursorPosition(0);
        typeText(n.Time, "000330");
        // Return in the duration field reaches OK because OK is the default button.
        QTest::keyClick(n.Time, Qt::Key_Return); // OK is the default button
    });
    QTest::mouseClick(m_dlg->NewTable, Qt::LeftButton);
    QVERIFY(*seen);
    QCOMPARE(caption, QString("Neue Tabelle"));
    // Tables 1, 2 and 5 exist, so 5 + 1 = 6.
    QCOMPARE(number, QString("000006"));
    QCOMPARE(date, QDate::currentDate().toString("dd.MM.yyyy"));
    // Today's date and 00:01:00 are offered when no duration was typed before.
    QCOMPARE(duration, QString("00:01:00"));

    QSqlQuery q = m_r->db.exec("select * from tabnames where tourid=1 and tabid=6");
    QVERIFY(q.next());
    QCOMPARE(FieldText(q, "name"), QString("Finale 'Łódź'"));
    QCOMPARE(FieldText(q, "datum"), QDate::currentDate().toString("dd.MM.yyyy"));
    QCOMPARE(FieldText(q, "racetime"), QString("00:03:30"));
    // Every tournament driver, fresh: no starts, laps, points, group; the
    // tournament's handicap; the tournament place copied for the grid.
    QSqlQuery d =
        m_r->db.exec("select * from drivers where tourid=1 and tabid=6 order by shortname");
    QStringList rows;
    while (d.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                    .arg(FieldText(d, "shortname"), FieldText(d, "name"), FieldText(d, "car"))
                    .arg(FieldInt(d, "starts"))
                    .arg(FieldLaps(d, "laps"))
                    .arg(FieldInt(d, "points"))
                    .arg(FieldInt(d, "handicap"))
                    .arg(FieldText(d, "grp"))
                    .arg(FieldBool(d, "inaktiv") ? 1 : 0);
    // Starts, laps and points are 0 though the tournament has 4/20.5/7 and 5/30.25/9; handicaps 3
    // and -1 are copied; group empty, active.
    QCOMPARE(rows, (QStringList{"O'Neill|O'Neill Name|Car O'Neill|0|0|0|3||0",
                                "Zoë|Zoë Name|Car Zoë|0|0|0|-1||0"}));
    // The new table is the selected and the active one, newest first.
    QCOMPARE(m_dlg->Liste->currentIndex(), 0);
    QVERIFY(m_dlg->Liste->currentText().startsWith("000006: Finale 'Łódź' "));
    QVERIFY(m_dlg->Liste->currentText().endsWith(" [4x00:03:30]"));
    QCOMPARE(m_dlg->ActiveTabID, 6);
    QCOMPARE(model().rowCount(), 2);
    // Two decimals with the German comma.
    QCOMPARE(gridText(0, TTableDriversModel::Laps), QString("0,00"));

    // The duration typed last is offered again.
    duringNextModal([&](QDialog& d) {
        duration = static_cast<TTableNameDlg&>(d).Time->text();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTest::mouseClick(m_dlg->NewTable, Qt::LeftButton);
    // The dialog remembers the duration from the previous new table: 00:03:30, not the 00:01:00
    // default.
    QCOMPARE(duration, QString("00:03:30"));
    // Escape again, so only the four tables from before.
    QCOMPARE(countRows(m_r->db, "tabnames", 1), 4);
    QCOMPARE(m_dlg->ActiveTabID, 6);
    QCOMPARE(notices(), QStringList{});
}

void tst_TSelTableDlg::impossibleDateOrDurationIsRefusedInTheDialog() {
    addTDriver("Max", 1, 0);
    showDialog();
    QStringList focusAfter;
    bool stillOpen = false;
    auto seen = duringNextModal([&](QDialog& d) {
        auto& n = static_cast<TTableNameDlg&>(d);
        n.Datum->setCursorPosition(0);
        // 31 February fits the mask but is not a date.
        typeText(n.Datum, "31022004");
        QCOMPARE(n.Datum->text(), QString("31.02.2004"));
        QTest::mouseClick(n.OKBtn, Qt::LeftButton);
        stillOpen = n.isVisible();
        // After the refused OK, focus is expected back on the field at fault.
        focusAfter << n.focusWidget()->objectName();

        n.Datum->clear();
        // An empty date is refused with its own message, and focus goes back to the date.
        QTest::mouseClick(n.OKBtn, Qt::LeftButton); // no date at all
        focusAfter << n.focusWidget()->objectName();

        // setText bypasses typing; 2004 is a leap year, so the date is valid and only the duration
        // is left to refuse.
        n.Datum->setText("29.02.2004"); // a leap day is a date
        // 75 minutes is out of range, so focus is expected on Time.
        n.Time->setText("00:75:00");
        QTest::mouseClick(n.OKBtn, Qt::LeftButton);
        focusAfter << n.focusWidget()->objectName();
        // An incomplete duration is refused as well; that is the fourth notice.
        n.Time->setText("00:12");
        QTest::mouseClick(n.OKBtn, Qt::LeftButton);
        stillOpen = stillOpen && n.isVisible();

        // Just under two hours is accepted and closes the dialog.
        n.Time->setText("01:59:59");
        QTest::mouseClick(n.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(m_dlg->NewTable, Qt::LeftButton);
    QVERIFY(*seen);
    QVERIFY(stillOpen);
    QCOMPARE(focusAfter, (QStringList{"Datum", "Datum", "Time"}));
    // One notice for each of the four refused OKs and none for the accepted one.
    QCOMPARE(notices().size(), 4);
    QVERIFY2(notices()[0].contains("„31.02.2004“ ist kein gültiges Datum"),
             qPrintable(notices()[0]));
    // The first notice also shows today's date, as an example of a valid date.
    QVERIFY2(notices()[0].contains(QDate::currentDate().toString("dd.MM.yyyy")),
             qPrintable(notices()[0]));
    QVERIFY2(notices()[1].startsWith("Bitte das Datum eingeben"), qPrintable(notices()[1]));
    QVERIFY2(notices()[2].contains("„00:75:00“ ist keine gültige Laufzeit"),
             qPrintable(notices()[2]));
    QVERIFY2(notices()[3].contains("ist keine gültige Laufzeit"), qPrintable(notices()[3]));
    // Nothing reached the database before the values were right.
    QCOMPARE(m_r->errors, QStringList{});
    // Exactly one table row, holding the values from the accepted attempt.
    QSqlQuery q = m_r->db.exec("select tabid, datum, racetime from tabnames");
    QVERIFY(q.next());
    QCOMPARE(FieldText(q, "datum"), QString("29.02.2004"));
    QCOMPARE(FieldText(q, "racetime"), QString("01:59:59"));
    QVERIFY(!q.next());
}

void tst_TSelTableDlg::yearFirstLocaleShowsDayMonthYear() {
    // The Swedish short date format puts the year first.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden)); // 2004-03-14
    addTable(1, "Vorlauf");
    showDialog();
    // The list uses the locale's own date format.
    QVERIFY2(m_dlg->Liste->itemText(0).contains(" 2004-03-14 "),
             qPrintable(m_dlg->Liste->itemText(0)));
    QString shownDate, editDate;
    duringNextModal([&](QDialog& d) {
        auto& n = static_cast<TTableNameDlg&>(d);
        shownDate = n.Datum->text();
        n.Datum->setCursorPosition(0);
        // The editor is day-month-year even in this locale, so "01042005" is 1 April 2005, shown
        // as 01-04-2005 and listed as 2005-04-01.
        typeText(n.Datum, "01042005");
        QTest::mouseClick(n.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(m_dlg->NewTable, Qt::LeftButton);
    // The editor's separators follow the locale (dashes here), but the order of day, month and
    // year does not.
    QCOMPARE(shownDate, QDate::currentDate().toString("dd-MM-yyyy"));
    // Only table 1 exists, so the new one is 000002.
    QCOMPARE(m_dlg->Liste->itemText(0).left(8), QString("000002: "));
    QVERIFY2(m_dlg->Liste->itemText(0).contains(" 2005-04-01 "),
             qPrintable(m_dlg->Liste->itemText(0)));
    // Edit shows the stored date the same way.
    duringNextModal([&](QDialog& d) {
        editDate = static_cast<TTableNameDlg&>(d).Datum->text();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTest::mouseClick(m_dlg->EditTable, Qt::LeftButton);
    QCOMPARE(editDate, QString("01-04-2005"));
    QCOMPARE(m_r->errors, QStringList{});
}

void tst_TSelTableDlg::editChangesTitleDateAndDuration() {
    addTable(1, "Vorlauf");
    addTable(2, "Zwischenlauf", QDate(2004, 3, 21), "00:02:30");
    m_dlg->ActiveTabID = 1;
    showDialog();
    // The list is newest first, so Up moves from table 1 to table 2; a change of selection makes
    // that table active at once.
    QTest::keyClick(m_dlg->Liste, Qt::Key_Up); // table 2
    QCOMPARE(m_dlg->ActiveTabID, 2);
    QStringList shown;
    duringNextModal([&](QDialog& d) {
        auto& n = static_cast<TTableNameDlg&>(d);
        shown << n.windowTitle() << n.TabID->text() << n.Datum->text() << n.Name->text()
              << n.Time->text();
        n.Name->selectAll();
        // 45 characters are typed; the list shows 40, so the name is cut to 40 characters.
        typeText(n.Name, QString(45, QChar(0x00E9)));
        n.Datum->setText("22.03.2004");
        n.Time->setText("00:04:00");
        QTest::mouseClick(n.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(m_dlg->EditTable, Qt::LeftButton);
    QCOMPARE(shown, (QStringList{"Tabelle bearbeiten", "000002", "21.03.2004", "Zwischenlauf",
                                 "00:02:30"}));
    QCOMPARE(listItems(),
             (QStringList{"000002: " + QString(40, QChar(0x00E9)) + " 22.03.2004 [4x00:04:00]",
                          "000001: Vorlauf 14.03.2004 [4x00:03:00]"}));
    QCOMPARE(m_dlg->ActiveTabID, 2);
    // Table 2 keeps its place as the newest entry after the edit.
    QCOMPARE(m_dlg->Liste->currentIndex(), 0);
    // Cancel in the edit changes nothing.
    duringNextModal([](QDialog& d) {
        static_cast<TTableNameDlg&>(d).Name->setText("Anders");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTest::mouseClick(m_dlg->EditTable, Qt::LeftButton);
    // Escape threw away "Anders", so the cut name remains.
    QVERIFY(m_dlg->Liste->itemText(0).startsWith("000002: " + QString(40, QChar(0x00E9))));
}

void tst_TSelTableDlg::deleteAsksThenRecomputesAndTheNumberIsUsedAgain() {
    // Ann's tournament totals are the sum of both tables: 2 starts, 12.05 + 12.07 = 24.12 laps, 4
    // + 6 = 10 points.
    addTDriver("Ann", 1, 0, 24.12, 2, 10);
    addTable(1, "Vorlauf");
    addTable(2, "Finale");
    // Each table gets a driver, a race, a finish and a track row, so the delete can be checked for
    // every child table.
    for (int tab : {1, 2}) {
        SqlInsert(m_r->db, "Drivers")
            .set("TourID", 1)
            .set("TabID", tab)
            .set("ShortName", "Ann")
            .set("Points", tab == 1 ? 4 : 6)
            .exec();
        SqlInsert(m_r->db, "Races").set("TourID", 1).set("TabID", tab).set("RaceID", 1).exec();
        SqlInsert(m_r->db, "Finish")
            .set("TourID", 1)
            .set("TabID", tab)
            .set("RaceID", 1)
            .set("ShortName", "Ann")
            .set("Laps", tab == 1 ? 12.05 : 12.07)
            .exec();
        SqlInsert(m_r->db, "Tracks")
            .set("TourID", 1)
            .set("TabID", tab)
            .set("RaceID", 1)
            .set("Track", 1)
            .set("ShortName", "Ann")
            .exec();
    }
    m_dlg->ActiveTabID = 2;
    showDialog();
    // With the answer no, the question is asked but both tables stay.
    answer() = false;
    QTest::mouseClick(m_dlg->ClearTable, Qt::LeftButton);
    QCOMPARE(questions(), QStringList{"Tabelle wirklich mit allen Untereinträgen löschen?"});
    QCOMPARE(countRows(m_r->db, "tabnames", 1), 2);

    answer() = true;
    QTest::mouseClick(m_dlg->ClearTable, Qt::LeftButton);
    // Each table keeps only table 1's row, so deleting table 2 removed its rows in all five
    // tables.
    for (const char* t : {"tabnames", "drivers", "races", "finish", "tracks"})
        QCOMPARE(countRows(m_r->db, t, 1), 1);
    // The tournament totals without the deleted table's run and points.
    QSqlQuery q = m_r->db.exec("select * from tdrivers where tourid=1");
    QVERIFY(q.next());
    // Recomputed from table 1 alone: 1 start, 12.05 laps, 4 points.
    QCOMPARE(FieldInt(q, "starts"), 1);
    QCOMPARE(FieldLaps(q, "laps"), 12.05);
    QCOMPARE(FieldInt(q, "points"), 4);
    // No table is selected or active afterwards.
    QCOMPARE(listItems(), QStringList{"000001: Vorlauf 14.03.2004 [4x00:03:00]"});
    // -1 means nothing is selected; ActiveTabID 0 and an empty grid follow.
    QCOMPARE(m_dlg->Liste->currentIndex(), -1);
    QCOMPARE(m_dlg->ActiveTabID, 0);
    QCOMPARE(model().rowCount(), 0);

    // The deleted newest table's number is given again.
    QString number;
    duringNextModal([&](QDialog& d) {
        auto& n = static_cast<TTableNameDlg&>(d);
        number = n.TabID->text();
        QTest::mouseClick(n.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(m_dlg->NewTable, Qt::LeftButton);
    // The highest number is now 1, so the deleted table's number 2 is offered again.
    QCOMPARE(number, QString("000002"));
    QCOMPARE(m_dlg->ActiveTabID, 2);
    // Only table 1's finish row, so the new table 2 shares nothing with the deleted one.
    QCOMPARE(countRows(m_r->db, "finish", 1), 1); // nothing of the old table 2 came back
    QCOMPARE(gridNames(), QStringList{"Ann"});
    // The new table starts Ann at 0 starts, as any new table does.
    QCOMPARE(gridText(0, TTableDriversModel::Starts), QString("0"));
    QCOMPARE(m_r->errors, QStringList{});
}

void tst_TSelTableDlg::refreshAddsALateTournamentDriver() {
    addTDriver("Ann", 1, 2, 20.5, 4, 7);
    addTable(1, "Vorlauf");
    // Ann is already in table 1 with her own starts, laps, handicap and group.
    SqlInsert(m_r->db, "Drivers")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("ShortName", "Ann")
        .set("Starts", 1)
        .set("Laps", 5.0)
        .set("Handicap", 2)
        .set("Grp", "B")
        .set("Inaktiv", false)
        .exec();
    showDialog();
    QCOMPARE(gridNames(), QStringList{"Ann"});
    addTDriver("Bob", 2, 1, 12.75, 3, 1); // joined the tournament later
    addTDriver("Cleo", 3, 0, 0, 0, 0);
    // The navigator's Refresh is expected to add the tournament drivers missing from the table.
    QTest::mouseClick(m_dlg->DBNavigator1->button(TDBNavigator::Refresh), Qt::LeftButton);
    // Laps descending: Bob 12.75, Ann 5, Cleo 0.
    QCOMPARE(gridNames(), (QStringList{"Bob", "Ann", "Cleo"})); // laps descending
    QSqlQuery q = m_r->db.exec("select * from drivers where tourid=1 and tabid=1 "
                               "order by shortname");
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6 [%7]")
                    .arg(FieldText(q, "shortname"))
                    .arg(FieldInt(q, "starts"))
                    .arg(FieldLaps(q, "laps"))
                    .arg(FieldInt(q, "points"))
                    .arg(FieldInt(q, "place"))
                    .arg(FieldInt(q, "handicap"))
                    .arg(FieldText(q, "grp"));
    // The tournament's starts and laps, the place after the last one (three
    // tournament drivers); the driver already there untouched.
    QCOMPARE(rows, (QStringList{"Ann 1 5 0 1 2 [B]", "Bob 3 12.75 0 4 1 []", "Cleo 0 0 0 4 0 []"}));
    QCOMPARE(m_r->errors, QStringList{});
}

void tst_TSelTableDlg::cancelRestoresTheActiveTable() {
    addTable(1, "Vorlauf");
    addTable(2, "Zwischenlauf", QDate(2004, 3, 21), "00:02:30");
    addTable(5, "Finale");
    m_dlg->ActiveTabID = 2;
    m_dlg->ActiveTabName = "Zwischenlauf";
    m_dlg->ActiveRaceTime = "00:02:30";
    m_dlg->ActiveRaceInfo = "4 x 00:02:30";
    showDialog();
    // Up from table 2 (index 1) reaches table 5 (index 0).
    QTest::keyClick(m_dlg->Liste, Qt::Key_Up); // 5
    QCOMPARE(m_dlg->ActiveTabID, 5);
    // End goes to the last entry, table 1.
    QTest::keyClick(m_dlg->Liste, Qt::Key_End); // 1
    QCOMPARE(m_dlg->ActiveTabID, 1);
    // Escape rejects, and Active* are expected back at their values from when the dialog was
    // shown.
    QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
    QCOMPARE(m_dlg->ActiveTabID, 2);
    QCOMPARE(m_dlg->ActiveTabName, QString("Zwischenlauf"));

    // The button does the same.
    showDialog();
    QTest::keyClick(m_dlg->Liste, Qt::Key_Home);
    QCOMPARE(m_dlg->ActiveTabID, 5);
    QTest::mouseClick(m_dlg->CancelBtn, Qt::LeftButton);
    QCOMPARE(m_dlg->ActiveTabID, 2);
    // ActiveRaceInfo is restored as well, not only the number.
    QCOMPARE(m_dlg->ActiveRaceInfo, QString("4 x 00:02:30"));

    // After deleting the active table, Cancel leaves none active.
    showDialog();
    // Table 2, the active one, is preselected and deleted (answer is yes).
    QTest::mouseClick(m_dlg->ClearTable, Qt::LeftButton);
    QTest::mouseClick(m_dlg->CancelBtn, Qt::LeftButton);
    // The remembered table no longer exists, so Cancel leaves none active and clears its name and
    // duration.
    QCOMPARE(m_dlg->ActiveTabID, 0);
    QCOMPARE(m_dlg->ActiveTabName, QString());
    QCOMPARE(m_dlg->ActiveRaceTime, QString());
}

void tst_TSelTableDlg::cancelGoesBackAfterNewEditOrDelete_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("Bearbeiten of another table") << "edit";
    QTest::newRow("Neu") << "new";
    QTest::newRow("Löschen of another table") << "delete";
}

void tst_TSelTableDlg::cancelGoesBackAfterNewEditOrDelete() {
    QFETCH(QString, step);
    addTable(1, "Vorlauf");
    addTable(2, "Zwischenlauf", QDate(2004, 3, 21), "00:02:30");
    addTable(5, "Finale");
    m_dlg->ActiveTabID = 2;
    m_dlg->ActiveTabName = "Zwischenlauf";
    m_dlg->ActiveRaceTime = "00:02:30";
    m_dlg->ActiveRaceInfo = "4 x 00:02:30";
    showDialog();
    // Home selects table 5, which becomes active while the dialog is open.
    QTest::keyClick(m_dlg->Liste, Qt::Key_Home); // table 5
    QCOMPARE(m_dlg->ActiveTabID, 5);
    // Deletes table 5, not the active table 2.
    if (step == "delete") {
        QTest::mouseClick(m_dlg->ClearTable, Qt::LeftButton);
        QCOMPARE(countRows(m_r->db, "tabnames", 1), 2);
    } else {
        auto seen = duringNextModal([](QDialog& d) {
            auto& n = static_cast<TTableNameDlg&>(d);
            n.Name->selectAll();
            typeText(n.Name, "Endlauf");
            QTest::mouseClick(n.OKBtn, Qt::LeftButton);
        });
        // "new" creates table 6 named Endlauf; "edit" renames table 5.
        QTest::mouseClick(step == "new" ? m_dlg->NewTable : m_dlg->EditTable, Qt::LeftButton);
        QVERIFY(*seen);
        QVERIFY(m_dlg->Liste->currentText().contains("Endlauf"));
    }
    QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
    QVERIFY(!m_dlg->isVisible());
    // In all three cases Escape restores table 2 with its name, duration and info.
    QCOMPARE(m_dlg->ActiveTabID, 2);
    QCOMPARE(m_dlg->ActiveTabName, QString("Zwischenlauf"));
    QCOMPARE(m_dlg->ActiveRaceTime, QString("00:02:30"));
    QCOMPARE(m_dlg->ActiveRaceInfo, QString("4 x 00:02:30"));
}

// "Bearbeiten" on the active table, then Esc: heats must run with the new
// duration under the new title, as stored.
void tst_TSelTableDlg::cancelAfterEditingTheActiveTableTakesWhatIsStored() {
    // Here the table edited is the one active when the dialog opened.
    addTable(1, "Vorlauf");
    m_dlg->ActiveTabID = 1;
    m_dlg->ActiveTabName = "Vorlauf";
    m_dlg->ActiveRaceTime = "00:03:00";
    m_dlg->ActiveRaceInfo = "4 x 00:03:00";
    showDialog();
    auto seen = duringNextModal([](QDialog& d) {
        auto& n = static_cast<TTableNameDlg&>(d);
        n.Name->selectAll();
        typeText(n.Name, "Endlauf");
        n.Time->setFocus();
        n.Time->setCursorPosition(0);
        // The mask turns "000500" into 00:05:00.
        typeText(n.Time, "000500");
        QTest::mouseClick(n.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(m_dlg->EditTable, Qt::LeftButton);
    QVERIFY(*seen);
    QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
    QCOMPARE(m_dlg->ActiveTabID, 1);
    QCOMPARE(m_dlg->ActiveTabName, QString("Endlauf"));
    QCOMPARE(m_dlg->ActiveRaceTime, QString("00:05:00"));
    // Cancel returns the stored values of the edited table, not the ones from when the dialog
    // opened; the info reads lanes, " x ", duration.
    QCOMPARE(m_dlg->ActiveRaceInfo, QString("4 x 00:05:00"));
}

void tst_TSelTableDlg::okWithAnEmptyListStaysOpen() {
    showDialog();
    // Neither the OK button nor Return may accept without a table.
    QTest::mouseClick(m_dlg->OKBtn, Qt::LeftButton);
    QVERIFY(m_dlg->isVisible());
    QTest::keyClick(m_dlg.get(), Qt::Key_Return);
    QVERIFY(m_dlg->isVisible());
    QCOMPARE(m_dlg->ActiveTabID, 0);
    QCOMPARE(notices(), QStringList{});
    QCOMPARE(questions(), QStringList{});
    // Nothing to edit, delete or group either.
    auto seen = duringNextModal([](QDialog&) {});
    QTest::mouseClick(m_dlg->EditTable, Qt::LeftButton);
    QTest::mouseClick(m_dlg->ClearTable, Qt::LeftButton);
    QTest::mouseClick(m_dlg->Gruppieren, Qt::LeftButton);
    // Processes pending events so a dialog opened by any of the three clicks would already have
    // run the callback.
    QTest::qWait(0);
    QVERIFY(!*seen);
    QCOMPARE(questions(), QStringList{});
}

void tst_TSelTableDlg::okMakesTheSelectedTableActive() {
    addTable(1, "Vorlauf");
    addTable(3, "Finale", QDate(2004, 3, 28), "00:03:00");
    // Six lanes are expected to show in the list text and in ActiveRaceInfo.
    m_dlg->LanesInUse = 6;
    m_dlg->ActiveTabID = 1;
    showDialog();
    QVERIFY(m_dlg->Liste->currentText().endsWith("[6x00:03:00]"));
    // Home selects table 3, the newest.
    QTest::keyClick(m_dlg->Liste, Qt::Key_Home);
    // Return triggers OK, accepting with table 3.
    QTest::keyClick(m_dlg.get(), Qt::Key_Return);
    QCOMPARE(m_dlg->result(), int(QDialog::Accepted));
    QCOMPARE(m_dlg->ActiveTabID, 3);
    QCOMPARE(m_dlg->ActiveTabName, QString("Finale"));
    QCOMPARE(m_dlg->ActiveRaceTime, QString("00:03:00"));
    QCOMPARE(m_dlg->ActiveRaceInfo, QString("6 x 00:03:00"));
}

void tst_TSelTableDlg::sortOrdersReloadTheGrid() {
    addTDriver("Ann", 3, 1, 20, 2);
    addTDriver("Bob", 1, 4, 30, 1);
    addTDriver("Cleo", 2, 2, 20, 3);
    QCOMPARE(RaceTables::Create(m_r->db, 1, "Vorlauf", "14.03.2004", "00:03:00"), 1);
    // Create starts every driver at 0, so the table's laps, starts and groups are set here.
    m_r->db.exec("update drivers set laps=20, starts=2 where shortname='Ann'");
    m_r->db.exec("update drivers set laps=30, starts=1, grp='B' where shortname='Bob'");
    m_r->db.exec("update drivers set laps=20, starts=3, grp='A' where shortname='Cleo'");
    showDialog();
    // Bob's 30 laps lead; Ann and Cleo both have 20, and Ann's handicap 1 puts her before Cleo
    // with 2.
    QCOMPARE(gridNames(), (QStringList{"Bob", "Ann", "Cleo"})); // laps desc, handicap
    QCOMPARE(gridText(0, TTableDriversModel::Laps), QString("30,00"));
    // Focus on the combo box so the keys change the sort order.
    m_dlg->Sort->setFocus();
    // Worked cases: starts ascending gives Bob 1, Ann 2, Cleo 3; handicap descending gives Bob 4,
    // Cleo 2, Ann 1; by group, Ann's empty group comes before A (Cleo) and B (Bob).
    const QList<QPair<Qt::Key, QStringList>> steps{
        {Qt::Key_Home, {"Ann", "Bob", "Cleo"}},  // Fahrer
        {Qt::Key_Down, {"Ann", "Bob", "Cleo"}},  // Name
        {Qt::Key_Down, {"Ann", "Bob", "Cleo"}},  // Fahrzeug
        {Qt::Key_Down, {"Bob", "Ann", "Cleo"}},  // Starts
        {Qt::Key_Down, {"Bob", "Ann", "Cleo"}},  // Runden (abst.)
        {Qt::Key_Down, {"Bob", "Cleo", "Ann"}},  // Handicap (abst.)
        {Qt::Key_Down, {"Ann", "Cleo", "Bob"}},  // Gruppe
        {Qt::Key_Down, {"Bob", "Ann", "Cleo"}}}; // Turnierplatz (by laps)
    int index = 0;
    // Home picks index 0 and each Down the next one, so the index counts up with the steps; each
    // change is expected to reload the grid at once.
    for (const auto& [key, names] : steps) {
        QTest::keyClick(m_dlg->Sort, key);
        QCOMPARE(m_dlg->Sort->currentIndex(), index);
        QCOMPARE(gridNames(), names);
        ++index;
    }
}

void tst_TSelTableDlg::tickOnAnotherRowKeepsTheTypedValue_data() {
    QTest::addColumn<bool>("tickFirst");
    QTest::addColumn<bool>("enterTyped"); // else the click ends the editor
    QTest::newRow("handicap typed, then a tick on another row") << false << false;
    QTest::newRow("handicap typed with Enter, then a tick") << false << true;
    // Each row sets whether the tick comes first and whether the typed handicap is committed with
    // Enter.
    QTest::newRow("a tick, then handicap typed on another row") << true << true;
}

// A click on the tick box of another row moves there as any click does,
// storing the row left, and ticks; nothing typed is lost either way.
void tst_TSelTableDlg::tickOnAnotherRowKeepsTheTypedValue() {
    QFETCH(bool, tickFirst);
    QFETCH(bool, enterTyped);
    // Ann is row 0 with handicap 1, Cy row 1 with handicap 2.
    showTwoDriverTable("Cy");
    QTableView* grid = m_dlg->DBGridEh1;
    const TTableDriversModel& m = model();
    // Clicks the check box of a row's Inaktiv cell; the box is worked out with the style's own
    // check-indicator rectangle.
    auto clickTick = [&](int row) {
        const QModelIndex index = m.index(row, m.modelColumn(TTableDriversModel::Inaktiv));
        QStyleOptionViewItem option;
        option.initFrom(grid->viewport());
        option.rect = grid->visualRect(index);
        // The box is computed from these options; a centred check indicator is assumed, otherwise
        // the centre point can miss the real box.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        const QRect box =
            grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
    };
    auto typeHandicap = [&](int row) {
        // F2 opens the editor, and Ctrl+A selects its content so "5" replaces the old value.
        clickCell(grid, row, m.modelColumn(TTableDriversModel::Handicap));
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // With enterTyped the value is committed before anything else happens; otherwise the
        // editor is still open and the later click has to commit it.
        if (enterTyped) {
            typeIntoFocus("5");
            QCoreApplication::processEvents(); // the editor closes
        } else {
            typeText(QApplication::focusWidget(), "5");
        }
    };
    // Cy's row is made current first so the tick on Ann's row is a move to another row.
    clickCell(grid, 1, m.modelColumn(TTableDriversModel::ShortName)); // Cy's row is current
    if (tickFirst) {
        clickTick(0);
        typeHandicap(1);
    } else {
        typeHandicap(1);
        clickTick(0);
    }
    QCOMPARE(model().index(0, m.modelColumn(TTableDriversModel::Inaktiv))
                 .data(Qt::CheckStateRole)
                 .toInt(),
             int(Qt::Checked));
    // OK posts what is still pending on the current row.
    QTest::mouseClick(m_dlg->OKBtn, Qt::LeftButton);
    QCOMPARE(m_dlg->result(), int(QDialog::Accepted));
    QSqlQuery q = m_r->db.exec("select shortname, handicap, inaktiv from drivers "
                               "order by shortname");
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(FieldText(q, "shortname"))
                    .arg(FieldInt(q, "handicap"))
                    .arg(FieldBool(q, "inaktiv") ? 1 : 0);
    // Ann is inactive with her handicap 1 unchanged; Cy has 5 in place of 2 and is still active.
    QCOMPARE(rows, (QStringList{"Ann 1 1", "Cy 5 0"}));
    QCOMPARE(notices(), QStringList{});
}

void tst_TSelTableDlg::gridEditsHandicapGroupAndInactive() {
    showTwoDriverTable("Bob");
    QTableView* grid = m_dlg->DBGridEh1;
    const TTableDriversModel& m = model();
    // The first five columns are read-only, in the grid's order.
    for (int k = 0; k < TTableDriversModel::ColumnCount; ++k) {
        const auto column = TTableDriversModel::Column(k);
        QCOMPARE(grid->horizontalHeader()->visualIndex(m.modelColumn(column)), k);
        QCOMPARE(bool(m.flags(m.index(0, m.modelColumn(column))) & Qt::ItemIsEditable),
                 TTableDriversModel::isEditable(column));
    }
    QCOMPARE(m.headerData(m.modelColumn(TTableDriversModel::ShortName), Qt::Horizontal).toString(),
             QString("Fahrer"));
    QCOMPARE(m.headerData(m.modelColumn(TTableDriversModel::Laps), Qt::Horizontal).toString(),
             QString("Runden"));
    clickCell(grid, 0, m.modelColumn(TTableDriversModel::Name));
    QTest::keyClick(grid, Qt::Key_F2); // a read-only cell opens no editor
    // Focus still on the grid shows that no editor opened.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));

    // Ann: handicap 5, group "b" typed as "B", inactive by the space bar.
    clickCell(grid, 0, m.modelColumn(TTableDriversModel::Handicap));
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    // An editor took focus, so the handicap cell is editable.
    QVERIFY(editor && editor != grid);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus("5");
    QCoreApplication::processEvents(); // the editor closes
    clickCell(grid, 0, m.modelColumn(TTableDriversModel::Grp));
    QTest::keyClick(grid, Qt::Key_F2);
    typeIntoFocus("b");
    QCoreApplication::processEvents(); // the editor closes
    clickCell(grid, 0, m.modelColumn(TTableDriversModel::Inaktiv));
    QTest::keyClick(grid, Qt::Key_Space);
    // Lower-case "b" is stored as "B".
    QCOMPARE(gridText(0, TTableDriversModel::Grp), QString("B"));
    // The grid holds the changes, but the database does not have them yet.
    QCOMPARE(groups(1), (QStringList{"Ann -", "Bob -"})); // not posted yet
    // Moving to the next row posts the row.
    QTest::keyClick(grid, Qt::Key_Down);
    QSqlQuery q = m_r->db.exec("select handicap, grp, inaktiv from drivers where shortname='Ann'");
    QVERIFY(q.next());
    QCOMPARE(FieldInt(q, "handicap"), 5);
    QCOMPARE(FieldText(q, "grp"), QString("B"));
    QVERIFY(FieldBool(q, "inaktiv"));
    // Posting does not re-sort; Ann stays first and the cursor on row 1.
    QCOMPARE(gridNames(), (QStringList{"Ann", "Bob"})); // the rows stay where they were
    QCOMPARE(grid->currentIndex().row(), 1);

    // Bob: a group typed, then the navigator's Cancel drops it; then one
    // posted with the navigator.
    clickCell(grid, 1, m.modelColumn(TTableDriversModel::Grp));
    QTest::keyClick(grid, Qt::Key_F2);
    typeIntoFocus("c");
    QCoreApplication::processEvents(); // the editor closes
    // The navigator's Cancel drops the unposted "c" from Bob's row.
    QTest::mouseClick(m_dlg->DBNavigator1->button(TDBNavigator::Cancel), Qt::LeftButton);
    QCOMPARE(gridText(1, TTableDriversModel::Grp), QString());
    clickCell(grid, 1, m.modelColumn(TTableDriversModel::Grp));
    QTest::keyClick(grid, Qt::Key_F2);
    typeIntoFocus("d");
    QCoreApplication::processEvents(); // the editor closes
    // The navigator's Post writes "d" as "D" without leaving the row.
    QTest::mouseClick(m_dlg->DBNavigator1->button(TDBNavigator::Post), Qt::LeftButton);
    QCOMPARE(groups(1), (QStringList{"Ann B", "Bob D"}));

    // A value the grid cannot stop is refused by the model, with words.
    QVERIFY(!model().setData(model().index(1, model().modelColumn(TTableDriversModel::Grp)), "Ä"));
    QVERIFY(!model().setData(model().index(1, model().modelColumn(TTableDriversModel::Handicap)),
                             "2,5"));
    // QTRY_COMPARE keeps processing events until both notices have arrived, in case they come
    // after setData returns.
    QTRY_COMPARE(notices().size(), 2);
    QVERIFY2(notices()[0].contains("kein einzelner Buchstabe"), qPrintable(notices()[0]));
    QVERIFY2(notices()[1].contains("keine ganze Zahl"), qPrintable(notices()[1]));

    // Cancel drops what was not posted.
    clickCell(grid, 1, m.modelColumn(TTableDriversModel::Inaktiv));
    QTest::keyClick(grid, Qt::Key_Space);
    // Cancel drops the tick on Bob that was never posted.
    QTest::mouseClick(m_dlg->CancelBtn, Qt::LeftButton);
    q = m_r->db.exec("select inaktiv from drivers where shortname='Bob'");
    QVERIFY(q.next());
    QVERIFY(!FieldBool(q, "inaktiv"));
}

void tst_TSelTableDlg::groupingThroughTheDialog() {
    // Tournament places 1 to 9 by points; two inactive drivers among them.
    const QStringList names{"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8", "I9"};
    // Points 100 down to 92 give tournament places A1 to I9; the place column itself is left at 0.
    for (int i = 0; i < names.size(); ++i)
        addTDriver(names[i], 0, 0, 0, 0, 100 - i);
    QCOMPARE(RaceTables::Create(m_r->db, 1, "Vorlauf", "14.03.2004", "00:03:00"), 1);
    // C3 and G7 are inactive, leaving seven drivers to group.
    m_r->db.exec("update drivers set inaktiv=? where shortname in ('C3','G7')", {true});
    m_dlg->LanesInUse = 4;
    showDialog();
    QCOMPARE(gridText(0, TTableDriversModel::ShortName).isEmpty(), false);

    QStringList range;
    auto seen = duringNextModal([&](QDialog& d) {
        auto& g = static_cast<TGroupsDlg&>(d);
        // The group size may range from 2 to LanesInUse (4) and starts at the maximum.
        range << g.windowTitle() << QString::number(g.MaxSize->minimum())
              << QString::number(g.MaxSize->maximum()) << g.MaxInfo->text();
        QVERIFY(g.G1->isChecked());
        g.MaxSize->setFocus();
        // Left lowers the slider by one step, from 4 to 3.
        QTest::keyClick(g.MaxSize, Qt::Key_Left);
        range << g.MaxInfo->text();
        QTest::mouseClick(g.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(m_dlg->Gruppieren, Qt::LeftButton);
    QVERIFY(*seen);
    // "4" before the key, "3" after it.
    QCOMPARE(range, (QStringList{"Gruppen", "2", "4", "4", "3"}));
    // Seven active drivers in groups of at most three, worst place first:
    // I9 H8 F6 | E5 D4 | B2 A1 (3, 2, 2), the inactive ones without a group.
    QCOMPARE(groups(1),
             (QStringList{"A1 C", "B2 C", "C3 -", "D4 B", "E5 B", "F6 A", "G7 -", "H8 A", "I9 A"}));
    // The grid shows them as seeded, on the first row, with no sort order.
    QCOMPARE(gridNames(), (QStringList{"I9", "H8", "G7", "F6", "E5", "D4", "C3", "B2", "A1"}));
    // The grid shows the seeding order, which is none of the sort choices, hence -1.
    QCOMPARE(m_dlg->Sort->currentIndex(), -1);
    // The cursor is on the first row, which is I9 in group A.
    QCOMPARE(m_dlg->DBGridEh1->currentIndex().row(), 0);
    QCOMPARE(gridText(0, TTableDriversModel::Grp), QString("A"));
    QCOMPARE(m_r->errors, QStringList{});
}

void tst_TSelTableDlg::groupingSeedsByTheChosenOrder() {
    // Tournament places Ann 1, Bob 2, Cleo 3 (by points); handicaps 3, 1, 2;
    // Cleo has driven the most laps in this table. Each order leaves another
    // driver alone in group B.
    addTDriver("Ann", 0, 3, 0, 0, 10);
    addTDriver("Bob", 0, 1, 0, 0, 5);
    addTDriver("Cleo", 0, 2, 0, 0, 0);
    QCOMPARE(RaceTables::Create(m_r->db, 1, "Vorlauf", "14.03.2004", "00:03:00"), 1);
    m_r->db.exec("update drivers set laps=9 where shortname='Cleo'");
    // Two lanes, so three drivers make groups of 2 and 1.
    m_dlg->LanesInUse = 2;
    showDialog();
    duringNextModal(
        [](QDialog& d) { QTest::mouseClick(static_cast<TGroupsDlg&>(d).OKBtn, Qt::LeftButton); });
    QTest::mouseClick(m_dlg->Gruppieren, Qt::LeftButton);
    // G1 (the default) seeds worst place first: Cleo 3 and Bob 2 share A, Ann 1 is left in B.
    QCOMPARE(groups(1), (QStringList{"Ann B", "Bob A", "Cleo A"}));
    QCOMPARE(gridNames(), (QStringList{"Cleo", "Bob", "Ann"}));
    // G2: handicap descending, shown in sort order 5.
    duringNextModal([](QDialog& d) {
        auto& g = static_cast<TGroupsDlg&>(d);
        clickRadio(g.G2);
        QTest::keyClick(&g, Qt::Key_Return);
    });
    QTest::mouseClick(m_dlg->Gruppieren, Qt::LeftButton);
    // Handicap descending gives Ann 3, Cleo 2, Bob 1, so Ann and Cleo fill A and Bob is alone in
    // B.
    QCOMPARE(groups(1), (QStringList{"Ann A", "Bob B", "Cleo A"}));
    QCOMPARE(m_dlg->Sort->currentIndex(), 5);
    QCOMPARE(gridNames(), (QStringList{"Ann", "Cleo", "Bob"}));
    // The choice stays for the next time; G3: laps ascending, then handicap.
    bool keptG2 = false;
    duringNextModal([&](QDialog& d) {
        auto& g = static_cast<TGroupsDlg&>(d);
        keptG2 = g.G2->isChecked();
        clickRadio(g.G3);
        QTest::mouseClick(g.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(m_dlg->Gruppieren, Qt::LeftButton);
    // The radio choice made last time is still checked when the groups dialog opens again.
    QVERIFY(keptG2);
    // Laps ascending puts Ann and Bob (0 laps) in A and Cleo (9 laps) in B.
    QCOMPARE(groups(1), (QStringList{"Ann A", "Bob A", "Cleo B"}));
    QCOMPARE(gridNames(), (QStringList{"Ann", "Bob", "Cleo"}));
    // The G3 order has no sort choice either, so -1.
    QCOMPARE(m_dlg->Sort->currentIndex(), -1);
}

void tst_TSelTableDlg::groupingCancelledChangesNothing() {
    addTDriver("Ann", 1, 1);
    addTDriver("Bob", 2, 3);
    QCOMPARE(RaceTables::Create(m_r->db, 1, "Vorlauf", "14.03.2004", "00:03:00"), 1);
    showDialog();
    const QStringList before = gridNames();
    auto seen = duringNextModal([](QDialog& d) {
        auto& g = static_cast<TGroupsDlg&>(d);
        clickRadio(g.G3);
        QTest::keyClick(&g, Qt::Key_Escape);
    });
    QTest::mouseClick(m_dlg->Gruppieren, Qt::LeftButton);
    QVERIFY(*seen);
    // Escape wrote no groups, even though G3 was clicked first.
    QCOMPARE(groups(1), (QStringList{"Ann -", "Bob -"}));
    QCOMPARE(gridNames(), before);
    // The sort order stays at its default, laps descending.
    QCOMPARE(m_dlg->Sort->currentIndex(), 4);
}

void tst_TSelTableDlg::groupingWithOneLaneGivesEveryDriverAGroup() {
    addTDriver("Ann", 1, 1);
    addTDriver("Bob", 2, 3);
    addTDriver("Cleo", 3, 2);
    QCOMPARE(RaceTables::Create(m_r->db, 1, "Vorlauf", "14.03.2004", "00:03:00"), 1);
    // With one lane the group size can only be 1.
    m_dlg->LanesInUse = 1;
    showDialog();
    QStringList range;
    duringNextModal([&](QDialog& d) {
        auto& g = static_cast<TGroupsDlg&>(d);
        clickRadio(g.G1);
        range << QString::number(g.MaxSize->minimum()) << QString::number(g.MaxSize->maximum())
              << g.MaxInfo->text();
        QTest::mouseClick(g.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(m_dlg->Gruppieren, Qt::LeftButton);
    // Minimum, maximum and the shown value are all 1.
    QCOMPARE(range, (QStringList{"1", "1", "1"}));
    // Places by handicap (no points, no laps): Ann 1, Cleo 2, Bob 3.
    QCOMPARE(groups(1), (QStringList{"Ann C", "Bob A", "Cleo B"}));
}

void tst_TSelTableDlg::printPreviewOfTheGrid() {
    addTDriver("O'Neill", 1, 2, 12.05, 3);
    addTDriver("Zoë", 2, 0);
    QCOMPARE(RaceTables::Create(m_r->db, 1, "Vorlauf", "14.03.2004", "00:03:00"), 1);
    // The doubled apostrophe is SQL's escape inside a string literal.
    m_r->db.exec("update drivers set laps=12.05, starts=3, grp='A' where shortname='O''Neill'");
    m_r->db.exec("update drivers set inaktiv=? where shortname='Zoë'", {true});
    showDialog();

    // PrintData returns the printable grid without printing, so its texts can be checked directly.
    const PrintedGrid grid = m_dlg->PrintData();
    QCOMPARE(grid.PageHeaderLeft, QString("Winterpokal"));
    // The list text for the table, with an empty line before and after it.
    QCOMPARE(grid.TextBefore, (QStringList{"", "000001: Vorlauf 14.03.2004 [4x00:03:00]", ""}));
    QStringList captions;
    for (const PrintedGrid::Column& c : grid.Columns)
        captions << c.Caption;
    QCOMPARE(captions, (QStringList{"Fahrer", "Name", "Fahrzeug", "Starts", "Runden", "Handicap",
                                    "Grp", "Inaktiv"}));
    QCOMPARE(grid.Rows.size(), size_t(2));
    QCOMPARE(grid.Rows[0],
             (QStringList{"O'Neill", "O'Neill Name", "Car O'Neill", "3", "12,05", "2", "A", ""}));
    // An inactive driver shows "X".
    QCOMPARE(grid.Rows[1], (QStringList{"Zoë", "Zoë Name", "Car Zoë", "0", "0,00", "0", "", "X"}));

    // The print preview opens on the grid.
    QString previewClass;
    auto seen = duringNextModal(
        [&](QDialog& d) { previewClass = QString::fromLatin1(d.metaObject()->className()); });
    QTest::mouseClick(m_dlg->Print, Qt::LeftButton);
    QVERIFY(*seen);
    QCOMPARE(previewClass, QString("QPrintPreviewDialog"));

    // Printed: the page header in 12 points bold, the rows in 10 points,
    // whatever the printer's resolution.
    QTemporaryDir dir;
    // Two resolutions, because the font sizes must come out the same at each.
    for (int dpi : {300, 1200}) {
        const QString path = dir.filePath(QStringLiteral("grid%1.pdf").arg(dpi));
        QPrinter printer(QPrinter::HighResolution);
        // Overrides the resolution HighResolution chose, so each loop pass prints at its own dpi.
        printer.setResolution(dpi);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        m_dlg->PrintTo(&printer);
        const PdfText pdf = readPdfWords(path);
        if (!pdf.ok)
            QSKIP(qPrintable(pdf.error));
        QCOMPARE(pdf.pages.size(), size_t(1));
        QVERIFY(pdf.pages[0].width() < pdf.pages[0].height()); // portrait A4
        const auto header = pdf.find("Winterpokal");
        QCOMPARE(header.size(), size_t(1));
        // 12 points give or take 20%: 9.6 to 14.4.
        QVERIFY2(header[0].height() > 9.6 && header[0].height() < 14.4,
                 qPrintable(QString::number(header[0].height())));
        // The header starts at the left page edge, within the small margin.
        QVERIFY(header[0].xMin < 10); // the 2 mm margin
        const auto cell = pdf.find("12,05");
        QCOMPARE(cell.size(), size_t(1));
        // 10 points give or take 20%, and it must also stay smaller than the header.
        QVERIFY2(cell[0].height() > 8 && cell[0].height() < 12 &&
                     cell[0].height() < header[0].height(),
                 qPrintable(QString::number(cell[0].height())));
        QVERIFY(pdf.has("000001:"));
        QVERIFY(pdf.has("Fahrzeug"));
        QVERIFY(pdf.has("X"));
    }
}

// Creates the QApplication and runs every private slot above in declaration order.
QTEST_MAIN(tst_TSelTableDlg)
#include "tst_TSelTableDlg.moc"
