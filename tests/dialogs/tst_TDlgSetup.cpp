#include "MessageBoxes.h"
#include "TDlgSetup.h"
#include "TMAEditEx.h"
#include "TRaceDriverA.h"
#include "TSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {
QStringList g_notices;
void recordNotice(const QString&, const QString& text) {
    g_notices << text;
}

const QString LaneNotice = QString::fromUtf8("Aktive Bahnen können nur zwischen 1 und 8 sein");

// The main window's side of the dialog: its settings record, its eight
// lanes, and what the dialog asked of it.
struct Fixture {
    TSettings settings;
    std::array<TRaceDriverA, 8> lanes;
    int powerToggles = 0;
    QList<QColor> pickerAsked; // the colour the picker started from, per call
    QColor pickerAnswer;       // invalid: the operator cancels the picker
    TDlgSetup dialog;

    Fixture() {
        settings.Preset(0);
        std::array<TRaceDriverA*, 8> pointers;
        for (int i = 0; i < 8; ++i) {
            pointers[i] = &lanes[i];
            lanes[i].SetColorTrack(TSettings::FromWinColor(settings.TrackColor[i]));
        }
        dialog.SetSettings(&settings);
        dialog.SetLanes(pointers);
        dialog.SetPowerToggle([this] { ++powerToggles; });
        dialog.SetColourPicker([this](const QColor& initial, QWidget*) {
            pickerAsked << initial;
            return pickerAnswer;
        });
    }
    bool show() {
        dialog.show();
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }
    // Types into a field the way the operator does: the text is selected on
    // entering, the first key replaces it.
    void typeInto(QLineEdit* field, const QString& keys) {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, keys);
    }
    void clickPanel(int lane) {
        QTest::mouseClick(dialog.Color[lane], Qt::LeftButton, {},
                          dialog.Color[lane]->rect().center());
    }
};

class EnglishTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "TDlgSetup") != 0)
            return {};
        static const QHash<QString, QString> english{
            {"Einstellungen", "Preferences"},
            {"Aktive Bahnen (1-8):", "Active Tracks (1-8):"},
            {"Führungswechsel:", "Change Top Pos.:"},
        };
        return english.value(QString::fromUtf8(source));
    }
};
} // namespace

class tst_TDlgSetup : public QObject {
    Q_OBJECT

private slots:
    void init();
    void showingFillsFromTheRecord();
    void okStoresTheValues();
    void entries_data();
    void entries();
    void leavingTheLaneField();
    void soundSwitchEnablesTheDetails();
    void colourChoice();
    void cancelChangesNothing();
    void f4AndLanguage();
    void announcementSwitchesGoToTheIniFile();
    void withoutSpeechEngineTheDialogSaysSo();
    void auditThresholdsGoToTheIniFile();
};

void tst_TDlgSetup::init() {
    g_notices.clear();
    MessageBoxHooks::setNoticeHook(recordNotice);
}

void tst_TDlgSetup::showingFillsFromTheRecord() {
    Fixture f;
    QVERIFY(f.show());
    // The defaults.
    QCOMPARE(f.dialog.Len->text(), "10.00");
    QCOMPARE(f.dialog.Bahnen->text(), "4");
    QCOMPARE(f.dialog.Timeout->text(), "6");
    QVERIFY(f.dialog.Power->isChecked());
    QVERIFY(f.dialog.Power->isHidden() && !f.dialog.Power->isEnabled());
    QVERIFY(f.dialog.Animated->isVisible() && !f.dialog.Animated->isEnabled());
    QVERIFY(!f.dialog.Sound->isChecked());
    QCOMPARE(QApplication::focusWidget(), f.dialog.Bahnen);
    f.dialog.hide();

    // Another record; the colours come from the lanes as they are now.
    f.settings.ActiveTracks = 7;
    f.settings.TrackLength = 12.345;
    f.settings.MinLapTime = 12;
    f.settings.SwitchPower = false;
    f.settings.SoundActive = true;
    f.settings.Animated = true;
    f.settings.SoundEvents = {true, false, true, false, false, true, true, false};
    f.lanes[2].SetColorTrack(QColor(0, 128, 255));
    QVERIFY(f.show());
    QCOMPARE(f.dialog.Len->text(), "12.35");
    QCOMPARE(f.dialog.Bahnen->text(), "7");
    QCOMPARE(f.dialog.Timeout->text(), "12");
    QVERIFY(!f.dialog.Power->isChecked());
    QVERIFY(f.dialog.Sound->isChecked());
    QVERIFY(f.dialog.Animated->isChecked());
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(f.dialog.S[i]->isChecked(), f.settings.SoundEvents[i]);
        QCOMPARE(f.dialog.PanelColour(i), i == 2 ? QColor(0, 128, 255) : QColor(192, 192, 192));
    }
}

void tst_TDlgSetup::okStoresTheValues() {
    Fixture f;
    f.settings.SoundActive = true;
    QVERIFY(f.show());
    f.typeInto(f.dialog.Bahnen, "6");
    f.typeInto(f.dialog.Len, "12,75");
    QCOMPARE(f.dialog.Len->text(), "12.75");
    f.typeInto(f.dialog.Timeout, "3");
    f.dialog.S[1]->setFocus();
    QTest::keyClick(f.dialog.S[1], Qt::Key_Space);
    f.dialog.Sound->setFocus();
    QTest::keyClick(f.dialog.Sound, Qt::Key_Space);
    f.pickerAnswer = QColor(255, 0, 0);
    f.clickPanel(7);
    QTest::mouseClick(f.dialog.OKBtn, Qt::LeftButton);

    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!f.dialog.isVisible());
    QVERIFY(g_notices.isEmpty());
    QCOMPARE(f.settings.ActiveTracks, 6);
    QCOMPARE(f.settings.TrackLength, 12.75);
    QCOMPARE(f.settings.MinLapTime, 3);
    QVERIFY(!f.settings.SoundActive);
    QCOMPARE(f.settings.SoundEvents,
             (std::array<bool, 8>{true, false, true, true, true, true, true, true}));
    QCOMPARE(f.settings.TrackColor[7], 255); // red as a Windows colour
    QCOMPARE(f.settings.TrackColor[6], TSettings::Silver);
    // The two boxes the operator cannot change carry their fields through.
    QVERIFY(f.settings.SwitchPower);
    QVERIFY(!f.settings.Animated);
    // Nothing reaches the lanes: that is the main window's follow-up.
    QCOMPARE(f.lanes[7].ColorTrack(), QColor(192, 192, 192));
}

void tst_TDlgSetup::entries_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("typed"); // typed with keys, or pasted as a whole
    QTest::addColumn<bool>("refused");
    QTest::addColumn<double>("stored"); // the field's value in the record after OK

    // The lane count: only 0 and 9 can be typed wrongly.
    QTest::newRow("lanes 1") << "Bahnen"
                             << "1" << true << false << 1.0;
    QTest::newRow("lanes 8") << "Bahnen"
                             << "8" << true << false << 8.0;
    QTest::newRow("lanes 9") << "Bahnen"
                             << "9" << true << true << 0.0;
    QTest::newRow("lanes 0") << "Bahnen"
                             << "0" << true << true << 0.0;
    QTest::newRow("lanes letter") << "Bahnen"
                                  << "x5" << true << false << 5.0;
    // The lap length is read up to the first character that does not fit.
    QTest::newRow("length comma typed") << "Len"
                                        << "10,5" << true << false << 10.5;
    QTest::newRow("length letters filtered") << "Len"
                                             << "1a2.5m" << true << false << 12.5;
    QTest::newRow("length comma pasted") << "Len"
                                         << "10,5" << false << false << 10.0;
    QTest::newRow("length two points") << "Len"
                                       << "1.2.3" << false << false << 1.2;
    QTest::newRow("length empty") << "Len"
                                  << "" << false << false << 0.0;
    QTest::newRow("length zero") << "Len"
                                 << "0" << true << false << 0.0;
    QTest::newRow("length longest") << "Len"
                                    << "9999999" << true << false << 999999.0;
    QTest::newRow("length not a number") << "Len"
                                         << "inf" << false << false << 0.0;
    QTest::newRow("length negative pasted") << "Len"
                                            << "-3" << false << true << 0.0;
    // The minimum lap time: whole seconds, 0 to 99.
    QTest::newRow("timeout 99") << "Timeout"
                                << "99" << true << false << 99.0;
    QTest::newRow("timeout empty") << "Timeout"
                                   << "" << true << false << 0.0;
    QTest::newRow("timeout letters") << "Timeout"
                                     << "a7" << true << false << 7.0;
    QTest::newRow("timeout negative") << "Timeout"
                                      << "-1" << true << true << 0.0;
}

void tst_TDlgSetup::entries() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, typed);
    QFETCH(bool, refused);
    QFETCH(double, stored);
    Fixture f;
    const QByteArray before = f.settings.ToBytes();
    QVERIFY(f.show());
    TMAEditEx* edit = field == "Bahnen" ? f.dialog.Bahnen
                      : field == "Len"  ? f.dialog.Len
                                        : f.dialog.Timeout;
    if (typed) {
        f.typeInto(edit, text);
    } else {
        edit->setFocus();
        edit->setText(text);
    }
    // Enter presses OK without leaving the field.
    QTest::keyClick(edit, Qt::Key_Return);

    if (!refused) {
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        QVERIFY(g_notices.isEmpty());
        const double value = field == "Bahnen" ? f.settings.ActiveTracks
                             : field == "Len"  ? f.settings.TrackLength
                                               : f.settings.MinLapTime;
        QCOMPARE(value, stored);
        return;
    }
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(g_notices.size(), 1);
    if (field == "Bahnen") {
        QCOMPARE(g_notices[0], LaneNotice);
        QCOMPARE(f.dialog.Bahnen->text(), "4"); // the value it had on entering
    }
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), edit->text());
    QCOMPARE(f.settings.ToBytes(), before);
    // Let the events of the refused exit run: no second notice.
    QCoreApplication::processEvents();
    QCOMPARE(g_notices.size(), 1);
}

void tst_TDlgSetup::leavingTheLaneField() {
    Fixture f;
    QVERIFY(f.show());
    // 9 and Tab: the notice, the value found on entering, the focus kept.
    f.typeInto(f.dialog.Bahnen, "9");
    QTest::keyClick(f.dialog.Bahnen, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(g_notices, QStringList{LaneNotice});
    QCOMPARE(f.dialog.Bahnen->text(), "4");
    QCOMPARE(QApplication::focusWidget(), f.dialog.Bahnen);

    // A good value lets the focus go, and is the one restored next time.
    f.typeInto(f.dialog.Bahnen, "2");
    QTest::keyClick(f.dialog.Bahnen, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), f.dialog.Len);
    QCOMPARE(g_notices.size(), 1);
    QTest::keyClick(f.dialog.Len, Qt::Key_Backtab);
    f.typeInto(f.dialog.Bahnen, "0");
    QTest::mouseClick(f.dialog.Timeout, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(g_notices.size(), 2);
    QCOMPARE(f.dialog.Bahnen->text(), "2");
    QCOMPARE(QApplication::focusWidget(), f.dialog.Bahnen);

    // An empty field cannot be left at all, and gives no lane notice.
    f.typeInto(f.dialog.Bahnen, "");
    QTest::keyClick(f.dialog.Bahnen, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), f.dialog.Bahnen);
    QCOMPARE(g_notices.size(), 2);

    // Cancel with a wrong value closes without a notice.
    f.typeInto(f.dialog.Bahnen, "9");
    QTest::mouseClick(f.dialog.CancelBtn, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
    QCOMPARE(g_notices.size(), 2);
    QCOMPARE(f.settings.ActiveTracks, 4);
}

void tst_TDlgSetup::soundSwitchEnablesTheDetails() {
    Fixture f;
    f.settings.SoundEvents = {true, false, true, true, true, true, true, false};
    QVERIFY(f.show());
    // Sound off: the switches grayed, their ticks kept.
    QVERIFY(!f.dialog.Details->isEnabled());
    for (int i = 0; i < 8; ++i) {
        QVERIFY(!f.dialog.S[i]->isEnabled());
        QCOMPARE(f.dialog.S[i]->isChecked(), f.settings.SoundEvents[i]);
    }
    f.dialog.Sound->setFocus();
    QTest::keyClick(f.dialog.Sound, Qt::Key_Space);
    QVERIFY(f.dialog.Details->isEnabled());
    for (QCheckBox* box : f.dialog.S)
        QVERIFY(box->isEnabled());
    QTest::keyClick(f.dialog.Sound, Qt::Key_Space);
    QVERIFY(!f.dialog.S[4]->isEnabled());
    f.dialog.hide();

    // Shown with sound on, the switches come enabled.
    f.settings.SoundActive = true;
    QVERIFY(f.show());
    QVERIFY(f.dialog.Details->isEnabled() && f.dialog.S[0]->isEnabled());
    // Switched off and OK: the ticks are stored as they stand.
    f.dialog.S[0]->setFocus();
    QTest::keyClick(f.dialog.S[0], Qt::Key_Space);
    f.dialog.Sound->setFocus();
    QTest::keyClick(f.dialog.Sound, Qt::Key_Space);
    QTest::mouseClick(f.dialog.OKBtn, Qt::LeftButton);
    QVERIFY(!f.settings.SoundActive);
    QCOMPARE(f.settings.SoundEvents,
             (std::array<bool, 8>{false, false, true, true, true, true, true, false}));
}

void tst_TDlgSetup::colourChoice() {
    Fixture f;
    f.lanes[2].SetColorTrack(QColor(10, 20, 30));
    QVERIFY(f.show());
    // The picker starts from the panel's colour; the panel takes the choice.
    f.pickerAnswer = QColor(0, 0, 255);
    f.clickPanel(2);
    QCOMPARE(f.pickerAsked, QList<QColor>{QColor(10, 20, 30)});
    QCOMPARE(f.dialog.PanelColour(2), QColor(0, 0, 255));
    // A second click starts from the new colour; cancelling the picker keeps it.
    f.pickerAnswer = QColor();
    f.clickPanel(2);
    QCOMPARE(f.pickerAsked.last(), QColor(0, 0, 255));
    QCOMPARE(f.dialog.PanelColour(2), QColor(0, 0, 255));
    // Nothing is stored before OK.
    QCOMPARE(f.settings.TrackColor[2], TSettings::Silver);
    QTest::keyClick(f.dialog.Bahnen, Qt::Key_Return);
    QCOMPARE(f.settings.TrackColor[2], 0xFF0000); // blue in bits 16 to 23
    // Every panel is taken, including those the lanes set.
    QCOMPARE(f.settings.TrackColor[0], TSettings::Silver);
}

void tst_TDlgSetup::cancelChangesNothing() {
    Fixture f;
    const QByteArray before = f.settings.ToBytes();
    QVERIFY(f.show());
    f.typeInto(f.dialog.Timeout, "2");
    f.pickerAnswer = QColor(255, 255, 0);
    f.clickPanel(0);
    f.dialog.Sound->setFocus();
    QTest::keyClick(f.dialog.Sound, Qt::Key_Space);
    QTest::keyClick(f.dialog.Sound, Qt::Key_Escape);
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
    QCOMPARE(f.settings.ToBytes(), before);

    // The next showing starts from the record and the lanes again.
    QVERIFY(f.show());
    QCOMPARE(f.dialog.PanelColour(0), QColor(192, 192, 192));
    QCOMPARE(f.dialog.Timeout->text(), "6");
    QVERIFY(!f.dialog.Sound->isChecked());
    QTest::mouseClick(f.dialog.CancelBtn, Qt::LeftButton);
    QCOMPARE(f.settings.ToBytes(), before);
}

void tst_TDlgSetup::f4AndLanguage() {
    Fixture f;
    QVERIFY(f.show());
    QTest::keyClick(f.dialog.Bahnen, Qt::Key_F4);
    f.dialog.S[0]->setFocus();
    QTest::keyClick(f.dialog.Len, Qt::Key_F4);
    QCOMPARE(f.powerToggles, 2);
    QVERIFY(f.dialog.isVisible());

    EnglishTranslator english;
    QCoreApplication::installTranslator(&english);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(f.dialog.windowTitle(), "Preferences");
    QCOMPARE(f.dialog.Label1->text(), "Active Tracks (1-8):");
    QCOMPARE(f.dialog.S[5]->text(), "Change Top Pos.:");
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(f.dialog.windowTitle(), "Einstellungen");
    QCOMPARE(f.dialog.S[5]->text(), QString::fromUtf8("Führungswechsel:"));
}

void tst_TDlgSetup::announcementSwitchesGoToTheIniFile() {
    Fixture f;
    QTemporaryDir dir;
    const QString ini = dir.filePath("Kartello.ini");
    AnnouncementSettings switches;
    switches.Set(AnnouncementSettings::Kind::Winner, false);
    f.dialog.SetAnnouncements(&switches, ini, [] { return QString(); });
    QVERIFY(f.show());
    QVERIFY(f.dialog.Speech->isVisible());
    QVERIFY(!f.dialog.SpeechInfo->isVisible());
    QVERIFY(f.dialog.A[0]->isChecked());
    QVERIFY(!f.dialog.A[7]->isChecked());
    // The operator unticks "Schnellste Runde" and ticks "Sieger".
    QCheckBox* best = f.dialog.A[size_t(AnnouncementSettings::Kind::BestLap)];
    QTest::mouseClick(best, Qt::LeftButton, {}, QPoint(best->width() - 8, best->height() / 2));
    QTest::mouseClick(f.dialog.A[7], Qt::LeftButton, {},
                      QPoint(f.dialog.A[7]->width() - 8, f.dialog.A[7]->height() / 2));
    QVERIFY(!best->isChecked());
    QTest::mouseClick(f.dialog.OKBtn, Qt::LeftButton);
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!switches.IsOn(AnnouncementSettings::Kind::BestLap));
    QVERIFY(switches.IsOn(AnnouncementSettings::Kind::Winner));
    AnnouncementSettings stored;
    stored.Load(ini);
    QCOMPARE(stored.On, switches.On);

    // Cancel keeps what was stored.
    QVERIFY(f.show());
    QTest::mouseClick(best, Qt::LeftButton, {}, QPoint(best->width() - 8, best->height() / 2));
    QTest::mouseClick(f.dialog.CancelBtn, Qt::LeftButton);
    QVERIFY(!switches.IsOn(AnnouncementSettings::Kind::BestLap));
}

void tst_TDlgSetup::withoutSpeechEngineTheDialogSaysSo() {
    Fixture f;
    QTemporaryDir dir;
    AnnouncementSettings switches;
    f.dialog.SetAnnouncements(&switches, dir.filePath("Kartello.ini"),
                              [] { return QStringLiteral("speech-dispatcher fehlt."); });
    QVERIFY(f.show());
    QVERIFY(f.dialog.SpeechInfo->isVisible());
    QVERIFY(f.dialog.SpeechInfo->text().contains("speech-dispatcher fehlt."));
    for (QCheckBox* box : f.dialog.A)
        QVERIFY(!box->isEnabled());
    QVERIFY(g_notices.isEmpty()); // said in the dialog, not in a box
    // The sound switches work as before.
    QVERIFY(f.dialog.Sound->isEnabled());
}

// The operator types the lap audit's thresholds; OK keeps them in the ini
// file beside the other settings, a value out of range is not taken, and a
// file edited by hand to one is brought back into range when read.
void tst_TDlgSetup::auditThresholdsGoToTheIniFile() {
    Fixture f;
    QTemporaryDir dir;
    const QString ini = dir.filePath("Kartello.ini");
    {
        QSettings other(ini, QSettings::IniFormat);
        other.setValue("Board/Port", 8099);
    }
    AuditSettings audit;
    f.dialog.SetAudit(&audit, ini);
    QVERIFY(f.show());
    QVERIFY(f.dialog.AuditBox->isVisible());
    QCOMPARE(f.dialog.AuditShort->value(), 60);
    QCOMPARE(f.dialog.AuditLong->value(), 250);
    QCOMPARE(f.dialog.AuditSilent->value(), 3);
    auto type = [](QSpinBox* box, const QString& keys) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, keys);
        QTest::keyClick(box, Qt::Key_Tab);
    };
    type(f.dialog.AuditLong, "180");
    type(f.dialog.AuditShort, "5"); // under the range: the box keeps its value
    type(f.dialog.AuditSilent, "4");
    QTest::mouseClick(f.dialog.OKBtn, Qt::LeftButton);
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(audit.Thresholds.longPercent, 180);
    QCOMPARE(audit.Thresholds.shortPercent, 60);
    QCOMPARE(audit.Thresholds.silentMedians, 4);
    AuditSettings stored;
    stored.Load(ini);
    QCOMPARE(stored.Thresholds.longPercent, 180);
    QCOMPARE(stored.Thresholds.silentMedians, 4);
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value("Board/Port").toInt(), 8099);

    {
        QSettings edited(ini, QSettings::IniFormat);
        edited.setValue("Audit/LongPercent", 5000);
        edited.setValue("Audit/ShortPercent", "viel");
    }
    stored.Load(ini);
    QCOMPARE(stored.Thresholds.longPercent, AuditSettings::MaxLongPercent);
    QCOMPARE(stored.Thresholds.shortPercent, 60);
}

QTEST_MAIN(tst_TDlgSetup)
#include "tst_TDlgSetup.moc"
