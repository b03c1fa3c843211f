/*
 * Checks the false-start dialog TFehlstDlg in five ways: the static IndicatorColour rule against
 * data rows, and the colours the shown dialog actually paints. It also checks which keys and
 * buttons make Execute return true for restart or false, its fixed geometry and German texts, and
 * its retranslation when a translator is installed and removed. Execute runs a modal loop, so
 * every interaction goes through whenModal. whenModal must be called before Execute so that its
 * action is queued into that loop.
 */
#include "TFehlstDlg.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <functional>

namespace {

using Aktiv = std::array<bool, TFehlstDlg::LaneCount>;

// Indicator colours as letters, lane 1 first: G gray, S silver, R red.
QString colourLetters(const std::function<QColor(int)>& colourOf) {
    QString letters;
    for (int lane = 0; lane < TFehlstDlg::LaneCount; ++lane) {
        const QColor c = colourOf(lane);
        // Any other colour becomes '?', so a wrong shade shows up in the compared string instead
        // of passing as one of the three.
        letters += c == TFehlstDlg::Gray()     ? 'G'
                   : c == TFehlstDlg::Silver() ? 'S'
                   : c == TFehlstDlg::Red()    ? 'R'
                                               : '?';
    }
    return letters;
}

Aktiv aktivFromMask(int mask) {
    Aktiv aktiv{};
    for (int lane = 0; lane < TFehlstDlg::LaneCount; ++lane)
        aktiv[lane] = (mask >> lane) & 1;
    return aktiv;
}

// Runs `action` on the modal dialog once its loop is turning.
void whenModal(const std::function<void(TFehlstDlg*)>& action) {
    // A zero timer fires only once an event loop turns, here Execute's modal loop; if no modal
    // widget is active, QVERIFY records the failure and the action is skipped.
    QTimer::singleShot(0, [action] {
        auto* dlg = qobject_cast<TFehlstDlg*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        action(dlg);
    });
}

// Answers every source text in English, as the program's .ts file will.
class EnglishTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        // Returning an empty string for other contexts and unlisted sources lets Qt fall back to
        // the source text.
        if (QByteArray(context) != "TFehlstDlg")
            return {};
        static const QHash<QByteArray, QString> english = {
            {"Fehlstart", "False Start"},
            {"Bahn %1", "Track %1"},
            {"Neustart", "Restart"},
            {"Abbrechen", "Cancel Race"},
        };
        return english.value(source);
    }
    // A QTranslator with no loaded file reports itself empty; this one has no file and overrides
    // that.
    bool isEmpty() const override { return false; }
};

} // namespace

class tst_FehlstDlg : public QObject {
    Q_OBJECT

private slots:
    void indicators_data();
    void indicators();
    void keysClose_data();
    void keysClose();
    void buttonsClose();
    void layout();
    void retranslates();
};

void tst_FehlstDlg::indicators_data() {
    QTest::addColumn<int>("lanesInUse");
    QTest::addColumn<int>("aktivMask");
    QTest::addColumn<int>("falseStart");
    QTest::addColumn<QString>("colours");
    QTest::newRow("lane 3 jumped of four") << 4 << 0x0F << 0x04 << "SSRSGGGG";
    // Lane 2 jumped but is inactive and stays gray, while lane 3 jumped and is active and turns
    // red; the other active lanes in use show silver.
    QTest::newRow("inactive lane in use stays gray") << 4 << 0x0D << 0x06 << "SGRSGGGG";
    // Only two lanes are in use, so the jump bits on lanes 5 to 8 and the active bits beyond lane
    // 2 paint nothing.
    QTest::newRow("bits beyond the lanes in use") << 2 << 0xFF << 0xF0 << "SSGGGGGG";
    QTest::newRow("all eight, two jumped") << 8 << 0xFF << 0x81 << "RSSSSSSR";
    QTest::newRow("one lane") << 1 << 0x01 << 0x01 << "RGGGGGGG";
}

// The rule and what the shown dialog paints must agree.
void tst_FehlstDlg::indicators() {
    QFETCH(int, lanesInUse);
    QFETCH(int, aktivMask);
    QFETCH(int, falseStart);
    QFETCH(QString, colours);
    const Aktiv aktiv = aktivFromMask(aktivMask);

    QCOMPARE(colourLetters([&](int lane) {
                 return TFehlstDlg::IndicatorColour(lane, uint8_t(falseStart), lanesInUse,
                                                    aktiv[lane]);
             }),
             colours);

    TFehlstDlg dlg;
    // Stale colours of an earlier showing must not survive.
    whenModal([](TFehlstDlg* d) { d->reject(); });
    // The first showing has all eight lanes active and jumped, so every indicator is red before
    // the case under test is shown.
    dlg.Execute(0xFF, 8, aktivFromMask(0xFF));
    QString shown;
    whenModal([&](TFehlstDlg* d) {
        shown = colourLetters([d](int lane) { return d->IndicatorShown(lane); });
        d->reject();
    });
    dlg.Execute(uint8_t(falseStart), lanesInUse, aktiv);
    // shown stays empty if the second action never ran, so the comparison also catches that.
    QCOMPARE(shown, colours);
}

void tst_FehlstDlg::keysClose_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("onCancelButton");
    QTest::addColumn<bool>("restart");
    QTest::newRow("ENTER") << int(Qt::Key_Return) << false << true;
    QTest::newRow("keypad ENTER") << int(Qt::Key_Enter) << false << true;
    // The key goes to the Abbrechen button itself, and ENTER must still mean restart.
    QTest::newRow("ENTER with focus on Abbrechen") << int(Qt::Key_Return) << true << true;
    QTest::newRow("ESC") << int(Qt::Key_Escape) << false << false;
}

void tst_FehlstDlg::keysClose() {
    QFETCH(int, key);
    QFETCH(bool, onCancelButton);
    QFETCH(bool, restart);
    TFehlstDlg dlg;
    whenModal([&](TFehlstDlg* d) {
        // The cast gives both branches of the conditional the type QWidget*.
        QWidget* target = onCancelButton ? static_cast<QWidget*>(d->CancelBtn) : d;
        QTest::keyClick(target, Qt::Key(key));
    });
    QCOMPARE(dlg.Execute(0x01, 4, aktivFromMask(0x0F)), restart);
}

void tst_FehlstDlg::buttonsClose() {
    TFehlstDlg dlg;
    whenModal([](TFehlstDlg* d) { QTest::mouseClick(d->OKBtn, Qt::LeftButton); });
    QVERIFY(dlg.Execute(0x01, 4, aktivFromMask(0x0F)));
    whenModal([](TFehlstDlg* d) { QTest::mouseClick(d->CancelBtn, Qt::LeftButton); });
    QVERIFY(!dlg.Execute(0x01, 4, aktivFromMask(0x0F)));
}

void tst_FehlstDlg::layout() {
    TFehlstDlg dlg;
    QCOMPARE(dlg.size(), QSize(484, 163));
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dlg.palette().color(QPalette::Window), QColor(128, 128, 0));
    for (int lane = 0; lane < TFehlstDlg::LaneCount; ++lane)
        QCOMPARE(dlg.Panels[lane]->geometry(), QRect(20 + 56 * lane, 80, 53, 21));
    // No translator is installed here, so the German source texts show.
    QCOMPARE(dlg.Label1->text(), QString("Fehlstart"));
    QCOMPARE(dlg.LaneLabels[7]->text(), QString("Bahn 8"));
    QCOMPARE(dlg.OKBtn->text(), QString("Neustart"));
    QCOMPARE(dlg.CancelBtn->text(), QString("Abbrechen"));
}

void tst_FehlstDlg::retranslates() {
    TFehlstDlg dlg;
    EnglishTranslator english;
    QCoreApplication::installTranslator(&english);
    QCoreApplication::processEvents(); // LanguageChange is delivered as an event
    QCOMPARE(dlg.Label1->text(), QString("False Start"));
    QCOMPARE(dlg.LaneLabels[0]->text(), QString("Track 1"));
    QCOMPARE(dlg.OKBtn->text(), QString("Restart"));
    QCOMPARE(dlg.CancelBtn->text(), QString("Cancel Race"));
    // Removing the translator and delivering the next LanguageChange restores the German source
    // texts.
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::processEvents();
    QCOMPARE(dlg.OKBtn->text(), QString("Neustart"));
}

QTEST_MAIN(tst_FehlstDlg)
#include "tst_fehlstdlg.moc"
