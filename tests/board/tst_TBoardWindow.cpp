#include "LiveRace.h"
#include "TBoardWindow.h"

#include <QtTest>

// The board window's sizes as the operator sees them from across the room,
// and the QR code it shows for the page.
class tst_TBoardWindow : public QObject {
    Q_OBJECT
private slots:
    void lapFiguresReadableFromAfar_data();
    void lapFiguresReadableFromAfar();
    void qrCodeOfTheAddress();
};

void tst_TBoardWindow::lapFiguresReadableFromAfar_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("lanes");
    QTest::addColumn<int>("minimum");
    QTest::newRow("1920x1080, 4 lanes") << QSize(1920, 1080) << 4 << 80;
    QTest::newRow("1920x1080, 8 lanes") << QSize(1920, 1080) << 8 << 80;
    QTest::newRow("1280x720, 8 lanes") << QSize(1280, 720) << 8 << 53;
    QTest::newRow("3840x2160, 8 lanes") << QSize(3840, 2160) << 8 << 160;
}

void tst_TBoardWindow::lapFiguresReadableFromAfar() {
    QFETCH(QSize, screen);
    QFETCH(int, lanes);
    QFETCH(int, minimum);
    LiveRace model;
    std::vector<LiveRace::Lane> all(static_cast<size_t>(lanes));
    for (int i = 0; i < lanes; ++i) {
        all[size_t(i)].lane = i + 1;
        all[size_t(i)].active = true;
        all[size_t(i)].laps = 123;
        all[size_t(i)].position = i + 1;
    }
    model.SetLanes(all);
    TBoardWindow w(model);
    w.resize(screen);
    QCOMPARE(w.size(), screen);
    QVERIFY2(w.LapDigitPixels() >= minimum, qPrintable(QString::number(w.LapDigitPixels())));
    // It draws without complaint at that size.
    QImage shot(screen, QImage::Format_RGB32);
    w.render(&shot);
    QCOMPARE(shot.pixelColor(screen.width() - 2, screen.height() - 2), QColor(Qt::black));
}

void tst_TBoardWindow::qrCodeOfTheAddress() {
    const QImage qr = TBoardWindow::QrCode(QStringLiteral("http://192.168.1.20:8080/"));
    QVERIFY(!qr.isNull());
    // Version 2 at level M: 25 modules and the quiet zone of four each side.
    QCOMPARE(qr.width(), 33);
    // The finder pattern's corner is dark, the quiet zone light.
    QCOMPARE(qr.pixelColor(4, 4), QColor(Qt::black));
    QCOMPARE(qr.pixelColor(0, 0), QColor(Qt::white));
}

QTEST_MAIN(tst_TBoardWindow)
#include "tst_TBoardWindow.moc"
