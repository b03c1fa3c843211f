/*
 * Checks the information dialog: its texts, fonts, picture size and layout, that the data folder
 * line appears only after SetDataFolder, and that both Enter and the OK button accept the dialog.
 */
#include "TInfoDlg.h"

#include "KartelloVersion.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class tst_TInfoDlg : public QObject {
    Q_OBJECT
private slots:
    void contents();
    void closes_data();
    void closes();
};

void tst_TInfoDlg::contents() {
    TInfoDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Info"));
    QCOMPARE(dlg.Label1->text(), QStringLiteral("Kartello"));
    QVERIFY(dlg.Label1->font().bold());
    QCOMPARE(dlg.Label1->font().pixelSize(), 43);
    // The version comes from the build's macro, so this check follows it without a text change.
    QCOMPARE(dlg.Label2->text(), QStringLiteral("Version " KARTELLO_VERSION));
    QVERIFY(dlg.Label2->font().bold());
    QVERIFY(!dlg.Label3->text().isEmpty());
    // This is the picture's own size. The label showing it is stretched, as the width check after
    // show() requires.
    QCOMPARE(dlg.Image1->pixmap().size(), QSize(249, 45));
    dlg.show();
    // Widget widths are settled only once the window is shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.Image1->width(), dlg.Label3->width()); // stretched across the box
    // The line stays hidden until a folder is set.
    QVERIFY(!dlg.DataFolder->isVisible());
    // The window names the folder the data is kept in.
    dlg.SetDataFolder(QStringLiteral("/home/club/.local/share/kartello"));
    QVERIFY(dlg.DataFolder->isVisible());
    QVERIFY(dlg.DataFolder->text().endsWith(QStringLiteral("/home/club/.local/share/kartello")));
}

void tst_TInfoDlg::closes_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Enter") << true;
    QTest::newRow("OK button") << false;
}

void tst_TInfoDlg::closes() {
    QFETCH(bool, byEnter);
    TInfoDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    if (byEnter)
        QTest::keyClick(&dlg, Qt::Key_Return);
    else
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    // Both ways must end the dialog as Accepted.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

QTEST_MAIN(tst_TInfoDlg)
#include "tst_TInfoDlg.moc"
