/*
 * Drives TFahrerDlg through its widgets on a fresh SQLite database for each test. init() seeds
 * three drivers with handicaps 5, -2 and 1 and hands the connection to a new dialog. After
 * hookMessageBoxes(), the tests read notices() and questions() and set answer() to reply to a
 * question. Results are read from the grid's model through shownNames() and from NameList through
 * globalRows().
 */
#include "AdminTestSupport.h"
#include "DialogTestSupport.h"
#include "DriverCsvReportDlg.h"
#include "FieldReaders.h"
#include "TDBNavigator.h"
#include "TDriverTableModel.h"
#include "TFahrerDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace DialogTestSupport;

// The global driver list as the operator uses it: grid and navigator, the
// order, print, CSV import and export; checked by rows and file bytes.
class tst_TFahrerDlg : public QObject {
    Q_OBJECT
private slots:
    // This runs once before all tests, so the hook covers every dialog below.
    void initTestCase() { hookMessageBoxes(); }
    void init();
    void cleanup();

    void gridEditsPostAndDeleteAtOnce();
    void orderByHandicapAndBackToShortNameOnShow();
    void importReportsRejectedLinesAndExportWritesTheList();
    void reportOfManyRefusedLinesScrollsAndFits();
    void namesSortAsAReaderExpects();
    void printShowsEveryRowInOrder();
    void closingDropsUnpostedRow();
    void keyboardInsertsAndDeletes();

private:
    // QVERIFY returns only from this helper. The failure is still recorded, but the calling test
    // goes on running.
    void showDialog() { QVERIFY(showActive(m_dlg.get())); }
    QStringList shownNames();
    QStringList globalRows();
    std::unique_ptr<EngineDatabase> m_r;
    std::unique_ptr<TFahrerDlg> m_dlg;
};

void tst_TFahrerDlg::init() {
    notices().clear();
    m_r = std::make_unique<EngineDatabase>();
    QCOMPARE(m_r->openEmpty(TestEngine::SQLite), QString());
    SqlInsert(m_r->db, "NameList").set("ShortName", "Max").set("Handicap", 5).exec();
    SqlInsert(m_r->db, "NameList").set("ShortName", "Zoë").set("Handicap", -2).exec();
    SqlInsert(m_r->db, "NameList").set("ShortName", "Ann").set("Handicap", 1).exec();
    m_dlg = std::make_unique<TFahrerDlg>();
    // The dialog keeps the address of m_r's connection, so m_r must outlive it.
    m_dlg->SetDatabase(&m_r->db);
}

void tst_TFahrerDlg::cleanup() {
    // The dialog is destroyed first because it points into m_r.
    m_dlg.reset();
    m_r.reset();
}

// Column 0 of the grid's model holds the short names in the order shown.
QStringList tst_TFahrerDlg::shownNames() {
    QStringList names;
    QAbstractItemModel* m = m_dlg->DBGridEh1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        names << m->index(r, 0).data().toString();
    return names;
}

QStringList tst_TFahrerDlg::globalRows() {
    QStringList rows;
    // The SQL order makes this result independent of the dialog's sort. Each row is the short name
    // and the name joined by "|".
    QSqlQuery q = m_r->db.exec("select * from namelist order by shortname");
    while (q.next())
        rows << FieldText(q, "shortname") + "|" + FieldText(q, "name");
    return rows;
}

void tst_TFahrerDlg::gridEditsPostAndDeleteAtOnce() {
    showDialog();
    TDBNavigator* nav = m_dlg->DBNavigator1;
    // Insert after Last adds the row at the end, and the typed text goes to the focused short name
    // cell. Right and F2 then open the name cell.
    QTest::mouseClick(nav->button(TDBNavigator::Last), Qt::LeftButton);
    QTest::mouseClick(nav->button(TDBNavigator::Insert), Qt::LeftButton);
    typeIntoFocus("O'Neill");
    QTest::keyClick(m_dlg->DBGridEh1, Qt::Key_Right);
    QTest::keyClick(m_dlg->DBGridEh1, Qt::Key_F2);
    typeIntoFocus("Seán O'Neill");
    // Post writes at once: globalRows reads the database, not the grid.
    QTest::mouseClick(nav->button(TDBNavigator::Post), Qt::LeftButton);
    QCOMPARE(globalRows(), (QStringList{"Ann|", "Max|", "O'Neill|Seán O'Neill", "Zoë|"}));

    QTest::mouseClick(nav->button(TDBNavigator::First), Qt::LeftButton);
    QTest::mouseClick(nav->button(TDBNavigator::Next), Qt::LeftButton); // Max
    // Delete removes the row from the table without a separate post.
    QTest::mouseClick(nav->button(TDBNavigator::Delete), Qt::LeftButton);
    QCOMPARE(globalRows(), (QStringList{"Ann|", "O'Neill|Seán O'Neill", "Zoë|"}));
    // Neither step showed a message.
    QCOMPARE(notices(), QStringList{});
}

void tst_TFahrerDlg::orderByHandicapAndBackToShortNameOnShow() {
    showDialog();
    QCOMPARE(shownNames(), (QStringList{"Ann", "Max", "Zoë"}));
    m_dlg->Sort->setFocus();
    // Three Down presses reach the fourth entry, which must be Handicap. The lowest handicap comes
    // first: -2, 1, 5.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_dlg->Sort, Qt::Key_Down); // to "Handicap"
    QCOMPARE(m_dlg->Sort->currentText(), QString("Handicap"));
    QCOMPARE(shownNames(), (QStringList{"Zoë", "Ann", "Max"}));
    // Showing the dialog again resets the order to index 0, by short name.
    m_dlg->hide();
    showDialog();
    QCOMPARE(m_dlg->Sort->currentIndex(), 0);
    QCOMPARE(shownNames(), (QStringList{"Ann", "Max", "Zoë"}));
}

void tst_TFahrerDlg::importReportsRejectedLinesAndExportWritesTheList() {
    QTemporaryDir dir;
    const QString in = dir.filePath("in.csv"), out = dir.filePath("out.csv");
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Kurzname;Name;Fahrzeug;Handicap\nŁukasz;Łukasz Nowak;Opel;0\nMax;Max Two;;1\n");
    f.close();
    // Replacing the choosers means no file dialog opens.
    m_dlg->ImportFileChooser = [&] { return in; };
    m_dlg->ExportFileChooser = [&] { return out; };
    showDialog();
    QTest::mouseClick(m_dlg->Import, Qt::LeftButton);
    // The report is a child of the dialog. findChild returns null once it has closed, which
    // QTRY_VERIFY waits for.
    auto* report = m_dlg->findChild<DriverCsvReportDlg*>();
    QVERIFY(report && report->isVisible());
    QCOMPARE(report->Counts->text(), "1 Fahrer übernommen. 1 Zeile(n) nicht übernommen:");
    QCOMPARE(report->Lines->count(), 1);
    QVERIFY2(report->Lines->item(0)->text().startsWith("Zeile 3 (Max;Max Two;;1): ") &&
                 report->Lines->item(0)->text().contains("schon vergeben"),
             qPrintable(report->Lines->item(0)->text()));
    QTest::mouseClick(report->OKBtn, Qt::LeftButton);
    QTRY_VERIFY(!m_dlg->findChild<DriverCsvReportDlg*>());
    QCOMPARE(shownNames(), (QStringList{"Ann", "Łukasz", "Max", "Zoë"}));

    QTest::mouseClick(m_dlg->Export, Qt::LeftButton);
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Export writes every row in short name order under an English header, separated by
    // semicolons, with empty fields left empty. The expected bytes include three escaped bytes
    // before the header.
    QCOMPARE(written.readAll(), QByteArray("\xEF\xBB\xBFShortName;Name;Car;Handicap\nAnn;;;1\n"
                                           "Łukasz;Łukasz Nowak;Opel;0\nMax;;;5\nZoë;;;-2\n"));
    QCOMPARE(notices(), QStringList{});
}

void tst_TFahrerDlg::reportOfManyRefusedLinesScrollsAndFits() {
    QTemporaryDir dir;
    const QString in = dir.filePath("in.csv");
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // There is no header line, and the first line is taken as a driver: 1 taken, 80 refused for
    // repeating a seeded short name.
    f.write("Ben;;;1\n");
    for (int i = 0; i < 80; ++i)
        f.write("Max;;;1\n");
    f.close();
    m_dlg->ImportFileChooser = [&] { return in; };
    showDialog();
    QTest::mouseClick(m_dlg->Import, Qt::LeftButton);
    auto* report = m_dlg->findChild<DriverCsvReportDlg*>();
    QVERIFY(report && report->isVisible());
    QCOMPARE(report->Counts->text(), "1 Fahrer übernommen. 80 Zeile(n) nicht übernommen:");
    QCOMPARE(report->Lines->count(), 80);
    // On a 1280×1024 screen with room for the title bar and the task bar.
    QVERIFY(report->frameGeometry().height() < 900);
    // The long list must scroll inside the report rather than grow it, which keeps the OK button
    // on screen.
    QVERIFY(report->OKBtn->isVisible());
    QVERIFY(report->Lines->verticalScrollBar()->maximum() > 0);
    // Return closes the report just as the OK button does.
    QTest::keyClick(report, Qt::Key_Return);
    QTRY_VERIFY(!m_dlg->findChild<DriverCsvReportDlg*>());
}

void tst_TFahrerDlg::namesSortAsAReaderExpects() {
    for (const char* name : {"Ärger", "Øye", "Łukasz", "ann"})
        SqlInsert(m_r->db, "NameList").set("ShortName", QString::fromUtf8(name)).exec();
    showDialog();
    // A code point order would put ann, Ärger, Łukasz and Øye after Zoë. Here case is ignored,
    // with lowercase first on a tie, and accented letters sort with their base letters.
    QCOMPARE(shownNames(), (QStringList{"ann", "Ann", "Ärger", "Łukasz", "Max", "Øye", "Zoë"}));
}

void tst_TFahrerDlg::printShowsEveryRowInOrder() {
    showDialog();
    // PrintTo renders this same HTML. The checks find each short name as a cell's whole text by
    // the > and < around it.
    const QString html = m_dlg->PrintHtml();
    QVERIFY(html.contains("Drivers List"));
    const int ann = html.indexOf(">Ann<"), max = html.indexOf(">Max<"), zoe = html.indexOf(">Zoë<");
    // Requiring ann > 0 also rules out -1, which means a name was not found.
    QVERIFY(ann > 0 && ann < max && max < zoe);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("list.pdf"));
    m_dlg->PrintTo(&printer);
    QFile pdf(dir.filePath("list.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Only the PDF signature is checked, not the layout.
    QVERIFY(pdf.readAll().startsWith("%PDF"));
}

void tst_TFahrerDlg::closingDropsUnpostedRow() {
    showDialog();
    QTest::mouseClick(m_dlg->DBNavigator1->button(TDBNavigator::Insert), Qt::LeftButton);
    typeIntoFocus("Neu");
    // Escape closes the dialog, and the row that was never posted must not reach the table.
    QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
    QCOMPARE(globalRows(), (QStringList{"Ann|", "Max|", "Zoë|"}));
}

// Without the mouse: Insert adds a row, Ctrl+Delete deletes the current one
// after a question, and Tab reaches the navigator's buttons.
void tst_TFahrerDlg::keyboardInsertsAndDeletes() {
    questions().clear();
    showDialog();
    QTableView* grid = m_dlg->DBGridEh1;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 0)); // Max
    // The first question is answered no, so the row stays. The second is answered yes, and the row
    // is deleted from the table at once.
    answer() = false;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(questions().size(), 1);
    QCOMPARE(shownNames(), (QStringList{"Ann", "Max", "Zoë"}));
    answer() = true;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(globalRows(), (QStringList{"Ann|", "Zoë|"}));

    QTest::keyClick(grid, Qt::Key_Insert);
    typeIntoFocus("Bob");
    QWidget* focus = nullptr;
    m_dlg->OKBtn->setFocus(Qt::TabFocusReason);
    // Backtab moves focus backward from OK until it reaches a navigator button. The limit of 20
    // presses stops a broken tab order from looping forever.
    for (int i = 0; i < 20 && !qobject_cast<TDBNavigator*>(focus ? focus->parentWidget() : nullptr);
         ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        focus = QApplication::focusWidget();
    }
    QVERIFY(focus && focus->parentWidget() == m_dlg->DBNavigator1);
    // Back to the post button, which Space presses.
    QToolButton* post = m_dlg->DBNavigator1->button(TDBNavigator::Post);
    // Focus moves back through the navigator's buttons until Post has it. If focus leaves the
    // navigator, the loop stops and the comparison fails.
    while (QApplication::focusWidget() != post && QApplication::focusWidget()->parentWidget() ==
                                                       m_dlg->DBNavigator1)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(post));
    QTest::keyClick(post, Qt::Key_Space);
    // Posting by keyboard writes the inserted row just as the mouse does.
    QCOMPARE(globalRows(), (QStringList{"Ann|", "Bob|", "Zoë|"}));
    QCOMPARE(notices(), QStringList{});
}

QTEST_MAIN(tst_TFahrerDlg)
#include "tst_TFahrerDlg.moc"
