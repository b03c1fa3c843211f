#include "CorrectionFixture.h"
#include "DbTestSupport.h"
#include "MessageBoxes.h"
#include "TLapAuditDlg.h"
#include "TrackRecords.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// "Runden prüfen" on a stored run, driven as the race director drives it:
// with the keys (a missed lap split and undone again) and with the mouse
// (a bounce removed), each change landing in the stored result at once.
using namespace CorrectionFixture;

namespace {
QString finishLaps(const TDatabase& db, const char* name) {
    return field(db, QStringLiteral("select laps from finish where shortname='%1'")
                         .arg(QLatin1String(name)));
}

QStringList g_notices;

void clickRow(QAbstractItemView* view, const QModelIndex& index) {
    const QRect r = view->visualRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}
} // namespace

class tst_TLapAuditDlg : public EngineTestCase {
    Q_OBJECT
public:
    using EngineTestCase::EngineTestCase;

private slots:
    void keysSplitAndUndo();
    void mouseRemovesABounce();
    void refusedWithoutEffectOrReason();
};

void tst_TLapAuditDlg::keysSplitAndUndo() {
    const int32_t raceID = storeRun(db());
    StoredRunBook book(db(), Tour, Tab, raceID, TrackLength);
    TLapAuditDlg dlg;
    dlg.SetMinimumLapMs(200);
    // A missed pass makes a lap of about twice the median: the club has set
    // the long threshold below that.
    dlg.SetThresholds({60, 180, 3});
    dlg.SetBook(&book);
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(QApplication::focusWidget(), dlg.LaneList);
    QCOMPARE(dlg.LaneList->count(), 4);

    // Heat 1, lane 2 (Bea), into the laps, down to the third: marked long.
    QTest::keyClick(dlg.LaneList, Qt::Key_Down);
    QTest::keyClick(dlg.LaneList, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dlg.LapGrid);
    QTest::keyClick(dlg.LapGrid, Qt::Key_Down);
    QTest::keyClick(dlg.LapGrid, Qt::Key_Down);
    QVERIFY(dlg.LapGrid->item(2, 3)->text().contains(QStringLiteral("zu lang")));
    QCOMPARE(dlg.ReasonBox->currentText(), QStringLiteral("Sensor verpasst"));
    QTest::keyClick(dlg.LapGrid, Qt::Key_T);
    QCOMPARE(finishLaps(db(), "Bea").toDouble(), 11.7);
    QCOMPARE(dlg.LapGrid->rowCount(), 6);
    QCOMPARE(dlg.LapGrid->item(2, 1)->text().left(1), QStringLiteral("~"));
    QCOMPARE(dlg.CorrectionGrid->rowCount(), 1);
    QCOMPARE(dlg.CorrectionGrid->item(0, 3)->text(), QStringLiteral("geteilt (0:28.500)"));
    // Put right, the lap is no longer doubtful.
    for (int row = 0; row < dlg.LapGrid->rowCount(); ++row)
        QVERIFY(!dlg.LapGrid->item(row, 3)->text().contains(QLatin1Char('?')));

    // Undone from the corrections list with Z: the row stays, marked.
    dlg.CorrectionGrid->setFocus();
    QTest::keyClick(dlg.CorrectionGrid, Qt::Key_Z);
    QCOMPARE(finishLaps(db(), "Bea").toDouble(), 10.7);
    QCOMPARE(dlg.LapGrid->rowCount(), 5);
    QVERIFY(dlg.LapGrid->item(2, 3)->text().contains(QStringLiteral("zu lang")));
    QCOMPARE(dlg.CorrectionGrid->item(0, 5)->text(), QStringLiteral("rückgängig"));

    QTest::keyClick(dlg.CorrectionGrid, Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
}

void tst_TLapAuditDlg::mouseRemovesABounce() {
    const int32_t raceID = storeRun(db());
    StoredRunBook book(db(), Tour, Tab, raceID, TrackLength);
    TLapAuditDlg dlg;
    dlg.SetMinimumLapMs(200);
    dlg.SetBook(&book);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    // Heat 2, lane 2 (Al): the 0.4 s lap is marked short.
    clickRow(dlg.LaneList, dlg.LaneList->model()->index(3, 0));
    clickRow(dlg.LapGrid, dlg.LapGrid->model()->index(2, 0));
    QVERIFY(dlg.LapGrid->item(2, 3)->text().contains(QStringLiteral("zu kurz")));
    dlg.ReasonBox->setCurrentIndex(1); // Doppelauslösung
    QTest::mouseClick(dlg.RemoveBtn, Qt::LeftButton);
    QCOMPARE(finishLaps(db(), "Al").toDouble(), 10.5);
    QCOMPARE(dlg.LapGrid->rowCount(), 5);
    QCOMPARE(dlg.CorrectionGrid->item(0, 4)->text(), QString::fromUtf8("Doppelauslösung"));
    const auto records = TrackRecords::OfRun(db(), Tour, Tab, raceID);
    QVERIFY(std::any_of(records.begin(), records.end(),
                        [](const TrackRecords::Row& r) { return r.lapTime == 400 && r.struck; }));

    clickRow(dlg.CorrectionGrid, dlg.CorrectionGrid->model()->index(0, 0));
    QTest::mouseClick(dlg.UndoBtn, Qt::LeftButton);
    QCOMPARE(finishLaps(db(), "Al").toDouble(), 11.5);
    QTest::mouseClick(dlg.CloseBtn, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
}

// A lap thrown out twice, or a correction without a reason, is not kept.
void tst_TLapAuditDlg::refusedWithoutEffectOrReason() {
    const int32_t raceID = storeRun(db());
    StoredRunBook book(db(), Tour, Tab, raceID, TrackLength);
    g_notices.clear();
    MessageBoxHooks::setNoticeHook([](const QString&, const QString& text) { g_notices << text; });
    TLapAuditDlg dlg;
    dlg.SetBook(&book);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.LapGrid->setFocus();
    QTest::keyClick(dlg.LapGrid, Qt::Key_S);
    QTest::keyClick(dlg.LapGrid, Qt::Key_S);
    QCOMPARE(dlg.CorrectionGrid->rowCount(), 1);
    dlg.ReasonBox->setCurrentText(QString());
    QTest::keyClick(dlg.LapGrid, Qt::Key_Down);
    QTest::keyClick(dlg.LapGrid, Qt::Key_T);
    QCOMPARE(dlg.CorrectionGrid->rowCount(), 1);
    QCOMPARE(g_notices, (QStringList{QString::fromUtf8("Diese Korrektur ändert nichts an der Runde."),
                                     QStringLiteral("Bitte einen Grund wählen oder eingeben.")}));
    QCOMPARE(QApplication::focusWidget(), dlg.ReasonBox);
    MessageBoxHooks::setNoticeHook(nullptr);
}

KARTELLO_ENGINE_TEST_MAIN_APP(tst_TLapAuditDlg, QApplication)
#include "tst_TLapAuditDlg.moc"
