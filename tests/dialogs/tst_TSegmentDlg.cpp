#include "MessageBoxes.h"
#include "TMAEditEx.h"
#include "TRaceDriverA.h"
#include "TSegmentDlg.h"
#include "TSettings.h"

#include <QPushButton>
#include <QtTest>

// The segment entry at the end of a run, typed the way the operator types
// it: lane after lane with Enter, OK or "Lauf Ungültig" with the mouse.

namespace {
QStringList g_questions;
bool g_answer = false;

struct Fixture {
    std::array<TRaceDriverA, 8> lanes;
    TSettings settings;
    TSegmentDlg dialog;

    // Four lanes in use, lane 3 sat the run out.
    Fixture() {
        std::array<TRaceDriverA*, 8> pointers;
        for (int i = 0; i < 8; ++i) {
            pointers[size_t(i)] = &lanes[size_t(i)];
            lanes[size_t(i)].SetAktiv(i != 2);
        }
        settings.ActiveTracks = 4;
        settings.TrackColor[1] = 0x0000FF; // red, as Windows writes it
        dialog.SetLanes(pointers);
        dialog.SetSettings(&settings);
    }
    bool show() {
        dialog.show();
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }
    // Types into the focused field and moves on with Enter.
    void type(const QString& digits) {
        QWidget* field = QApplication::focusWidget();
        QTest::keyClicks(field, digits);
        QTest::keyClick(field, Qt::Key_Return);
    }
};
} // namespace

class tst_TSegmentDlg : public QObject {
    Q_OBJECT

private slots:
    void init();
    void typedLaneAfterLane();
    void fieldNeedsTwoDigits();
    void discard_data();
    void discard();
    void auditBeforeStoring();
};

void tst_TSegmentDlg::init() {
    g_questions.clear();
    MessageBoxHooks::setQuestionHook([](const QString&, const QString& text) {
        g_questions << text;
        return g_answer;
    });
}

void tst_TSegmentDlg::typedLaneAfterLane() {
    Fixture f;
    QVERIFY(f.show());
    QCOMPARE(f.dialog.windowTitle(), "Segmente");
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(f.dialog.S[size_t(i)]->text(), "00");
        QCOMPARE(f.dialog.S[size_t(i)]->isEnabled(), i < 4 && i != 2);
    }
    QCOMPARE(f.dialog.C[1]->palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(f.dialog.S[2]->palette().color(QPalette::Base), QColor(Qt::lightGray));

    // The first lane has the focus; the inactive lane 3 is passed over, and
    // Enter on the last field lands on OK without pressing it.
    QCOMPARE(QApplication::focusWidget(), f.dialog.S[0]);
    f.type("07");
    QCOMPARE(QApplication::focusWidget(), f.dialog.S[1]);
    f.type("99");
    QCOMPARE(QApplication::focusWidget(), f.dialog.S[3]);
    // Cursor up goes back and the whole text is typed over.
    QTest::keyClick(f.dialog.S[3], Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), f.dialog.S[1]);
    QTest::keyClick(f.dialog.S[1], Qt::Key_Down);
    f.type("12");
    QCOMPARE(QApplication::focusWidget(), f.dialog.OKBtn);
    QVERIFY(f.dialog.isVisible());

    // Enter once more on OK records the run.
    QTest::keyClick(f.dialog.OKBtn, Qt::Key_Return);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    const std::array<int32_t, 8> expected{7, 99, 0, 12, 0, 0, 0, 0};
    QCOMPARE(f.dialog.LaneSegments(), expected);
    QVERIFY(g_questions.isEmpty());

    // The next showing starts from "00" again.
    QVERIFY(f.show());
    QCOMPARE(f.dialog.S[0]->text(), "00");
}

// "Runden prüfen" shows only when the run has a log to check; pressed (by
// mouse, or reached with Tab after the buttons and Enter) it opens the
// check, and the segments stay to be typed.
void tst_TSegmentDlg::auditBeforeStoring() {
    Fixture f;
    QVERIFY(f.show());
    QVERIFY(!f.dialog.AuditBtn->isVisible());
    int audits = 0;
    f.dialog.SetAuditHandler([&] { ++audits; });
    QVERIFY(f.dialog.AuditBtn->isVisible());
    QTest::mouseClick(f.dialog.AuditBtn, Qt::LeftButton);
    f.dialog.OKBtn->setFocus();
    QTest::keyClick(f.dialog.OKBtn, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.dialog.AuditBtn);
    QTest::keyClick(f.dialog.AuditBtn, Qt::Key_Return);
    QCOMPARE(audits, 2);
    QVERIFY(f.dialog.isVisible());
    f.dialog.S[0]->setFocus();
    f.type("05");
    QTest::mouseClick(f.dialog.OKBtn, Qt::LeftButton);
    QCOMPARE(f.dialog.LaneSegments()[0], 5);
    f.dialog.SetAuditHandler({});
    QVERIFY(!f.dialog.AuditBtn->isVisible());
}

void tst_TSegmentDlg::fieldNeedsTwoDigits() {
    Fixture f;
    QVERIFY(f.show());
    QTest::keyClick(f.dialog.S[0], Qt::Key_Backspace);
    QTest::keyClicks(f.dialog.S[0], "7");
    QTest::keyClick(f.dialog.S[0], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.dialog.S[0]);
    QCOMPARE(f.dialog.S[0]->text(), "7");
    // Back in the field the text is selected: the two digits replace it.
    QTest::keyClicks(f.dialog.S[0], "07");
    QCOMPARE(f.dialog.S[0]->text(), "07");
    QTest::keyClick(f.dialog.S[0], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.dialog.S[1]);
}

void tst_TSegmentDlg::discard_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answer");
    QTest::newRow("button, yes") << "button" << true;
    QTest::newRow("button, no") << "button" << false;
    QTest::newRow("Esc, yes") << "esc" << true;
    QTest::newRow("Esc, no") << "esc" << false;
    QTest::newRow("close, yes") << "close" << true;
    QTest::newRow("close, no") << "close" << false;
}

void tst_TSegmentDlg::discard() {
    QFETCH(QString, how);
    QFETCH(bool, answer);
    g_answer = answer;
    Fixture f;
    QVERIFY(f.show());
    f.type("05");
    if (how == "button")
        QTest::mouseClick(f.dialog.CancelBtn, Qt::LeftButton);
    else if (how == "esc")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        f.dialog.close();
    QCOMPARE(g_questions, QStringList{"Lauf wirklich ungültig?"});
    QCOMPARE(f.dialog.isVisible(), !answer);
    if (answer) {
        QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
    } else {
        // Kept as typed: OK still records the run.
        QCOMPARE(f.dialog.S[0]->text(), "05");
        QTest::mouseClick(f.dialog.OKBtn, Qt::LeftButton);
        QCOMPARE(f.dialog.LaneSegments()[0], 5);
    }
}

QTEST_MAIN(tst_TSegmentDlg)
#include "tst_TSegmentDlg.moc"
