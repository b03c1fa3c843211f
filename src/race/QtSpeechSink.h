#pragma once

#include "SpeechSink.h"

#include <QObject>
#include <memory>

class QThread;

// The platform's speech engine through Qt TextToSpeech (on Linux
// speech-dispatcher with espeak-ng), driven from a thread of its own: the
// engine's start can take many seconds (speech-dispatcher being spawned, or
// waiting for an audio device that is not there) and its calls go through
// a socket, and none of that may hold up the window or the race. Chooses a
// voice of the locale asked for. Until the engine has answered, and when it
// failed, it is not Available and says why.
//
// Owned by the announcer on the GUI thread; Say and the state are called
// there, the engine lives in the sink's thread. An engine still starting
// when the sink goes is left to finish on its own: the program never waits
// for it.
class QtSpeechSink : public QObject, public SpeechSink {
    Q_OBJECT
public:
    explicit QtSpeechSink(QObject* parent = nullptr);
    ~QtSpeechSink() override;

    bool Available() const override;
    QString Problem() const override;
    void Say(const QString& text, const QLocale& locale) override;
    bool Busy() const override { return m_busy; }

    // What the engine's thread and the sink share.
    struct Shared;
    class Engine;

private:
    std::shared_ptr<Shared> m_shared;
    QThread* m_thread = nullptr;
    Engine* m_engine = nullptr; // lives in m_thread
    bool m_busy = false;        // GUI thread
};
