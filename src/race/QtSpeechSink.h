#pragma once

#include "SpeechSink.h"

#include <QObject>
#include <QThread>
#include <atomic>

class QTextToSpeech;

// The platform's speech engine through Qt TextToSpeech (on Linux
// speech-dispatcher with espeak-ng), driven from a thread of its own: the
// engine's start can take many seconds (speech-dispatcher being spawned, or
// waiting for an audio device that is not there) and its calls go through
// a socket, and none of that may hold up the window or the race. Chooses a
// voice of the locale asked for. Until the engine has answered, and when it
// failed, it is not Available and says why.
//
// Owned by the announcer on the GUI thread; Say and the state are called
// there, the engine lives in the sink's thread.
class QtSpeechSink : public QObject, public SpeechSink {
    Q_OBJECT
public:
    explicit QtSpeechSink(QObject* parent = nullptr);
    ~QtSpeechSink() override;

    bool Available() const override { return m_state == Ready; }
    QString Problem() const override;
    void Say(const QString& text, const QLocale& locale) override;
    bool Busy() const override { return m_busy; }

private:
    enum State { Starting, Ready, Failed };
    // In the sink's thread.
    void start();
    void speak(const QString& text, const QLocale& locale);

    QThread m_thread;
    QObject* m_worker = nullptr;       // lives in m_thread
    QTextToSpeech* m_speech = nullptr; // lives in m_thread, used only there
    QLocale m_locale;                  // sink's thread
    bool m_speaking = false;           // sink's thread
    std::atomic<int> m_state{Starting};
    QString m_problem; // written before m_state becomes Failed
    bool m_busy = false; // GUI thread
};
