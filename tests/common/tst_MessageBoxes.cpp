/*
 * Tests the program's message box functions by letting the real modal box open and acting on it
 * from a zero-delay timer that fires inside the box's own event loop. noticeBox and askYesNo
 * record the caption, icon and buttons and close the box in each way an operator can; askYesNo
 * also checks the answer each way gives. reportError swaps the box for a hook that records caption
 * and text, and checks the text each kind of error produces.
 */
#include "ConvertError.h"
#include "DbError.h"
#include "DbOpenError.h"
#include "MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// Acts on the modal box once its event loop runs.
void whenBoxShows(std::function<void(QMessageBox*)> act) {
    // A zero timer fires only once an event loop runs, here the modal box's own exec, and by then
    // the box is the active modal widget.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // QVERIFY inside the lambda records the failure and returns from the lambda only.
        QVERIFY(box);
        act(box);
    });
}

// Filled by the notice hook that reportError installs.
QStringList g_notices; // "caption|text"
} // namespace

class tst_MessageBoxes : public QObject {
    Q_OBJECT
private slots:
    void noticeBox();
    void askYesNo_data();
    void askYesNo();
    void reportError_data();
    void reportError();
};

void tst_MessageBoxes::noticeBox() {
    // A wait cursor is set first, so the test can see ShowNotice remove it while the box shows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool cursorCleared = false;
    whenBoxShows([&](QMessageBox* box) {
        title = box->windowTitle();
        icon = box->icon();
        cursorCleared = !QApplication::overrideCursor();
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->text(), QString("Fertig."));
        // Return presses the only button, which closes the box and lets ShowNotice return.
        QTest::keyClick(box, Qt::Key_Return);
    });
    ShowNotice("Fertig.");
    QCOMPARE(title, QString("Hinweis"));
    QCOMPARE(icon, QMessageBox::Information);
    QVERIFY(cursorCleared);
    QVERIFY(!QApplication::overrideCursor()); // not restored afterwards
}

void tst_MessageBoxes::askYesNo_data() {
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("expected");
    // how picks the way to close the box: 0 Return on the default button, 1 Space on No, 2 Escape,
    // 3 close(); only Return gives true.
    QTest::newRow("Return on Yes") << 0 << true;
    QTest::newRow("Space on No") << 1 << false;
    QTest::newRow("Escape") << 2 << false;
    QTest::newRow("close box") << 3 << false;
}

void tst_MessageBoxes::askYesNo() {
    QFETCH(int, how);
    QFETCH(bool, expected);
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenBoxShows([&](QMessageBox* box) {
        title = box->windowTitle();
        icon = box->icon();
        QCOMPARE(box->buttons().size(), 2);
        switch (how) {
        case 0:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case 1:
            // Space activates the focused button, so No takes the focus first.
            box->button(QMessageBox::No)->setFocus();
            QTest::keyClick(box->button(QMessageBox::No), Qt::Key_Space);
            break;
        case 2:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        default:
            box->close();
        }
    });
    QCOMPARE(AskYesNo("Wirklich?"), expected);
    QCOMPARE(title, QString("Frage:"));
    QCOMPARE(icon, QMessageBox::Question);
}

void tst_MessageBoxes::reportError_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    // The program's errors for the operator: a sentence, then the engine's words.
    QTest::newRow("database error") << 0
                                    << "Die Datenbank meldet einen Fehler:\nUnable to execute "
                                       "statement: no such table: Drivers";
    QTest::newRow("unreadable value") << 1 << "'abc' ist keine gültige ganze Zahl.";
    QTest::newRow("failed open")
        << 2 << "Die Datenbank kann nicht geöffnet werden:\nKartello.db: file is not a database";
    // Anything else is a fault of the program: its type tells where to look.
    QTest::newRow("standard error") << 3 << "std::runtime_error boom";
}

void tst_MessageBoxes::reportError() {
    QFETCH(int, kind);
    QFETCH(QString, expected);
    g_notices.clear();
    // The hook stands in for the box, so ReportError records instead of waiting for a click.
    MessageBoxHooks::setNoticeHook(
        [](const QString& caption, const QString& text) { g_notices << caption + "|" + text; });
    switch (kind) {
    case 0:
        ReportError(DbError(QSqlError("Unable to execute statement", "no such table: Drivers",
                                      QSqlError::StatementError)));
        break;
    case 1:
        ReportError(ConvertError("'abc' ist keine gültige ganze Zahl."));
        break;
    case 2:
        ReportError(DbOpenError("Kartello.db: file is not a database"));
        break;
    default:
        ReportError(std::runtime_error("boom"));
    }
    // The hook is cleared before the comparison, so a failed check cannot leave it active for
    // later tests.
    MessageBoxHooks::setNoticeHook(nullptr);
    // Exactly one notice is expected, captioned "Hinweis".
    QCOMPARE(g_notices, QStringList("Hinweis|" + expected));
}

QTEST_MAIN(tst_MessageBoxes)
#include "tst_MessageBoxes.moc"
