#include "TSoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstdint>

using Cue = TSoundPlayer::Cue;
using Event = TSoundPlayer::Event;

namespace {

const QStringList kSoundFiles = {"INTRO.WAV", "Goodbye.wav", "Training.wav", "Engine.wav",
                                 "Start.wav", "Blip.wav",    "Lastlap.wav",  "Brake.wav"};

// Shaped like the program's settings record, as far as sound is concerned.
struct FakeSettings {
    uint8_t SoundActive = 1;
    uint8_t SoundEvents[8] = {1, 1, 1, 1, 1, 1, 1, 1};
};

// Stands in for the loudspeaker: remembers what was started and stopped.
struct Recording {
    QStringList log; // "play <file>" and "stop" in call order
    QString playing; // file name now sounding, empty when silent
};

class RecordingOutput : public TSoundPlayer::Output {
public:
    explicit RecordingOutput(Recording* rec) : m_rec(rec) {}
    void Play(const QString& path) override {
        m_rec->playing = QFileInfo(path).fileName();
        m_rec->log << "play " + m_rec->playing;
    }
    void Stop() override {
        if (!m_rec->playing.isEmpty())
            m_rec->log << "stop";
        m_rec->playing.clear();
    }

private:
    Recording* m_rec;
};

// A mono 16-bit PCM WAV file with `samples` samples; `claimed` overrides the data size
// written into the header (a truncated file announces more than it holds).
QByteArray Wav(quint32 samples, qint64 claimed = -1) {
    const quint32 dataBytes = claimed < 0 ? samples * 2 : quint32(claimed);
    QByteArray d;
    auto u32 = [&d](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        d.append(b, 4);
    };
    auto u16 = [&d](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        d.append(b, 2);
    };
    d += "RIFF";
    u32(36 + dataBytes);
    d += "WAVEfmt ";
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(22050);     // rate
    u32(22050 * 2); // bytes per second
    u16(2);         // block
    u16(16);        // bits
    d += "data";
    u32(dataBytes);
    d += QByteArray(int(samples * 2), '\x10');
    return d;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A working directory with a Sound folder holding every cue file.
class SoundDir {
public:
    SoundDir() {
        QDir(dir.path()).mkdir("Sound");
        for (const QString& name : kSoundFiles)
            WriteFile(file(name), Wav(64));
    }
    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath("Sound/" + name); }

private:
    QTemporaryDir dir;
};

} // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT

    struct Fixture {
        SoundDir dir;
        FakeSettings settings;
        Recording rec;
        QList<int> waits;
        TSoundPlayer player;
        explicit Fixture(bool device = true)
            : player(dir.path(), std::make_unique<RecordingOutput>(&rec), device) {
            player.BindSettings(settings);
            player.SetWaiter([this](int ms) { waits << ms; });
        }
    };

private slots:
    void cueFileAndSwitch_data();
    void cueFileAndSwitch();
    void silentWithoutDeviceOrWithSoundOff();
    void newSoundCutsOffThePrevious();
    void missingOrBrokenFileStaysSilent_data();
    void missingOrBrokenFileStaysSilent();
    void missingSoundFolderStaysSilent();
    void goodbye_data();
    void goodbye();
    void speakerOutputWithoutDeviceIsHarmless();
};

void TestSoundPlayer::cueFileAndSwitch_data() {
    QTest::addColumn<Cue>("cue");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("sw"); // index into SoundEvents, -1 when the cue has no switch

    QTest::newRow("intro S1") << Cue::Intro << "INTRO.WAV" << 0;
    QTest::newRow("goodbye S2") << Cue::Goodbye << "Goodbye.wav" << 1;
    QTest::newRow("engine S3") << Cue::Engine << "Engine.wav" << 2;
    QTest::newRow("false start S4") << Cue::FalseStart << "Brake.wav" << 3;
    QTest::newRow("red light S5") << Cue::RedLight << "Blip.wav" << 4;
    QTest::newRow("start given S5") << Cue::StartGiven << "Start.wav" << 4;
    QTest::newRow("training S5") << Cue::Training << "Training.wav" << 4;
    QTest::newRow("leader S6") << Cue::LeaderChange << "Blip.wav" << 5;
    QTest::newRow("last ten seconds S7") << Cue::LastTenSeconds << "Lastlap.wav" << 6;
    QTest::newRow("cancel S8") << Cue::StartCancelled << "Brake.wav" << 7;
    QTest::newRow("countdown, no switch") << Cue::Countdown << "Lastlap.wav" << -1;
}

// Each cue plays its file when exactly its own switch is on, and only then.
void TestSoundPlayer::cueFileAndSwitch() {
    QFETCH(Cue, cue);
    QFETCH(QString, file);
    QFETCH(int, sw);

    QCOMPARE(TSoundPlayer::CueFile(cue), file);
    QCOMPARE(TSoundPlayer::CueHasSwitch(cue), sw >= 0);
    if (sw >= 0)
        QCOMPARE(int(TSoundPlayer::CueSwitch(cue)), sw);

    Fixture onlyOwn;
    for (int i = 0; i < TSoundPlayer::EventCount; ++i)
        onlyOwn.settings.SoundEvents[i] = (i == sw);
    onlyOwn.player.PlayCue(cue);
    QCOMPARE(onlyOwn.rec.playing, file);

    Fixture allButOwn;
    for (int i = 0; i < TSoundPlayer::EventCount; ++i)
        allButOwn.settings.SoundEvents[i] = (i != sw);
    allButOwn.player.PlayCue(cue);
    QCOMPARE(allButOwn.rec.playing, sw < 0 ? file : QString());
}

void TestSoundPlayer::silentWithoutDeviceOrWithSoundOff() {
    {
        Fixture f(/*device=*/false);
        f.player.PlaySound("Blip.wav");
        f.player.PlayCue(Cue::Countdown);
        QVERIFY(f.rec.log.isEmpty());
    }
    {
        // The general switch is read on every call: switching it off mid-race silences
        // the next cue and leaves a sound already playing alone.
        Fixture f;
        f.player.PlaySound("Engine.wav");
        f.settings.SoundActive = 0;
        f.player.PlayCue(Cue::Countdown);
        f.player.PlaySound("Blip.wav");
        QCOMPARE(f.rec.log, QStringList{"play Engine.wav"});
        f.settings.SoundActive = 1;
        f.player.PlaySound("Blip.wav");
        QCOMPARE(f.rec.playing, QString("Blip.wav"));
    }
    {
        // A player whose switches were never bound treats sound as off.
        SoundDir dir;
        Recording rec;
        TSoundPlayer player(dir.path(), std::make_unique<RecordingOutput>(&rec), true);
        player.PlaySound("Blip.wav");
        player.PlayCue(Cue::Countdown);
        QVERIFY(rec.log.isEmpty());
    }
}

void TestSoundPlayer::newSoundCutsOffThePrevious() {
    Fixture f;
    QCOMPARE(f.player.SoundFolder(), QDir(f.dir.path()).filePath("Sound"));
    f.player.PlayCue(Cue::Engine);
    f.player.PlayCue(Cue::RedLight);
    f.player.PlayCue(Cue::RedLight);
    QCOMPARE(f.rec.log,
             (QStringList{"play Engine.wav", "stop", "play Blip.wav", "stop", "play Blip.wav"}));
    QCOMPARE(f.rec.playing, QString("Blip.wav"));
}

void TestSoundPlayer::missingOrBrokenFileStaysSilent_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // written under the name unless null

    QTest::newRow("missing") << "NoSuch.wav" << QByteArray();
    QTest::newRow("wrong case") << "intro.wav" << QByteArray(); // the file is INTRO.WAV
    QTest::newRow("truncated") << "Cut.wav" << Wav(100, 4000);
    QTest::newRow("no data chunk") << "Head.wav" << Wav(0).left(36);
    QTest::newRow("not a WAV") << "Text.wav" << QByteArray("RIFF....AVI LIST");
    QTest::newRow("empty") << "Empty.wav" << QByteArray("");
    QTest::newRow("folder") << "Sub.wav" << QByteArray();
}

// Opening an unusable file still closes what was playing, as a new file would, and
// hands nothing to the output (Qt's loader hangs on a truncated file).
void TestSoundPlayer::missingOrBrokenFileStaysSilent() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    Fixture f;
    if (!content.isNull())
        WriteFile(f.dir.file(name), content);
    if (name == "Sub.wav")
        QVERIFY(QDir(f.dir.file("")).mkdir(name));
    f.player.PlaySound("Engine.wav");
    f.player.PlaySound(name);
    QCOMPARE(f.rec.log, (QStringList{"play Engine.wav", "stop"}));
    QVERIFY(f.rec.playing.isEmpty());
}

void TestSoundPlayer::missingSoundFolderStaysSilent() {
    QTemporaryDir noSoundFolder;
    Recording rec;
    FakeSettings settings;
    TSoundPlayer player(noSoundFolder.path(), std::make_unique<RecordingOutput>(&rec), true);
    player.BindSettings(settings);
    player.PlayCue(Cue::Intro);
    QList<int> waits;
    player.SetWaiter([&waits](int ms) { waits << ms; });
    player.PlayGoodbye();
    QVERIFY(rec.log.isEmpty());
    QVERIFY(waits.isEmpty());
}

void TestSoundPlayer::goodbye_data() {
    QTest::addColumn<bool>("device");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("s2");
    QTest::addColumn<bool>("played"); // and then waited for

    QTest::newRow("sound and S2 on") << true << true << true << true;
    QTest::newRow("S2 on, sound off") << true << false << true << false;
    QTest::newRow("sound on, S2 off") << true << true << false << false;
    QTest::newRow("no device") << false << true << true << false;
}

// The program end plays the goodbye and keeps the program alive while it sounds;
// whenever nothing can be heard it ends without waiting. Nothing plays afterwards.
void TestSoundPlayer::goodbye() {
    QFETCH(bool, device);
    QFETCH(bool, active);
    QFETCH(bool, s2);
    QFETCH(bool, played);

    Fixture f(device);
    f.settings.SoundActive = active;
    f.settings.SoundEvents[int(Event::ProgramEnd)] = s2;
    f.player.PlayGoodbye();
    QCOMPARE(f.rec.playing, played ? QString("Goodbye.wav") : QString());
    QCOMPARE(f.waits, played ? QList<int>{TSoundPlayer::GoodbyeWaitMs} : QList<int>{});

    f.settings.SoundActive = 1;
    f.settings.SoundEvents[int(Event::ProgramEnd)] = 1;
    const QStringList before = f.rec.log;
    f.player.PlayCue(Cue::Intro);
    f.player.PlaySound("Blip.wav");
    f.player.PlayGoodbye();
    QCOMPARE(f.rec.log, before);
    QCOMPARE(f.waits.size(), played ? 1 : 0);
}

// The real loudspeaker path on a machine that may have no sound device at all: playing,
// cutting off and a broken file must neither crash nor block.
void TestSoundPlayer::speakerOutputWithoutDeviceIsHarmless() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Sound");
    for (const QString& name : {QString("Engine.wav"), QString("Blip.wav")})
        QVERIFY(QFile::copy(KARTELLO_RESOURCES "/Sound/" + name, dir.filePath("Sound/" + name)));
    WriteFile(dir.filePath("Sound/Brake.wav"), Wav(50, 5000)); // truncated

    FakeSettings settings;
    TSoundPlayer player(dir.path(), TSoundPlayer::SpeakerOutput(), /*waveDevicePresent=*/true);
    player.BindSettings(settings);
    player.PlaySound("Engine.wav");
    player.PlaySound("Blip.wav");
    player.PlaySound("Brake.wav");
    player.PlaySound("Blip.wav");
    QCoreApplication::processEvents();

    // The program's own constructor decides by the system's device list.
    TSoundPlayer system(dir.path());
    QCOMPARE(system.WaveDevicePresent(), TSoundPlayer::DetectWaveDevice());
    system.BindSettings(settings);
    system.PlaySound("Blip.wav");
}

QTEST_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
