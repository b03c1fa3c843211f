/*
 * Tests the line-up dialog against a fixture database. Each test builds a Fixture that wires eight
 * lanes, the settings, the database and a reset callback into the dialog. It then shows the
 * dialog, waits until it is active, and drives it with QTest key and mouse events or with posted
 * drag events. Results are read back from the lane edits and ticks, and after OK or Cancel from
 * the lanes, the settings and the recorded resets. Message-box notices go through a hook that init
 * installs into g_notices, so database failures can be counted without a modal box appearing.
 */
#include "LineUpFixture.h"
#include "MessageBoxes.h"
#include "TDlgZeit.h"
#include "TMAEditEx.h"
#include "TRaceDriverA.h"
#include "TSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

// The line-up dialog on a fixture database, driven by mouse and keys the
// way the operator lines up a run: drag from the list, digit and Enter
// keys, F8, the ticks, the clear button, OK and Cancel.

namespace {
// Holds the text of each notice the dialog raises. init clears it before every test, and
// okWritesLanesAndDuration and databaseErrorIsReported count its entries.
QStringList g_notices;

// The main window's side of the dialog.
struct Fixture {
    // Declared before dialog, so the database is built before the dialog and, since members are
    // destroyed in reverse order, outlives it.
    LineUpFixture data;
    // Eight lanes although only four are in use, so tests can check that lanes past ActiveTracks
    // are left untouched.
    std::array<TRaceDriverA, 8> lanes;
    TSettings settings;
    QList<bool> resets;
    TDlgZeit dialog;

    // Every lane starts as "beforeN", active, on start track 7. A test can then tell a written
    // lane from one left alone: OK rewrites StartTrack to the lane index, while Cancel leaves 7.
    Fixture() {
        std::array<TRaceDriverA*, 8> pointers;
        for (int i = 0; i < 8; ++i) {
            pointers[size_t(i)] = &lanes[size_t(i)];
            lanes[size_t(i)].SetDriverName(QStringLiteral("before%1").arg(i + 1));
            lanes[size_t(i)].SetAktiv(true);
            lanes[size_t(i)].SetStartTrack(7);
        }
        // With four tracks active, the dialog enables only edits and ticks 0 to 3.
        settings.ActiveTracks = 4;
        settings.AutoRestart = false;
        // Restart off with a delay of 7 are the values cancelWritesNothing expects to find
        // unchanged.
        settings.AutoRestartDelay = 7;
        dialog.SetLanes(pointers);
        dialog.SetSettings(&settings);
        dialog.SetDatabase(&data.db);
        // Records each reset's clearTotals argument. An accepted OK is expected to add exactly one
        // true; Cancel and a refused OK add nothing.
        dialog.SetResetRaceDisplay([this](bool clearTotals) { resets << clearTotals; });
        dialog.SetActiveTable(LineUpFixture::TourID, LineUpFixture::TabID);
        // Default duration of five minutes; tests that need another set Zeit before showing, since
        // showing reads it.
        dialog.Zeit->setText(QStringLiteral("00:05:00"));
    }
    // Returns false if the dialog did not become active in time. Tests wrap it in QVERIFY so that
    // key events really reach the dialog.
    bool show() {
        dialog.show();
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }
    // Reads only the first four lanes, matching ActiveTracks = 4.
    QStringList laneNames() const {
        QStringList names;
        for (int i = 0; i < 4; ++i)
            names << dialog.Edit[size_t(i)]->text();
        return names;
    }
    QList<bool> ticks() const {
        QList<bool> result;
        for (int i = 0; i < 4; ++i)
            result << dialog.Aktiv[size_t(i)]->isChecked();
        return result;
    }
    // Returns the first exact match in column 0, or nullptr when no row carries the name.
    QTreeWidgetItem* item(const QString& name) const {
        const auto found = dialog.Liste->findItems(name, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Clicks the centre of the item's rectangle on the viewport, the widget of an item view that
    // receives mouse events; the click both selects the item and makes it current.
    void clickItem(const QString& name) {
        QTreeWidget* list = dialog.Liste;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item(name)).center());
    }
    // Drags the list's selected driver onto a lane: what Qt's drag carries
    // from the list, posted as the enter, move and drop events a desktop
    // would send (the offscreen platform has no drag and drop of its own).
    bool dragSelectedOnto(int lane) {
        // The list's own model builds the mime data from the selected indexes, so the drop carries
        // the same format as a real drag from the list. The caller owns what mimeData returns,
        // hence the unique_ptr.
        QTreeWidget* list = dialog.Liste;
        std::unique_ptr<QMimeData> mime(
            list->model()->mimeData(list->selectionModel()->selectedIndexes()));
        return dropOnto(lane, mime.get());
    }
    // Sends enter, move and drop in that order and stops at the first event the lane edit does not
    // accept. The result is true only if all three were accepted, which lets tests assert a
    // refusal.
    bool dropOnto(int lane, const QMimeData* mime) {
        QLineEdit* edit = dialog.Edit[size_t(lane)];
        const QPoint at = edit->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &drop);
        return drop.isAccepted();
    }
};
} // namespace

// Runs against a TestEngine passed in by the main macro; initTestCase skips the whole class when
// the fixture cannot use that engine.
class tst_TDlgZeit : public QObject {
    Q_OBJECT
public:
    explicit tst_TDlgZeit(TestEngine engine) : m_engine(engine) {}

private slots:
    void initTestCase() {
        // An empty reason means the engine is usable; any other text becomes the skip message.
        const QString why = LineUpFixture::Use(m_engine);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void init();
    void showingListsDriversAndKeepsLineUp();
    void dragAndDrop();
    void keyboardOnly();
    void ticksFollowNames();
    void nextGroupAndClear();
    void okWritesLanesAndDuration_data();
    void okWritesLanesAndDuration();
    void okWithoutLaneStaysOpen();
    void cancelWritesNothing();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void databaseErrorIsReported();

private:
    TestEngine m_engine;
};

void tst_TDlgZeit::init() {
    // Counts each test run for this engine.
    ++engineTestsRan(m_engine);
    g_notices.clear();
    // Replaces the message box with a recorder that keeps only the text and ignores the title.
    MessageBoxHooks::setNoticeHook([](const QString&, const QString& text) { g_notices << text; });
}

void tst_TDlgZeit::showingListsDriversAndKeepsLineUp() {
    Fixture f;
    // Restart on, a delay of 12 and a zero duration are set before showing, to check that showing
    // copies the settings into Restart and Delay and turns a zero duration into 00:02:00.
    f.settings.AutoRestart = true;
    f.settings.AutoRestartDelay = 12;
    f.dialog.Zeit->setText(QStringLiteral("00:00:00"));
    QVERIFY(f.show());
    QCOMPARE(f.dialog.windowTitle(), "Neuer Start");
    // By group, then by the renumbered tournament place.
    QStringList rows;
    for (int i = 0; i < f.dialog.Liste->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = f.dialog.Liste->topLevelItem(i);
        // Joins name and the two other columns with '|', so order and contents are compared as one
        // list.
        rows << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2);
    }
    QCOMPARE(rows, QStringList({"Anna|2|A", "Ben|2|A", "Cleo|3|A", "Ida|1|B", "Hugo|1|B",
                                "Gus|1|B", "Finn|1|B", "Emil|1|B", "Dora|1|B", "O'Neil|5|C"}));
    // Showing gives the list the focus with the first row current, so digit keys work at once.
    QCOMPARE(QApplication::focusWidget(), f.dialog.Liste);
    QCOMPARE(f.dialog.Liste->currentItem()->text(0), "Anna");
    QCOMPARE(f.dialog.Zeit->text(), "00:02:00"); // a zero duration
    QVERIFY(f.dialog.Restart->isChecked());
    QCOMPARE(f.dialog.Delay->text(), "12");
    // Checks all eight lanes: only the four in use are enabled.
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(f.dialog.Edit[size_t(i)]->isEnabled(), i < 4);
        QCOMPARE(f.dialog.Aktiv[size_t(i)]->isEnabled(), i < 4);
    }

    // The line-up is offered again at the next showing.
    QTest::keyClick(f.dialog.Liste, Qt::Key_2);
    f.dialog.reject();
    QVERIFY(f.show());
    QCOMPARE(f.laneNames(), QStringList({"", "Anna", "", ""}));
    QCOMPARE(f.ticks(), QList<bool>({false, true, false, false}));
}

void tst_TDlgZeit::dragAndDrop() {
    Fixture f;
    QVERIFY(f.show());
    f.clickItem("Ben");
    QCOMPARE(f.dialog.Liste->currentItem()->text(0), "Ben");
    // Lane arguments are zero-based: 1 is lane 2.
    QVERIFY(f.dragSelectedOnto(1));
    QCOMPARE(f.laneNames(), QStringList({"", "Ben", "", ""}));
    QCOMPARE(f.ticks(), QList<bool>({false, true, false, false}));

    // Ben is on lane 2 already: lane 4 refuses him.
    QVERIFY(!f.dragSelectedOnto(3));
    QCOMPARE(f.dialog.Edit[3]->text(), "");

    // Another driver over Ben takes lane 2.
    f.clickItem("O'Neil");
    QVERIFY(f.dragSelectedOnto(1));
    QCOMPARE(f.laneNames(), QStringList({"", "O'Neil", "", ""}));

    // Text dragged from elsewhere is no driver.
    QMimeData text;
    text.setText(QStringLiteral("Anna"));
    QVERIFY(!f.dropOnto(0, &text));
    QCOMPARE(f.dialog.Edit[0]->text(), "");
}

void tst_TDlgZeit::keyboardOnly() {
    Fixture f;
    QVERIFY(f.show());
    QTreeWidget* list = f.dialog.Liste;
    // A digit puts the current driver on that lane and moves on to the next.
    QTest::keyClick(list, Qt::Key_3);                      // Anna on lane 3
    QTest::keyClick(list, Qt::Key_1);                      // Ben on lane 1
    QTest::keyClick(list, Qt::Key_5);                      // lane 5 is not in use
    QCOMPARE(list->currentItem()->text(0), "Cleo");
    QTest::keyClick(list, Qt::Key_Down);                   // Ida
    QTest::keyClick(list, Qt::Key_Return);                 // on the first free lane, 2
    QCOMPARE(f.laneNames(), QStringList({"Ben", "Ida", "Anna", ""}));
    QCOMPARE(f.ticks(), QList<bool>({true, true, true, false}));

    // A driver already placed is refused everywhere.
    list->setCurrentItem(f.item("Anna"));
    QTest::keyClick(list, Qt::Key_4);
    QCOMPARE(f.dialog.Edit[3]->text(), "");

    // In a lane, Delete empties it and Enter takes the list's driver.
    QTest::keyClick(list, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.dialog.Edit[0]);
    QTest::keyClick(f.dialog.Edit[0], Qt::Key_Delete);
    QCOMPARE(f.laneNames(), QStringList({"", "Ida", "Anna", ""}));
    QCOMPARE(f.ticks(), QList<bool>({false, true, true, false}));
    list->setCurrentItem(f.item("Hugo"));
    QTest::keyClick(f.dialog.Edit[0], Qt::Key_Return);
    QCOMPARE(f.laneNames(), QStringList({"Hugo", "Ida", "Anna", ""}));

    // The ticks by Space, and OK by keys alone.
    f.dialog.Aktiv[2]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.dialog.Aktiv[2], Qt::Key_Space);
    QCOMPARE(f.laneNames(), QStringList({"Hugo", "Ida", "", ""}));
    f.dialog.OKBtn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.dialog.OKBtn, Qt::Key_Space);
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f.lanes[0].DriverName(), "Hugo");
    QCOMPARE(f.lanes[1].DriverName(), "Ida");
}

void tst_TDlgZeit::ticksFollowNames() {
    Fixture f;
    QVERIFY(f.show());
    QCheckBox* box = f.dialog.Aktiv[0];
    // Aims 8 pixels in from the left edge, at mid height, to land on the check indicator rather
    // than the label.
    const QPoint indicator(box->rect().left() + 8, box->rect().center().y());
    // A lane without a name cannot be ticked.
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
    QVERIFY(!box->isChecked());
    // Unticking a lane empties it.
    QTest::keyClick(f.dialog.Liste, Qt::Key_1);
    QVERIFY(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
    QVERIFY(!box->isChecked());
    QCOMPARE(f.dialog.Edit[0]->text(), "");
}

void tst_TDlgZeit::nextGroupAndClear() {
    Fixture f;
    QVERIFY(f.show());
    QTest::keyClick(f.dialog.Liste, Qt::Key_1); // replaced by F8
    // Sent to the dialog itself rather than the list, so F8 works from anywhere in the dialog.
    QTest::keyClick(&f.dialog, Qt::Key_F8);
    // Group B has the fewest starts: its four best-placed on the four lanes.
    QCOMPARE(f.laneNames(), QStringList({"Ida", "Hugo", "Gus", "Finn"}));
    QCOMPARE(f.ticks(), QList<bool>({true, true, true, true}));
    QCOMPARE(f.dialog.Gruppe->text(), "Gruppe B");

    // ClearEdit empties every lane, unticks them and blanks the Gruppe label.
    QTest::mouseClick(f.dialog.ClearEdit, Qt::LeftButton);
    QCOMPARE(f.laneNames(), QStringList({"", "", "", ""}));
    QCOMPARE(f.ticks(), QList<bool>({false, false, false, false}));
    QCOMPARE(f.dialog.Gruppe->text(), "");

    // The button does the same as F8; a table without drivers fills nothing.
    QTest::mouseClick(f.dialog.NextGrp, Qt::LeftButton);
    QCOMPARE(f.dialog.Edit[0]->text(), "Ida");
    // At this point the lanes still hold group B. That they end up empty shows NextGrp clears the
    // lanes even when the table has nothing to fill.
    f.dialog.SetActiveTable(LineUpFixture::TourID, 5);
    QTest::mouseClick(f.dialog.NextGrp, Qt::LeftButton);
    QCOMPARE(f.laneNames(), QStringList({"", "", "", ""}));
    QCOMPARE(f.dialog.Gruppe->text(), "");
}

void tst_TDlgZeit::okWritesLanesAndDuration_data() {
    QTest::addColumn<QString>("duration");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("expectedDuration");
    QTest::addColumn<int>("countdown");
    // Trace: with restart on, the countdown equals the typed delay, 20. Without restart the
    // countdown is 0 but the delay is still saved. An empty duration becomes 00:02:00, and -3 is
    // saved as max(0, -3) = 0.
    QTest::newRow("restart after 20 s") << "01:30:15" << true << "20" << "01:30:15" << 20;
    QTest::newRow("no restart keeps the delay") << "00:05:00" << false << "20" << "00:05:00" << 0;
    QTest::newRow("zero duration, negative delay") << "" << true << "-3" << "00:02:00" << 0;
}

// Trace: F8 gives Ida, Hugo, Gus, Finn. Unticking lane 3 empties Gus, clearing Edit[1] drops Hugo,
// and key 2 puts O'Neil there, giving Ida, O'Neil, empty, Finn.
void tst_TDlgZeit::okWritesLanesAndDuration() {
    QFETCH(QString, duration);
    QFETCH(bool, restart);
    QFETCH(QString, delay);
    QFETCH(int, countdown);
    Fixture f;
    f.dialog.Zeit->setText(duration);
    QVERIFY(f.show());
    QTest::keyClick(f.dialog.Liste, Qt::Key_F8); // Ida, Hugo, Gus, Finn
    // Lane 3 sits this run out; O'Neil drives on lane 2.
    f.dialog.Aktiv[2]->click();
    f.dialog.Edit[1]->clear();
    f.dialog.Liste->setCurrentItem(f.item("O'Neil"));
    QTest::keyClick(f.dialog.Liste, Qt::Key_2);
    f.dialog.Restart->setFocus(Qt::TabFocusReason);
    // Restart starts from the Fixture's false, so Space is pressed only when the row wants it on.
    if (f.dialog.Restart->isChecked() != restart)
        QTest::keyClick(f.dialog.Restart, Qt::Key_Space);
    f.dialog.Delay->setFocus(Qt::TabFocusReason);
    // Delay holds the Fixture's one-digit 7, which this Backspace removes before the row's delay
    // is typed.
    QTest::keyClick(f.dialog.Delay, Qt::Key_Backspace);
    QTest::keyClicks(f.dialog.Delay, delay);

    QTest::mouseClick(f.dialog.OKBtn, Qt::LeftButton);
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!f.dialog.isVisible());
    const QStringList names{"Ida", "O'Neil", "", "Finn"};
    for (int i = 0; i < 4; ++i) {
        const TRaceDriverA& lane = f.lanes[size_t(i)];
        QCOMPARE(lane.DriverName(), names[i]);
        QCOMPARE(lane.Aktiv(), i != 2);
        // OK rewrites each used lane's start track from 7 to its zero-based index.
        QCOMPARE(lane.StartTrack(), i);
        // Full name and car are looked up in the fixture database on OK; an empty lane gets empty
        // strings.
        QCOMPARE(lane.FullName(), names[i].isEmpty() ? "" : names[i] + " Full");
        QCOMPARE(lane.Car(), names[i].isEmpty() ? "" : names[i] + "'s car");
    }
    QCOMPARE(f.lanes[4].DriverName(), "before5"); // not in use: untouched
    QCOMPARE(f.resets, QList<bool>{true});
    // RunDuration is turned back into hh:mm:ss text, so that it can be compared with the row's
    // expected string.
    QTEST(StartLineUp::DurationText(f.dialog.RunDuration()), "expectedDuration");
    QCOMPARE(f.dialog.RestartCountdown(), countdown);
    QCOMPARE(f.settings.AutoRestart, restart);
    QCOMPARE(f.settings.AutoRestartDelay, std::max(0, delay.toInt()));
    QVERIFY(g_notices.isEmpty());
}

void tst_TDlgZeit::okWithoutLaneStaysOpen() {
    Fixture f;
    QVERIFY(f.show());
    // With every lane empty, OK is refused: the dialog stays open, the focus moves to the first
    // tick, and neither the lanes nor the resets change.
    QTest::mouseClick(f.dialog.ClearEdit, Qt::LeftButton);
    QTest::mouseClick(f.dialog.OKBtn, Qt::LeftButton);
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(QApplication::focusWidget(), f.dialog.Aktiv[0]);
    QCOMPARE(f.lanes[0].DriverName(), "before1");
    QVERIFY(f.resets.isEmpty());
}

void tst_TDlgZeit::enterPressesTheFocusedButton_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("key");
    // The key is stored as int and cast back to Qt::Key. Keypad Enter is sent with KeypadModifier,
    // as a real keypad press carries it.
    QTest::newRow("OK, Return") << true << int(Qt::Key_Return);
    QTest::newRow("OK, keypad Enter") << true << int(Qt::Key_Enter);
    QTest::newRow("Abbrechen, Return") << false << int(Qt::Key_Return);
}

// Tab to OK or "Abbrechen", Enter: the button is pressed, as by Space.
void tst_TDlgZeit::enterPressesTheFocusedButton() {
    QFETCH(bool, ok);
    QFETCH(int, key);
    Fixture f;
    QVERIFY(f.show());
    QTest::keyClick(f.dialog.Liste, Qt::Key_F8);
    QPushButton* button = ok ? f.dialog.OKBtn : f.dialog.Button2;
    f.dialog.Delay->setFocus(Qt::TabFocusReason);
    // From Delay, one Tab reaches OK and a second one reaches Button2 ("Abbrechen").
    QTest::keyClick(f.dialog.Delay, Qt::Key_Tab);
    if (!ok)
        QTest::keyClick(f.dialog.OKBtn, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
    QTest::keyClick(button, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
    // Lane 0 holds F8's first driver after OK, or keeps its Fixture name after Abbrechen.
    QCOMPARE(f.lanes[0].DriverName(), ok ? QString("Ida") : QString("before1"));
}

void tst_TDlgZeit::cancelWritesNothing() {
    Fixture f;
    QVERIFY(f.show());
    // F8 and the toggled Restart change only what the dialog shows; Cancel must leave the lanes,
    // the settings and the resets as the Fixture set them.
    QTest::keyClick(f.dialog.Liste, Qt::Key_F8);
    f.dialog.Restart->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.dialog.Restart, Qt::Key_Space);
    QTest::mouseClick(f.dialog.Button2, Qt::LeftButton);
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(f.lanes[size_t(i)].DriverName(), QStringLiteral("before%1").arg(i + 1));
        QCOMPARE(f.lanes[size_t(i)].StartTrack(), 7);
    }
    QVERIFY(f.resets.isEmpty());
    QVERIFY(!f.settings.AutoRestart);
    QCOMPARE(f.settings.AutoRestartDelay, 7);
}

void tst_TDlgZeit::databaseErrorIsReported() {
    Fixture f;
    QVERIFY(f.show());
    QTest::keyClick(f.dialog.Liste, Qt::Key_F8);
    // Hidden rather than rejected, so the F8 line-up is offered again when the dialog is reshown
    // with the broken database.
    f.dialog.hide();
    // Without its driver tables the list stays empty and OK still writes
    // the lanes, full names left empty; every failure is reported.
    f.data.db.exec(QStringLiteral("drop table drivers"));
    // Showing reloads the list, and the failed load gives the first notice.
    QVERIFY(f.show());
    QCOMPARE(f.dialog.Liste->topLevelItemCount(), 0);
    QCOMPARE(g_notices.size(), 1);
    QTest::mouseClick(f.dialog.OKBtn, Qt::LeftButton);
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f.lanes[0].DriverName(), "Ida");
    QCOMPARE(f.lanes[0].FullName(), "");
    // The count rises from 1 to 5 on OK, with four lanes filled by F8.
    QCOMPARE(g_notices.size(), 5);
}

// Builds main with a QApplication, which widgets need, and passes the engine to the test class.
KARTELLO_ENGINE_TEST_MAIN_APP(tst_TDlgZeit, QApplication)
#include "tst_TDlgZeit.moc"
