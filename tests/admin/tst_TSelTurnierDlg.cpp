/*
 * Drives the tournament selection dialog with real mouse clicks and key presses against a fresh,
 * empty SQLite database for each test. It checks the results through database row counts, the
 * driver grid's contents, and the ActiveTourID and ActiveTourName the dialog holds after OK or
 * Esc. Message boxes are hooked once for the whole run, so their texts collect in notices() and
 * questions(), and answer() decides what a question returns. A nested modal name dialog is handled
 * by a callback registered with duringNextModal before the click that opens it, because that click
 * does not return while the modal is open.
 */
#include "AdminTestSupport.h"
#include "DialogTestSupport.h"
#include "FieldReaders.h"
#include "TDBNavigator.h"
#include "TDriverTableModel.h"
#include "TSelTurnierDlg.h"
#include "TTurnierNameDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace AdminTestSupport;
using namespace DialogTestSupport;

// The tournament dialog as the operator uses it: real clicks and keys on the
// offscreen platform, checked by the rows left in the database and by what
// the dialog hands back as the active tournament.
class tst_TSelTurnierDlg : public QObject {
    Q_OBJECT
private slots:
    // Hooked once per run rather than per test; init only clears the recorded texts and resets the
    // answer.
    void initTestCase() { hookMessageBoxes(); }
    void init();
    void cleanup();

    void newTournamentCopiesGlobalListAndOkMakesItActive();
    void emptyListEditDoesNothingAndOkKeepsActive();
    void titleEditTakesNoMoreThanTheColumn();
    void deleteTournamentOnlyAfterYes();
    void driverGridInsertsAndRefusesDuplicate();
    void deleteDriverWithResults();
    void cancelKeepsActiveAndDropsUnpostedDriver();
    void driverRowLeftIsStored();
    void driverInRaceTablesKeepsTheShortName();
    void keyboardInsertsAndDeletesDrivers();

private:
    // A failed QVERIFY here returns only from this helper; the failure is still recorded against
    // the running test.
    void showDialog() { QVERIFY(showActive(m_dlg.get())); }
    int driverRows() { return m_dlg->DBGridEh2->model()->rowCount(); }
    // Scans the rows the grid shows, comparing the short-name cell's QVariant with the string. It
    // returns -1 when no row matches, which the rename test uses to prove that no "Maxi" row
    // appeared.
    int driverRow(const QString& shortName) {
        for (int r = 0; r < driverRows(); ++r)
            if (m_dlg->DBGridEh2->model()->index(r, shortNameColumn()).data() == shortName)
                return r;
        return -1;
    }
    // The column position is asked from the model's own mapping instead of being a fixed number,
    // so the tests follow the grid's column order. The cast relies on DBGridEh2's model being a
    // TDriverTableModel.
    int shortNameColumn() {
        return static_cast<TDriverTableModel*>(m_dlg->DBGridEh2->model())
            ->modelColumn(TDriverTableModel::ShortName);
    }
    // The dialog receives a pointer to m_r->db in init, so cleanup resets the dialog before the
    // database.
    std::unique_ptr<EngineDatabase> m_r;
    std::unique_ptr<TSelTurnierDlg> m_dlg;
};

void tst_TSelTurnierDlg::init() {
    // Texts recorded by a previous test must not count against this one.
    notices().clear();
    questions().clear();
    // Questions are confirmed unless a test sets the answer to false.
    answer() = true;
    m_r = std::make_unique<EngineDatabase>();
    // openEmpty returns an error text, so an empty string means the database opened.
    QCOMPARE(m_r->openEmpty(TestEngine::SQLite), QString());
    m_dlg = std::make_unique<TSelTurnierDlg>();
    m_dlg->SetDatabase(&m_r->db);
}

void tst_TSelTurnierDlg::cleanup() {
    m_dlg.reset();
    m_r.reset();
}

void tst_TSelTurnierDlg::newTournamentCopiesGlobalListAndOkMakesItActive() {
    SqlInsert(m_r->db, "NameList").set("ShortName", "O'Neill").set("Handicap", 1).exec();
    SqlInsert(m_r->db, "NameList").set("ShortName", "Zoë").set("Name", "Zoë Łukasz").exec();
    // Tournament 1 has only Max, while the global list holds O'Neill and Zoë. The new tournament
    // must copy exactly those two list entries, not Max.
    fillTournament(m_r->db, 1, {"Max"});
    m_dlg->ActiveTourID = 1;
    m_dlg->ActiveTourName = "Cup";
    showDialog();
    QCOMPARE(m_dlg->CurrentTourID(), 1);

    QString shownNumber;
    bool copyOffered = false;
    // Registered before the click on NewTable, since the name dialog runs modally inside that
    // click; seen tells afterwards whether the callback actually ran.
    auto seen = duringNextModal([&](QDialog& d) {
        auto& n = static_cast<TTurnierNameDlg&>(d);
        shownNumber = n.TourID->text();
        copyOffered = n.Drivers->isEnabled() && n.Drivers->isChecked();
        typeText(n.Name, "Łódź 'Winter'");
        QTest::mouseClick(n.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(m_dlg->NewTable, Qt::LeftButton);
    QVERIFY(*seen);
    // With tournament 1 present, the number proposed for the new tournament is 2.
    QCOMPARE(shownNumber, QString("2"));
    QVERIFY(copyOffered);
    QCOMPARE(countRows(m_r->db, "tdrivers", 2), 2);
    QCOMPARE(m_dlg->CurrentTourID(), 1); // the active tournament stays selected

    // Row 0 holds the newest tournament, so this click selects tournament 2.
    clickCell(m_dlg->DBGridEh1, 0, 1); // the new one is first
    QCOMPARE(m_dlg->CurrentTourID(), 2);
    QCOMPARE(driverRows(), 2);
    QCOMPARE(m_dlg->DBGridEh2->model()->index(1, shortNameColumn()).data().toString(),
             QString("Zoë"));
    QVERIFY(m_dlg->DelDriver->isEnabled());
    QTest::mouseClick(m_dlg->OKBtn, Qt::LeftButton);
    QCOMPARE(m_dlg->result(), int(QDialog::Accepted));
    // OK makes the selected tournament active, together with the name typed in the name dialog,
    // replacing the earlier Cup/1.
    QCOMPARE(m_dlg->ActiveTourID, 2);
    QCOMPARE(m_dlg->ActiveTourName, QString("Łódź 'Winter'"));
}

void tst_TSelTurnierDlg::emptyListEditDoesNothingAndOkKeepsActive() {
    m_dlg->ActiveTourID = 3;
    m_dlg->ActiveTourName = "Alt";
    showDialog();
    // With no tournaments and no drivers, there is nothing to delete.
    QVERIFY(!m_dlg->DelDriver->isEnabled());
    auto seen = duringNextModal([](QDialog&) {});
    QTest::mouseClick(m_dlg->EditTable, Qt::LeftButton);
    QTest::mouseClick(m_dlg->ClearTable, Qt::LeftButton);
    // Lets queued events run, so a modal or question posted for later would have appeared before
    // seen and questions() are checked.
    QTest::qWait(0);
    QVERIFY(!*seen);
    QCOMPARE(questions(), QStringList{});
    // Return reaches OK only because it is the default button.
    QTest::keyClick(m_dlg.get(), Qt::Key_Return); // OK is the default button
    QCOMPARE(m_dlg->result(), int(QDialog::Accepted));
    QCOMPARE(m_dlg->ActiveTourID, 3);
    QCOMPARE(m_dlg->ActiveTourName, QString("Alt"));
    QCOMPARE(notices(), QStringList{});
}

void tst_TSelTurnierDlg::titleEditTakesNoMoreThanTheColumn() {
    fillTournament(m_r->db, 1, {});
    showDialog();
    duringNextModal([](QDialog& d) {
        auto& n = static_cast<TTurnierNameDlg&>(d);
        // When an existing tournament is edited, the option to copy drivers is not available.
        QVERIFY(!n.Drivers->isEnabled());
        n.Name->clear();
        // 45 typed characters against 40 stored: the name is cut at the column's length, counted
        // in characters even though each é is two bytes in UTF-8.
        typeText(n.Name, QString(45, QChar(0x00E9)));
        n.Memo->setPlainText("O'Neill gewinnt");
        QTest::mouseClick(n.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(m_dlg->EditTable, Qt::LeftButton);
    // Reads the table directly, so the check covers what was stored and not just what the field
    // displays.
    QSqlQuery q = m_r->db.exec("select name, comment from tournaments");
    QVERIFY(q.next());
    QCOMPARE(FieldText(q, "name"), QString(40, QChar(0x00E9)));
    QCOMPARE(m_dlg->DBMemo1->toPlainText(), QString("O'Neill gewinnt"));
}

void tst_TSelTurnierDlg::deleteTournamentOnlyAfterYes() {
    fillTournament(m_r->db, 1, {"Max"});
    fillTournament(m_r->db, 2, {"Max"});
    showDialog();
    clickCell(m_dlg->DBGridEh1, 1, 1); // tournament 1
    answer() = false;
    QTest::mouseClick(m_dlg->ClearTable, Qt::LeftButton);
    // Each of the seven counts is one row in one of the tournament's tables; all of them still
    // being 1 shows that answering no deleted nothing.
    QCOMPARE(tournamentCounts(m_r->db, 1), (QList<int>{1, 1, 1, 1, 1, 1, 1}));
    answer() = true;
    QTest::mouseClick(m_dlg->ClearTable, Qt::LeftButton);
    // Both clicks asked the question, including the one answered no.
    QCOMPARE(questions().size(), 2);
    QCOMPARE(tournamentCounts(m_r->db, 1), (QList<int>{0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(tournamentCounts(m_r->db, 2), (QList<int>{1, 1, 1, 1, 1, 1, 1}));
    QCOMPARE(m_dlg->DBGridEh1->model()->rowCount(), 1);
    // Once tournament 1 is gone, the remaining tournament 2 becomes the current one.
    QCOMPARE(m_dlg->CurrentTourID(), 2);
}

void tst_TSelTurnierDlg::driverGridInsertsAndRefusesDuplicate() {
    fillTournament(m_r->db, 1, {"Max"});
    showDialog();
    QCOMPARE(m_dlg->DBNavigator1->button(TDBNavigator::First)->toolTip(),
             QString("Erster Datensatz"));
    // Drivers are deleted through DelDriver, not through the navigator.
    QVERIFY(m_dlg->DBNavigator1->button(TDBNavigator::Delete)->isHidden());
    QTest::mouseClick(m_dlg->DBNavigator1->button(TDBNavigator::Insert), Qt::LeftButton);
    typeIntoFocus("Max");
    // The duplicate check may report only after the event loop has run, so this waits for the
    // notice.
    QTRY_COMPARE(notices().size(), 1);
    QVERIFY2(notices().first().contains("schon vergeben"), qPrintable(notices().first()));
    // After the refusal, the editor is reopened on the same cell so that a different name can be
    // typed.
    m_dlg->DBGridEh2->edit(m_dlg->DBGridEh2->currentIndex());
    typeText(QApplication::focusWidget(), "Łukasz");
    QTest::mouseClick(m_dlg->DBNavigator1->button(TDBNavigator::Post), Qt::LeftButton);
    QCOMPARE(countRows(m_r->db, "tdrivers", 1, "Łukasz"), 1);
    QCOMPARE(countRows(m_r->db, "tdrivers", 1), 2);
    // Posting returns the keyboard focus to the driver grid.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_dlg->DBGridEh2));
}

void tst_TSelTurnierDlg::deleteDriverWithResults() {
    fillTournament(m_r->db, 1, {"O'Neill", "Eva"});
    // O'Neill is in both tournaments, so the loop below checks that deleting him in tournament 1
    // leaves all four of tournament 2's tables untouched.
    fillTournament(m_r->db, 2, {"O'Neill"});
    m_dlg->ActiveTourID = 1;
    showDialog();
    QCOMPARE(driverRows(), 2);
    int row = 0;
    // Finds the row by name, since the grid's order is not what these checks depend on.
    while (m_dlg->DBGridEh2->model()->index(row, shortNameColumn()).data() != "O'Neill")
        ++row;
    clickCell(m_dlg->DBGridEh2, row, shortNameColumn());
    QTest::mouseClick(m_dlg->DelDriver, Qt::LeftButton);
    for (const char* t : {"tdrivers", "drivers", "finish", "tracks"}) {
        QCOMPARE(countRows(m_r->db, t, 1, "O'Neill"), 0);
        QCOMPARE(countRows(m_r->db, t, 2, "O'Neill"), 1);
    }
    QCOMPARE(driverRows(), 1);
    clickCell(m_dlg->DBGridEh2, 0, shortNameColumn());
    QTest::mouseClick(m_dlg->DelDriver, Qt::LeftButton);
    // With the grid empty, DelDriver is disabled; it is enabled again as soon as an inserted row
    // exists, even before that row is posted.
    QVERIFY(!m_dlg->DelDriver->isEnabled());
    QTest::mouseClick(m_dlg->DBNavigator1->button(TDBNavigator::Insert), Qt::LeftButton);
    QVERIFY(m_dlg->DelDriver->isEnabled());
    QCOMPARE(notices(), QStringList{});
}

void tst_TSelTurnierDlg::cancelKeepsActiveAndDropsUnpostedDriver() {
    fillTournament(m_r->db, 1, {"Max"});
    showDialog();
    QTest::mouseClick(m_dlg->DBNavigator1->button(TDBNavigator::Insert), Qt::LeftButton);
    typeIntoFocus("Ann");
    // Esc rejects the dialog: the unposted Ann is dropped, and ActiveTourID keeps the 0 it was
    // never moved from.
    QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
    QCOMPARE(m_dlg->ActiveTourID, 0);
    QCOMPARE(countRows(m_r->db, "tdrivers", 1), 1);
}

// A driver typed and left by a click on another row is stored, and so is a
// change of an existing row; Esc afterwards drops nothing of them.
void tst_TSelTurnierDlg::driverRowLeftIsStored() {
    fillTournament(m_r->db, 1, {"Max", "Eva"});
    showDialog();
    clickCell(m_dlg->DBGridEh2, driverRow("Max"), shortNameColumn());
    QTest::mouseClick(m_dlg->DBNavigator1->button(TDBNavigator::Insert), Qt::LeftButton);
    typeIntoFocus("Ann");
    // Leaving the new row by clicking another one posts it, before any OK.
    clickCell(m_dlg->DBGridEh2, driverRow("Eva"), shortNameColumn());
    QCOMPARE(countRows(m_r->db, "tdrivers", 1, "Ann"), 1);
    // The click's row stays the current one after the rows were read again.
    QCOMPARE(m_dlg->DBGridEh2->currentIndex().row(), driverRow("Eva"));

    const int nameColumn = static_cast<TDriverTableModel*>(m_dlg->DBGridEh2->model())
                               ->modelColumn(TDriverTableModel::Name);
    clickCell(m_dlg->DBGridEh2, driverRow("Max"), nameColumn);
    QTest::keyClick(m_dlg->DBGridEh2, Qt::Key_F2);
    // Ctrl+A selects the existing text, so the typed name replaces it instead of being added to
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus("Max Mustermann");
    // Leaving the row stores the changed name; the Esc that follows must not undo this change or
    // the earlier insert.
    clickCell(m_dlg->DBGridEh2, driverRow("Ann"), shortNameColumn());
    QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
    QCOMPARE(countRows(m_r->db, "tdrivers", 1), 3);
    QSqlQuery q = m_r->db.exec("select name from tdrivers where shortname='Max'");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("Max Mustermann"));
    QCOMPARE(notices().join('|'), QString());
}

// Max has results: renaming him is refused with a message and nothing
// changes; Neu is in no race table yet and can be renamed.
void tst_TSelTurnierDlg::driverInRaceTablesKeepsTheShortName() {
    fillTournament(m_r->db, 1, {"Max"});
    // Neu is inserted directly into TDrivers, so it has no rows in the race tables, unlike Max
    // from fillTournament.
    SqlInsert(m_r->db, "TDrivers").set("TourID", 1).set("ShortName", "Neu").exec();
    showDialog();
    clickCell(m_dlg->DBGridEh2, driverRow("Max"), shortNameColumn());
    QTest::keyClick(m_dlg->DBGridEh2, Qt::Key_F2);
    // End puts the cursor after "Max", so typing "i" makes "Maxi".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    typeIntoFocus("i");
    QTRY_COMPARE(notices().size(), 1);
    QVERIFY2(notices().first().contains("„Max“") && notices().first().contains("Ergebnisse"),
             qPrintable(notices().first()));
    // The refused rename leaves no "Maxi" in the grid, and the database check below confirms it.
    QCOMPARE(driverRow("Maxi"), -1);

    clickCell(m_dlg->DBGridEh2, driverRow("Neu"), shortNameColumn());
    QTest::keyClick(m_dlg->DBGridEh2, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus("Nina");
    QTest::mouseClick(m_dlg->OKBtn, Qt::LeftButton);
    QCOMPARE(countRows(m_r->db, "tdrivers", 1, "Max"), 1);
    QCOMPARE(countRows(m_r->db, "tdrivers", 1, "Maxi"), 0);
    QCOMPARE(countRows(m_r->db, "tdrivers", 1, "Nina"), 1);
    // Renaming Neu raised no notice; the only one is from the refusal for Max.
    QCOMPARE(notices().size(), 1);
}

// Without the mouse: Insert adds a driver, Ctrl+Delete deletes one after
// "Fahrer löschen"'s question, Tab reaches the navigator.
void tst_TSelTurnierDlg::keyboardInsertsAndDeletesDrivers() {
    fillTournament(m_r->db, 1, {"Max", "Eva"});
    showDialog();
    QTableView* grid = m_dlg->DBGridEh2;
    grid->setFocus();
    // Sets the current cell without a click, so the test stays keyboard-only.
    grid->setCurrentIndex(grid->model()->index(driverRow("Max"), shortNameColumn()));
    answer() = false;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    // The question is asked once and answered no, so Max must remain.
    QCOMPARE(questions(), QStringList{"Fahrer und Ergebnisse wirklich löschen?"});
    QCOMPARE(countRows(m_r->db, "tdrivers", 1, "Max"), 1);
    answer() = true;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(countRows(m_r->db, "tdrivers", 1, "Max"), 0);
    // A confirmed delete also removes the driver's rows in finish.
    QCOMPARE(countRows(m_r->db, "finish", 1, "Max"), 0);

    QTest::keyClick(grid, Qt::Key_Insert);
    typeIntoFocus("Ann");
    // Starting from OK, Backtab walks backwards through the focus chain until it reaches a child
    // of the navigator. The loop is capped at 20 steps, and the QCOMPARE after it reports a
    // navigator that was never reached.
    m_dlg->OKBtn->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20 && QApplication::focusWidget()->parentWidget() != m_dlg->DBNavigator1;
         ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->parentWidget(), m_dlg->DBNavigator1);
    QToolButton* post = m_dlg->DBNavigator1->button(TDBNavigator::Post);
    // Keeps stepping backwards inside the navigator until Post has the focus, and stops if the
    // focus leaves the navigator.
    while (QApplication::focusWidget() != post &&
           QApplication::focusWidget()->parentWidget() == m_dlg->DBNavigator1)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // Space activates the focused tool button, which posts Ann.
    QTest::keyClick(post, Qt::Key_Space);
    QCOMPARE(countRows(m_r->db, "tdrivers", 1, "Ann"), 1);
    QCOMPARE(notices(), QStringList{});
}

// QTEST_MAIN creates the application object and runs every private slot as a test, calling init
// and cleanup around each one.
QTEST_MAIN(tst_TSelTurnierDlg)
#include "tst_TSelTurnierDlg.moc"
