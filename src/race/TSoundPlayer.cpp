#include "TSoundPlayer.h"

#include <QAudioDevice>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <map>

namespace {

// One QSoundEffect per file, each given its source once and kept for the life of the
// player. Re-pointing a single QSoundEffect at another file releases the old sample, and
// in Qt 6.4 that release waits for the sample loader thread: two sounds started in the same
// turn of the event loop (a leader change and the last ten seconds) deadlock the GUI thread.
// Kept effects never release a sample until the player goes. Stopping the effect that is
// sounding and starting the next gives the "a new sound cuts the previous one off" rule.
// QSoundEffect is safe without an audio device and reports a broken file through its
// status; play() on a file still loading starts as soon as the samples are ready.
class SpeakerOutputImpl final : public TSoundPlayer::Output {
public:
    ~SpeakerOutputImpl() override {
        // Releasing a sample while another one is still loading has the same wait as
        // above, so let the loads finish first (they take milliseconds). Should a load
        // never finish, leave its effects behind rather than hang the program's end.
        if (!WaitUntilLoaded(2000)) {
            for (auto& entry : m_effects)
                (void)entry.second.release();
        }
        m_effects.clear();
    }
    void Play(const QString& path) override {
        Stop();
        std::unique_ptr<QSoundEffect>& effect = m_effects[path];
        if (!effect) {
            effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl::fromLocalFile(path));
        }
        effect->play();
        m_current = effect.get();
    }
    void Stop() override {
        if (m_current)
            m_current->stop();
        m_current = nullptr;
    }

private:
    bool AnyLoading() const {
        for (const auto& entry : m_effects) {
            if (entry.second->status() == QSoundEffect::Loading)
                return true;
        }
        return false;
    }
    bool WaitUntilLoaded(int timeoutMs) {
        if (!AnyLoading())
            return true;
        QEventLoop loop;
        for (const auto& entry : m_effects) {
            QObject::connect(entry.second.get(), &QSoundEffect::statusChanged, &loop,
                             [this, &loop] {
                                 if (!AnyLoading())
                                     loop.quit();
                             });
        }
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        return !AnyLoading();
    }

    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
    QSoundEffect* m_current = nullptr;
};

// Qt's WAV loader waits forever for the rest of a truncated file, and a sample that never
// finishes loading blocks every later release (see above). So only well-formed PCM files
// that hold all the samples they announce are handed on; anything else counts as unreadable.
bool IsPlayableWav(const QString& path) {
    constexpr qint64 kMaxBytes = 16 * 1024 * 1024; // cues are short; refuse anything huge
    QFile file(path);
    if (file.size() > kMaxBytes || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray d = file.readAll();
    if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WAVE")
        return false;
    bool fmtOk = false;
    for (qint64 pos = 12; pos + 8 <= d.size();) {
        const QByteArray id = d.mid(pos, 4);
        const qint64 len = qFromLittleEndian<quint32>(d.constData() + pos + 4);
        const char* body = d.constData() + pos + 8;
        if (pos + 8 + len > d.size())
            return false;
        if (id == "fmt ") {
            if (len < 16)
                return false;
            const quint16 format = qFromLittleEndian<quint16>(body);
            const quint16 channels = qFromLittleEndian<quint16>(body + 2);
            const quint32 rate = qFromLittleEndian<quint32>(body + 4);
            const quint16 bits = qFromLittleEndian<quint16>(body + 14);
            fmtOk = (format == 1 || format == 3 || format == 0xFFFE) &&
                    (channels == 1 || channels == 2) && rate >= 1000 && rate <= 192000 &&
                    bits >= 8 && bits <= 32 && bits % 8 == 0;
        } else if (id == "data") {
            return fmtOk && len > 0;
        }
        pos += 8 + len + (len & 1);
    }
    return false;
}

// The goodbye wait must keep the event loop turning (the window still repaints and the
// sound system gets its callbacks) without burning a core.
void EventLoopWait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

struct CueInfo {
    const char* file;
    bool hasSwitch;
    TSoundPlayer::Event event;
};

CueInfo InfoOf(TSoundPlayer::Cue cue) {
    using C = TSoundPlayer::Cue;
    using E = TSoundPlayer::Event;
    switch (cue) {
    case C::Intro:
        return {"INTRO.WAV", true, E::ProgramStart};
    case C::Goodbye:
        return {"Goodbye.wav", true, E::ProgramEnd};
    case C::Training:
        return {"Training.wav", true, E::StartSignal};
    case C::Engine:
        return {"Engine.wav", true, E::StartEngine};
    case C::Countdown:
        return {"Lastlap.wav", false, E::LastLap};
    case C::RedLight:
        return {"Blip.wav", true, E::StartSignal};
    case C::StartGiven:
        return {"Start.wav", true, E::StartSignal};
    case C::FalseStart:
        return {"Brake.wav", true, E::FalseStart};
    case C::StartCancelled:
        return {"Brake.wav", true, E::Cancel};
    case C::LeaderChange:
        return {"Blip.wav", true, E::LeaderChange};
    case C::LastTenSeconds:
        return {"Lastlap.wav", true, E::LastLap};
    }
    return {"", false, E::ProgramStart};
}

} // namespace

TSoundPlayer::TSoundPlayer(const QString& workingDir, QObject* parent)
    : TSoundPlayer(workingDir, nullptr, DetectWaveDevice(), parent) {
    // Without a device nothing will ever play: do not even create the media objects.
    if (m_waveDevicePresent)
        m_output = SpeakerOutput();
}

TSoundPlayer::TSoundPlayer(const QString& workingDir, std::unique_ptr<Output> output,
                           bool waveDevicePresent, QObject* parent)
    : QObject(parent), m_output(std::move(output)), m_waveDevicePresent(waveDevicePresent),
      m_soundFolder(QDir(workingDir).filePath(QStringLiteral("Sound"))), m_waiter(EventLoopWait) {}

TSoundPlayer::~TSoundPlayer() = default;

std::unique_ptr<TSoundPlayer::Output> TSoundPlayer::SpeakerOutput() {
    return std::make_unique<SpeakerOutputImpl>();
}

bool TSoundPlayer::DetectWaveDevice() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

void TSoundPlayer::SetSwitches(std::function<bool()> soundActive,
                               std::function<bool(Event)> eventOn) {
    m_soundActive = std::move(soundActive);
    m_eventOn = std::move(eventOn);
}

void TSoundPlayer::SetWaiter(std::function<void(int)> waiter) {
    m_waiter = waiter ? std::move(waiter) : std::function<void(int)>(EventLoopWait);
}

bool TSoundPlayer::SoundActive() const {
    return m_soundActive && m_soundActive();
}

bool TSoundPlayer::EventOn(Event e) const {
    return m_eventOn && m_eventOn(e);
}

bool TSoundPlayer::Start(const QString& name) {
    if (m_finished || !m_waveDevicePresent || !m_output || !SoundActive())
        return false;
    // Opening a new file closes the old one first, so even a missing or broken file
    // silences the sound that was still playing.
    m_output->Stop();
    const QString path = QDir(m_soundFolder).filePath(name);
    if (!QFileInfo(path).isFile() || !IsPlayableWav(path))
        return false;
    m_output->Play(path);
    if (m_started)
        m_started(path);
    return true;
}

void TSoundPlayer::PlaySound(const QString& name) {
    Start(name);
}

void TSoundPlayer::PlayCue(Cue cue) {
    const CueInfo info = InfoOf(cue);
    if (info.hasSwitch && !EventOn(info.event))
        return;
    Start(QString::fromLatin1(info.file));
}

void TSoundPlayer::PlayGoodbye() {
    if (m_finished)
        return;
    const bool started = EventOn(Event::ProgramEnd) && Start(CueFile(Cue::Goodbye));
    m_finished = true;
    // Waiting only makes sense while the sound really plays: with sound off, without a
    // device or without the file the program ends at once.
    if (started)
        m_waiter(GoodbyeWaitMs);
}

QString TSoundPlayer::CueFile(Cue cue) {
    return QString::fromLatin1(InfoOf(cue).file);
}

bool TSoundPlayer::CueHasSwitch(Cue cue) {
    return InfoOf(cue).hasSwitch;
}

TSoundPlayer::Event TSoundPlayer::CueSwitch(Cue cue) {
    return InfoOf(cue).event;
}
