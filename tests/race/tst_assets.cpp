// The files the program ships in resources/ and compiles in: sound cues, logo, pictures
// and the manual. They are made by scripts/make-assets (and by hand for the manual); these
// checks catch a misnamed, broken or badly made file before the operator hears or sees it.
#include "TSoundPlayer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QSoundEffect>
#include <QtEndian>
#include <QtTest>

#include <cstdlib>

using Cue = TSoundPlayer::Cue;

namespace {

const QString kResources = QStringLiteral(KARTELLO_RESOURCES);

// Every file a cue can play, each once.
QStringList CueFiles() {
    QStringList files;
    for (Cue cue : {Cue::Intro, Cue::Goodbye, Cue::Training, Cue::Engine, Cue::Countdown,
                    Cue::RedLight, Cue::StartGiven, Cue::FalseStart, Cue::StartCancelled,
                    Cue::LeaderChange, Cue::LastTenSeconds}) {
        if (!files.contains(TSoundPlayer::CueFile(cue)))
            files << TSoundPlayer::CueFile(cue);
    }
    return files;
}

struct WavInfo {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    double seconds = 0;
    int peak = 0;
};

// Reads the RIFF chunks of a mono 16-bit WAV file as the sound system will see them.
WavInfo ReadWav(const QString& path) {
    WavInfo w;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return w;
    const QByteArray d = f.readAll();
    if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WAVE")
        return w;
    bool haveFmt = false;
    for (qsizetype pos = 12; pos + 8 <= d.size();) {
        const QByteArray id = d.mid(pos, 4);
        const quint32 len = qFromLittleEndian<quint32>(d.constData() + pos + 4);
        const char* body = d.constData() + pos + 8;
        if (pos + 8 + qsizetype(len) > d.size())
            return w;
        if (id == "fmt " && len >= 16) {
            w.format = qFromLittleEndian<quint16>(body);
            w.channels = qFromLittleEndian<quint16>(body + 2);
            w.rate = int(qFromLittleEndian<quint32>(body + 4));
            w.bits = qFromLittleEndian<quint16>(body + 14);
            haveFmt = true;
        } else if (id == "data" && haveFmt && w.channels == 1 && w.bits == 16 && w.rate > 0) {
            const qsizetype samples = len / 2;
            w.seconds = double(samples) / w.rate;
            for (qsizetype i = 0; i < samples; ++i)
                w.peak = qMax(w.peak, std::abs(int(qFromLittleEndian<qint16>(body + 2 * i))));
            w.ok = true;
        }
        pos += 8 + len + (len & 1);
    }
    return w;
}

QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestAssets : public QObject {
    Q_OBJECT
private slots:
    void sounds_data();
    void sounds();
    void soundsAreDistinct();
    void logoIsAJpegUnderItsOwnName();
    void compiledInPictures_data();
    void compiledInPictures();
    void manual_data();
    void manual();
};

void TestAssets::sounds_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : CueFiles())
        QTest::newRow(qPrintable(name)) << name;
}

// Exact names, small mono PCM, audible but not clipped, short (the goodbye must end within
// the program's wait), and loadable by the sound system itself.
void TestAssets::sounds() {
    QFETCH(QString, name);
    const QDir folder(kResources + "/Sound");
    QVERIFY2(folder.entryList(QDir::Files).contains(name), qPrintable(name));

    const QString path = folder.filePath(name);
    const WavInfo w = ReadWav(path);
    QVERIFY2(w.ok, "not a mono 16-bit PCM WAV");
    QCOMPARE(w.format, 1);
    QCOMPARE(w.rate, 22050);
    QVERIFY2(w.seconds >= 0.05 && w.seconds <= 2.5, qPrintable(QString::number(w.seconds)));
    if (name == TSoundPlayer::CueFile(Cue::Goodbye))
        QVERIFY(w.seconds * 1000 < TSoundPlayer::GoodbyeWaitMs);
    QVERIFY2(w.peak > 8000, "too quiet");
    QVERIFY2(w.peak < 32767, "clipped");

    QSoundEffect effect;
    effect.setSource(QUrl::fromLocalFile(path));
    QTRY_VERIFY(effect.status() == QSoundEffect::Ready || effect.status() == QSoundEffect::Error);
    QCOMPARE(effect.status(), QSoundEffect::Ready);
}

void TestAssets::soundsAreDistinct() {
    QSet<QByteArray> hashes;
    const QStringList files = CueFiles();
    for (const QString& name : files) {
        QFile f(kResources + "/Sound/" + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        hashes.insert(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    QCOMPARE(hashes.size(), files.size());
    QCOMPARE(files.size(), 8);
}

// The main window reads logo.x as a JPEG without renaming it; the same picture is compiled
// in as the design logo for a working directory without one.
void TestAssets::logoIsAJpegUnderItsOwnName() {
    QImageReader reader(kResources + "/logo.x");
    reader.setFormat("jpeg");
    const QImage logo = reader.read();
    QVERIFY2(!logo.isNull(), qPrintable(reader.errorString()));
    // Drawn for a strip about five times wider than high (the panel it is stretched over).
    QVERIFY(logo.width() >= 4 * logo.height() && logo.width() <= 6 * logo.height());

    QImageReader builtIn(":/pictures/logo.jpg");
    builtIn.setFormat("jpeg");
    QCOMPARE(builtIn.read().size(), logo.size());
}

void TestAssets::compiledInPictures_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("background") << ":/pictures/background.png" << false;
    QTest::newRow("leader marker") << ":/pictures/leader.png" << true;
    QTest::newRow("best-lap marker") << ":/pictures/bestlap.png" << true;
}

void TestAssets::compiledInPictures() {
    QFETCH(QString, path);
    QFETCH(bool, transparent);
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    if (transparent) {
        // The markers are laid over the background: their corners must let it through,
        // and their shape must be solid.
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() - 1, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
        // Drawn in the markers' 32 x 18 proportions.
        QCOMPARE(image.width() * 18, image.height() * 32);
    } else {
        QVERIFY(image.width() >= 1024);
    }
}

void TestAssets::manual_data() {
    QTest::addColumn<QString>("lang");
    QTest::newRow("de") << "de";
    QTest::newRow("en") << "en";
}

// The help menu opens these pages in the browser straight from the working directory:
// they must stand alone (no network, no other files) and cover the keys.
void TestAssets::manual() {
    QFETCH(QString, lang);
    const QString html = ReadText(kResources + "/Manual/" + lang + "/index.html");
    QVERIFY(!html.isEmpty());
    QVERIFY(html.contains("<html lang=\"" + lang + "\""));
    QVERIFY(html.contains("<meta charset=\"utf-8\">"));
    QVERIFY(html.contains("</html>"));
    static const QRegularExpression external(R"((src|href)\s*=\s*"(?!#)|@import|url\()",
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = external.match(html);
    QVERIFY2(!m.hasMatch(), qPrintable("refers to another file: " + m.captured(0)));
    for (const char* key : {"ESC", "F1", "F4", "ENTER", "Kartello.cfg", "boxsim"})
        QVERIFY2(html.contains(QLatin1String(key)), key);
}

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
