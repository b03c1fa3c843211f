/*
 * Qt Test cases that drive the training dialog the way an operator would and check what it writes
 * back. A Fixture gives the dialog eight lanes and callbacks for the active track count, the race
 * display reset and track power, and records each request. Each test shows the dialog, types or
 * clicks, and compares edits, tick boxes, lanes and recorded calls. Notices are routed into a list
 * before every test, so refused input is checked without a modal box. A translator that answers
 * only for the dialog's context checks that a language change relabels the widgets.
 */
#include "MessageBoxes.h"
#include "TDlgTraining.h"
#include "TMAEditEx.h"
#include "TRaceDriverA.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>
#include <memory>

namespace {
// Collects the text of every notice the dialog raises; init empties it before each test, so a
// count never carries over from an earlier test.
QStringList g_notices;
// Matches the notice hook's signature; the title is dropped because the tests only look at the
// text.
void recordNotice(const QString&, const QString& text) {
    g_notices << text;
}

// The main window's side of the dialog: eight lanes, the number of lanes in
// use, and records of what the dialog asked of it.
struct Fixture {
    // The dialog gets pointers into this array. Members are destroyed in reverse order, so the
    // dialog, declared later, goes before the lanes it points to.
    std::array<TRaceDriverA, 8> lanes;
    // Read through the callback set in the constructor; tests change it between showings to check
    // that the dialog reads it again each time.
    int activeTracks = 4;
    // One entry per reset request, holding its clearTotals argument; an accepted OK adds exactly
    // one true.
    QList<bool> resets;
    int powerToggles = 0;
    TDlgTraining dialog;

    Fixture() {
        std::array<TRaceDriverA*, 8> pointers;
        for (int i = 0; i < 8; ++i) {
            pointers[i] = &lanes[i];
            // Every lane starts named "beforeN" and active, so a test can tell lanes the dialog
            // left alone from lanes it wrote.
            lanes[i].SetDriverName(QStringLiteral("before%1").arg(i + 1));
            lanes[i].SetAktiv(true);
        }
        dialog.SetLanes(pointers);
        // These lambdas capture this, so they stay valid only while this Fixture lives at its
        // address.
        dialog.SetActiveTracksSource([this] { return activeTracks; });
        dialog.SetResetRaceDisplay([this](bool clearTotals) { resets << clearTotals; });
        dialog.SetPowerToggle([this] { ++powerToggles; });
    }
    // Returns whether the dialog became the active window; the key and focus checks need it
    // active.
    bool show() {
        dialog.show();
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }
    // Types into a field the way the operator does: click into it with Tab
    // order focus (the text gets selected) and type over it.
    void typeInto(QWidget* field, const QString& keys) {
        field->setFocus(Qt::TabFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        // With the text selected, Backspace removes the old entry, so an empty keys string leaves
        // the field empty, as the "empty counts as 0" row needs.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, keys);
    }
};

// English for the dialog's texts, standing in for the translation file.
class EnglishTranslator : public QTranslator {
public:
    // Reports itself non-empty even though no translation file is loaded.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        // An empty result means no translation, so texts from other contexts keep their source
        // text.
        if (qstrcmp(context, "TDlgTraining") != 0)
            return {};
        static const QHash<QString, QString> english{
            {"Laufzeit:", "Limit:"},
            {"min. (0 = Ohne Limit)", "min. (0 = no limit)"},
            {"sec. (0 = Kein Neustart)", "sec. (0 = no restart)"},
            {"Fahrer", "Driver"},
            {"Bahn%1:", "Track%1:"},
            {"Aktiv", "Active"},
            {"Abbrechen", "Cancel"},
        };
        // Sources not in the table also get an empty result and stay German, e.g. the "Training"
        // title.
        return english.value(QString::fromUtf8(source));
    }
};
} // namespace

// Each private slot is one test; QtTest calls init before each of them.
class tst_TDlgTraining : public QObject {
    Q_OBJECT

private slots:
    void init();
    void firstShowingFillsLanesInUse();
    void laneCountChangesBetweenShowings();
    void okWritesLanesInUse();
    void noLaneTickedStaysOpen();
    void clearEdit();
    void times_data();
    void times();
    void cancelChangesNothing();
    void keys();
    void retranslates();
};

// Routes notices to recordNotice, so a refusal shows up in g_notices rather than opening a box.
void tst_TDlgTraining::init() {
    g_notices.clear();
    MessageBoxHooks::setNoticeHook(recordNotice);
}

// With activeTracks at 4, lanes 1 to 4 get "Fahrer1".."Fahrer4", ticked, on white; lanes 5 to 8
// are empty and disabled.
void tst_TDlgTraining::firstShowingFillsLanesInUse() {
    Fixture f;
    QVERIFY(f.show());
    QCOMPARE(f.dialog.windowTitle(), "Training");
    // The expected gray is read from the dialog's own Window colour, so the check follows the
    // style in use.
    const QColor gray = f.dialog.palette().color(QPalette::Window);
    for (int i = 0; i < 8; ++i) {
        const bool inUse = i < 4;
        QCOMPARE(f.dialog.Edit[i]->text(), inUse ? QStringLiteral("Fahrer%1").arg(i + 1) : "");
        QCOMPARE(f.dialog.Edit[i]->isEnabled(), inUse);
        QCOMPARE(f.dialog.Edit[i]->palette().color(QPalette::Base),
                 inUse ? QColor(Qt::white) : gray);
        QCOMPARE(f.dialog.Aktiv[i]->isChecked(), inUse);
        QCOMPARE(f.dialog.Aktiv[i]->isEnabled(), inUse);
    }
    QCOMPARE(f.dialog.Zeit->text(), "0");
    QCOMPARE(f.dialog.Pause->text(), "0");
    QCOMPARE(QApplication::focusWidget(), f.dialog.Zeit);
}

void tst_TDlgTraining::laneCountChangesBetweenShowings() {
    Fixture f;
    QVERIFY(f.show());
    f.typeInto(f.dialog.Edit[1], "Anna");
    f.dialog.Aktiv[2]->setFocus();
    QTest::keyClick(f.dialog.Aktiv[2], Qt::Key_Space);
    f.dialog.hide();

    // 4 -> 6: names and ticks of lanes 1 to 4 stay, lanes 5 and 6 get defaults.
    f.activeTracks = 6;
    QVERIFY(f.show());
    // "Anna" typed into lane 2 and the tick removed from lane 3 by Space both survive the growth
    // to six lanes.
    const QStringList names{"Fahrer1", "Anna", "Fahrer3", "Fahrer4", "Fahrer5", "Fahrer6", "", ""};
    const QList<bool> ticks{true, true, false, true, true, true, false, false};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(f.dialog.Edit[i]->text(), names[i]);
        QCOMPARE(f.dialog.Aktiv[i]->isChecked(), ticks[i]);
        QCOMPARE(f.dialog.Edit[i]->isEnabled(), i < 6);
    }
    f.dialog.hide();

    // 6 -> 2: lanes 3 to 6 are emptied; back to 4 they come back with defaults.
    f.activeTracks = 2;
    QVERIFY(f.show());
    // Shrinking empties the lanes beyond the count, so growing back to 4 refills lane 3 with its
    // default name and tick instead of its earlier unticked state.
    QCOMPARE(f.dialog.Edit[2]->text(), "");
    QVERIFY(!f.dialog.Aktiv[2]->isChecked());
    f.dialog.hide();
    f.activeTracks = 4;
    QVERIFY(f.show());
    QCOMPARE(f.dialog.Edit[2]->text(), "Fahrer3");
    QVERIFY(f.dialog.Aktiv[2]->isChecked());
}

void tst_TDlgTraining::okWritesLanesInUse() {
    Fixture f;
    QVERIFY(f.show());
    // Outer spaces are trimmed but the inner one stays; the lane-3 entry is blank.
    f.typeInto(f.dialog.Edit[0], "  Anna Lena ");
    f.typeInto(f.dialog.Edit[2], "  ");
    f.dialog.Aktiv[1]->setFocus();
    QTest::keyClick(f.dialog.Aktiv[1], Qt::Key_Space);
    QTest::mouseClick(f.dialog.OKBtn, Qt::LeftButton);

    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!f.dialog.isVisible());
    // Trimmed in the edit and on the lane.
    QCOMPARE(f.dialog.Edit[0]->text(), "Anna Lena");
    QCOMPARE(f.lanes[0].DriverName(), "Anna Lena");
    QVERIFY(f.lanes[0].Aktiv());
    // Unticked: empty name and inactive on the lane, the name kept for next time.
    QCOMPARE(f.lanes[1].DriverName(), "");
    QVERIFY(!f.lanes[1].Aktiv());
    QCOMPARE(f.dialog.Edit[1]->text(), "Fahrer2");
    // A blank name runs as an empty name.
    QCOMPARE(f.lanes[2].DriverName(), "");
    QVERIFY(f.lanes[2].Aktiv());
    QCOMPARE(f.lanes[3].DriverName(), "Fahrer4");
    // Lanes not in use are not touched.
    for (int i = 4; i < 8; ++i) {
        QCOMPARE(f.lanes[i].DriverName(), QStringLiteral("before%1").arg(i + 1));
        QVERIFY(f.lanes[i].Aktiv());
    }
    // Exactly one reset request, asking for totals to be cleared.
    QCOMPARE(f.resets, QList<bool>{true});

    // Shown again, the blank lane gets its default name back; the rest stays.
    QVERIFY(f.show());
    QCOMPARE(f.dialog.Edit[0]->text(), "Anna Lena");
    QVERIFY(!f.dialog.Aktiv[1]->isChecked());
    QCOMPARE(f.dialog.Edit[2]->text(), "Fahrer3");
}

// All four lanes in use are unticked, then Return in Zeit presses the default OK button.
void tst_TDlgTraining::noLaneTickedStaysOpen() {
    Fixture f;
    QVERIFY(f.show());
    for (int i = 0; i < 4; ++i) {
        f.dialog.Aktiv[i]->setFocus();
        QTest::keyClick(f.dialog.Aktiv[i], Qt::Key_Space);
    }
    f.dialog.Zeit->setFocus();
    QTest::keyClick(f.dialog.Zeit, Qt::Key_Return);

    QVERIFY(f.dialog.isVisible());
    // The refusal gives no notice; it only moves focus to the first tick box and sends no reset.
    QCOMPARE(QApplication::focusWidget(), f.dialog.Aktiv[0]);
    QVERIFY(g_notices.isEmpty());
    QVERIFY(f.resets.isEmpty());
    // The lanes in use were written all the same.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!f.lanes[i].Aktiv());
        QCOMPARE(f.lanes[i].DriverName(), "");
    }
    QVERIFY(f.lanes[4].Aktiv());

    // Ticking one lane lets the dialog close.
    QTest::keyClick(f.dialog.Aktiv[0], Qt::Key_Space);
    QTest::mouseClick(f.dialog.OKBtn, Qt::LeftButton);
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QVERIFY(f.lanes[0].Aktiv());
    QVERIFY(!f.lanes[1].Aktiv());
}

void tst_TDlgTraining::clearEdit() {
    Fixture f;
    f.activeTracks = 2;
    QVERIFY(f.show());
    // ClearEdit empties and unticks all eight lanes, so the following OK is refused like a dialog
    // with no lane ticked.
    QTest::mouseClick(f.dialog.ClearEdit, Qt::LeftButton);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(f.dialog.Edit[i]->text(), "");
        QVERIFY(!f.dialog.Aktiv[i]->isChecked());
    }
    QTest::mouseClick(f.dialog.OKBtn, Qt::LeftButton);
    QVERIFY(f.dialog.isVisible());
    f.dialog.hide();
    // Emptied lanes in use are refilled with default names and ticks on the next showing.
    QVERIFY(f.show());
    QCOMPARE(f.dialog.Edit[0]->text(), "Fahrer1");
    QCOMPARE(f.dialog.Edit[1]->text(), "Fahrer2");
    QVERIFY(f.dialog.Aktiv[1]->isChecked());
}

void tst_TDlgTraining::times_data() {
    QTest::addColumn<QString>("zeit");
    QTest::addColumn<QString>("pause");
    // Names the field expected to be refused, "Zeit" or "Pause"; minutes and pauseSeconds are
    // checked only on accepted rows.
    QTest::addColumn<QString>("refusedField"); // empty: accepted
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("pauseSeconds");
    QTest::newRow("no limit, no restart") << "0"
                                          << "0"
                                          << "" << 0 << 0;
    QTest::newRow("one minute, five seconds") << "1"
                                              << "5"
                                              << "" << 1 << 5;
    QTest::newRow("empty counts as 0") << ""
                                       << ""
                                       << "" << 0 << 0;
    // The x and the dot never reach the value: "1x0" gives 10 and "3.5" gives 35. The minus signs
    // in later rows do get through and are refused.
    QTest::newRow("letters filtered") << "1x0"
                                      << "3.5"
                                      << "" << 10 << 35;
    // 35791 is the largest limit accepted; one more is refused, and so is a value far beyond the
    // int range.
    QTest::newRow("largest limit") << "35791"
                                   << "0"
                                   << "" << 35791 << 0;
    QTest::newRow("limit too large") << "35792"
                                     << "0"
                                     << "Zeit" << 0 << 0;
    QTest::newRow("limit far too large") << "99999999999"
                                         << "0"
                                         << "Zeit" << 0 << 0;
    QTest::newRow("negative limit") << "-1"
                                    << "0"
                                    << "Zeit" << 0 << 0;
    QTest::newRow("negative pause") << "1"
                                    << "-5"
                                    << "Pause" << 0 << 0;
    // The pause notice names 2147483646 as its bound, so 2147483647 is refused.
    QTest::newRow("pause too large") << "1"
                                     << "2147483647"
                                     << "Pause" << 0 << 0;
}

void tst_TDlgTraining::times() {
    QFETCH(QString, zeit);
    QFETCH(QString, pause);
    QFETCH(QString, refusedField);
    QFETCH(int, minutes);
    QFETCH(int, pauseSeconds);
    Fixture f;
    QVERIFY(f.show());
    f.typeInto(f.dialog.Zeit, zeit);
    f.typeInto(f.dialog.Pause, pause);
    // Enter in a time field presses the default button.
    QTest::keyClick(f.dialog.Pause, Qt::Key_Return);

    if (refusedField.isEmpty()) {
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        QVERIFY(!f.dialog.isVisible());
        QCOMPARE(f.dialog.TrainingMinutes(), minutes);
        QCOMPARE(f.dialog.TrainingPauseSeconds(), pauseSeconds);
        QVERIFY(g_notices.isEmpty());
        return;
    }
    TMAEditEx* field = refusedField == "Zeit" ? f.dialog.Zeit : f.dialog.Pause;
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(g_notices.size(), 1);
    // The notice must name the bound of the refused field; on failure the message prints the
    // notice.
    QVERIFY2(g_notices[0].contains(refusedField == "Zeit" ? "35791" : "2147483646"),
             qPrintable(g_notices[0]));
    QCOMPARE(QApplication::focusWidget(), field);
    // The whole entry is selected, so the operator's next keys replace it.
    QCOMPARE(field->selectedText(), field->text());
    // Nothing was written or reset.
    QVERIFY(f.resets.isEmpty());
    QCOMPARE(f.lanes[0].DriverName(), "before1");
}

void tst_TDlgTraining::cancelChangesNothing() {
    Fixture f;
    QVERIFY(f.show());
    f.typeInto(f.dialog.Edit[0], "Anna");
    // Escape rejects the dialog just as the Cancel button does.
    QTest::keyClick(f.dialog.Edit[0], Qt::Key_Escape);
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
    QVERIFY(!f.dialog.isVisible());
    QVERIFY(f.show());
    QTest::mouseClick(f.dialog.CancelBtn, Qt::LeftButton);
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
    QCOMPARE(f.lanes[0].DriverName(), "before1");
    QVERIFY(f.resets.isEmpty());
    // The entries are kept for the next showing.
    QCOMPARE(f.dialog.Edit[0]->text(), "Anna");
}

void tst_TDlgTraining::keys() {
    Fixture f;
    QVERIFY(f.show());
    // F4 switches track power from any field and leaves the dialog open.
    QTest::keyClick(f.dialog.Zeit, Qt::Key_F4);
    f.dialog.Edit[3]->setFocus();
    QTest::keyClick(f.dialog.Edit[3], Qt::Key_F4);
    // F4 was handled from a time field and from a name field: two toggles.
    QCOMPARE(f.powerToggles, 2);
    QVERIFY(f.dialog.isVisible());
    // Cursor down moves from Zeit to Pause and on to the first name; cursor
    // up does nothing special.
    f.dialog.Zeit->setFocus();
    QTest::keyClick(f.dialog.Zeit, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), f.dialog.Pause);
    QTest::keyClick(f.dialog.Pause, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), f.dialog.Pause);
    QTest::keyClick(f.dialog.Pause, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), f.dialog.Edit[0]);
    // Names are at most twelve characters.
    f.typeInto(f.dialog.Edit[0], "Maximilianus Magnus");
    QCOMPARE(f.dialog.Edit[0]->text(), "Maximilianus");
}

void tst_TDlgTraining::retranslates() {
    EnglishTranslator english;
    Fixture f;
    // The translator is installed after the dialog is built. Delivering the posted LanguageChange
    // events relabels it without showing it again.
    QCoreApplication::installTranslator(&english);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(f.dialog.Typ->text(), "Limit:");
    QCOMPARE(f.dialog.Label10->text(), "min. (0 = no limit)");
    QCOMPARE(f.dialog.Label13->text(), "sec. (0 = no restart)");
    QCOMPARE(f.dialog.Label11->text(), "Active");
    // The translated "Bahn%1:" gets the lane number filled in afterwards, giving "Track8:" for the
    // eighth label.
    QCOMPARE(f.dialog.TrackLabel[7]->text(), "Track8:");
    QCOMPARE(f.dialog.CancelBtn->text(), "Cancel");
    QVERIFY(f.show());
    // Default names use the translated "Driver".
    QCOMPARE(f.dialog.Edit[0]->text(), "Driver1");

    // Removing the translator and delivering the change brings the German texts back.
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(f.dialog.Typ->text(), "Laufzeit:");
    QCOMPARE(f.dialog.GroupBox1->title(), "Fahrer");
}

// Creates the application object the widgets need and runs the private slots in the order they are
// declared.
QTEST_MAIN(tst_TDlgTraining)
#include "tst_TDlgTraining.moc"
