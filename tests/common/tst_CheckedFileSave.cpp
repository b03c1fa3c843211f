#include "CheckedFileSave.h"
#include "ScopedFileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class tst_CheckedFileSave : public QObject {
    Q_OBJECT

private slots:
    void replacesAWholeFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Ergebnis.csv");
        QVERIFY(CheckedFileSave::Write(path, "alt"));
        QString error;
        QVERIFY(CheckedFileSave::Write(path, "neu;1\r\n", &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(readFile(path), QByteArray("neu;1\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Ergebnis.csv"});
    }

    // A disk that takes no more bytes, for a file that fits the write buffer
    // (the refusal shows only when the buffer goes out) and for one that
    // does not: the save fails with the reason, and the earlier file stays.
    void fullDiskKeepsTheEarlierFile_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("small file") << 144;
        QTest::newRow("larger than the buffer") << 200 * 1024;
    }
    void fullDiskKeepsTheEarlierFile() {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath("Kartello.cfg");
        const QByteArray earlier(144, 'a');
        QVERIFY(CheckedFileSave::Write(path, earlier));
        bool saved = true;
        QString error;
        {
            ScopedFileSizeLimit full(10);
            QVERIFY(full.Active());
            saved = CheckedFileSave::Write(path, QByteArray(size, 'b'), &error);
        }
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(path), earlier);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Kartello.cfg"});
    }

    void noSuchFolder() {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!CheckedFileSave::Write(dir.filePath("fehlt/Bericht.pdf"), "x", &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_CheckedFileSave)
#include "tst_CheckedFileSave.moc"
