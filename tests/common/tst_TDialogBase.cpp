#include "MessageBoxes.h"
#include "TDialogBase.h"

#include <QLabel>
#include <QLineEdit>
#include <QTranslator>
#include <QtTest>
#include <stdexcept>

// The dialog base as an operator meets it: F4 in any field of an open
// dialog switches track power, a language switch reaches the dialog's
// captions, and an error in a handler becomes the notice box instead of
// leaving the slot.

namespace {
QStringList g_notices;

// English for one word, whatever the context.
class OneWordTranslator : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override {
        return QString::fromUtf8(source) == QStringLiteral("Abbrechen") ? QStringLiteral("Cancel")
                                                                       : QString();
    }
    bool isEmpty() const override { return false; }
};

class SampleDlg : public TDialogBase {
public:
    SampleDlg() {
        Field = new QLineEdit(this);
        Caption = new QLabel(this);
        RetranslateUi();
    }
    QLineEdit* Field;
    QLabel* Caption;
    int retranslations = 0;

protected:
    void RetranslateUi() override {
        ++retranslations;
        Caption->setText(tr("Abbrechen"));
    }
};
} // namespace

class tst_TDialogBase : public QObject {
    Q_OBJECT
private slots:
    void init() {
        g_notices.clear();
        MessageBoxHooks::setNoticeHook(
            [](const QString& caption, const QString& text) { g_notices << caption + "|" + text; });
    }
    void cleanup() { MessageBoxHooks::setNoticeHook(nullptr); }

    void f4TogglesPowerFromAField() {
        SampleDlg d;
        int toggles = 0;
        d.SetPowerToggle([&] { ++toggles; });
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.Field->setFocus();
        QTest::keyClick(d.Field, Qt::Key_F4);
        QCOMPARE(toggles, 1);
        // Without a toggle F4 does nothing, and nothing breaks.
        d.SetPowerToggle({});
        QTest::keyClick(d.Field, Qt::Key_F4);
        QCOMPARE(toggles, 1);
    }

    void languageChangeRetranslates() {
        SampleDlg d; // hidden dialogs follow the language too
        const int before = d.retranslations;
        OneWordTranslator english;
        QCoreApplication::installTranslator(&english);
        QCoreApplication::processEvents();
        QCOMPARE(d.retranslations, before + 1);
        QCOMPARE(d.Caption->text(), QStringLiteral("Cancel"));
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::processEvents();
        QCOMPARE(d.Caption->text(), QStringLiteral("Abbrechen"));
    }

    void errorsStopAtTheBoundary_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("notice");
        QTest::newRow("runtime error") << 1 << "Hinweis|std::runtime_error disk full";
        QTest::newRow("not a std::exception") << 2 << "Hinweis|Unknown error";
        QTest::newRow("no error") << 0 << QString();
    }
    void errorsStopAtTheBoundary() {
        QFETCH(int, kind);
        QFETCH(QString, notice);
        bool after = false;
        const bool ran = TDialogBase::Guarded([&] {
            if (kind == 1)
                throw std::runtime_error("disk full");
            if (kind == 2)
                throw 42;
            after = true;
        });
        QCOMPARE(ran, kind == 0);
        QCOMPARE(after, kind == 0);
        QCOMPARE(g_notices, notice.isEmpty() ? QStringList() : QStringList(notice));
    }

    void f4ErrorIsReported() {
        // A toggle that fails (say the port is gone) is reported, and the
        // dialog stays usable.
        SampleDlg d;
        d.SetPowerToggle([] { throw std::runtime_error("port gone"); });
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(d.Field, Qt::Key_F4);
        QCOMPARE(g_notices, QStringList("Hinweis|std::runtime_error port gone"));
        QVERIFY(d.isVisible());
    }
};

QTEST_MAIN(tst_TDialogBase)
#include "tst_TDialogBase.moc"
