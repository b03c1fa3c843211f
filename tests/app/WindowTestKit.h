#pragma once

#include "HresCounter.h"
#include "TForm1.h"
#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

// What the tests of the main window share: a loudspeaker that only takes
// notes, a working directory with the window's files, and a window whose
// time comes from a manual clock.
namespace WindowTestKit {

// Stands in for the loudspeaker: remembers what was played.
class SoundRecorder : public TSoundPlayer::Output {
public:
    explicit SoundRecorder(QStringList& played) : m_played(played) {}
    void Play(const QString& path) override { m_played << QFileInfo(path).fileName(); }
    void Stop() override {}

private:
    QStringList& m_played;
};

// No serial device of the machine is touched: every port slot names nothing.
inline void PointPortsAtNothing() {
    for (int n = 1; n <= 4; ++n)
        qputenv(QStringLiteral("KARTELLO_COM%1").arg(n).toLatin1(), "/nonexistent/kartello-tty");
}

// The player plays only files it finds in the working directory: copies the
// program's own `sounds` there. With `language` not 0, writes a settings file
// with that language and the sound switch; 0 leaves it away (first start).
inline void PrepareWorkDir(const QString& dir, const QStringList& sounds, int language,
                           bool sound) {
    QDir(dir).mkpath(QStringLiteral("Sound"));
    for (const QString& name : sounds)
        QFile::copy(QStringLiteral(KARTELLO_SOUND_DIR "/") + name,
                    QDir(dir).filePath(QStringLiteral("Sound/") + name));
    if (language == 0)
        return;
    TSettings s;
    s.Preset(-1);
    s.Language = language;
    s.SoundActive = sound;
    s.Save(TSettings::FilePath(dir));
}

// The tests give the one-second ticks themselves, and the race clock and the
// link's connection check read `clock`.
inline void UseManualClock(TForm1& form, ManualCounter& clock) {
    form.Timer1->stop();
    form.Timer->setCounter(&clock);
    form.Link->SetWaitHandler([&clock](int32_t ms) { clock.advanceMs(ms); });
}

} // namespace WindowTestKit
