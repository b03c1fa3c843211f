/*
 * Runs a Qt TextToSpeech engine in its own low-priority thread and reaches it from the GUI thread
 * only through queued calls. Engine::start, queued by the constructor, sets the shared state to
 * Ready or Failed, which Available and Problem read; Say queues speak, and the engine's finished
 * signal comes back queued to clear Busy and call Finished. Sink and engine hold the Shared block
 * through shared_ptr.
 */
#include "QtSpeechSink.h"

#include <QMutex>
#include <QTextToSpeech>
#include <QThread>
#include <atomic>
#include <vector>

namespace {
enum State { Starting, Ready, Failed };

// Threads of engines that had not started when their sink went: kept
// reachable until the program ends rather than waited for.
std::vector<QThread*>& leftThreads() {
    // Never cleared: a thread that did not quit in time stays here and is not deleted.
    static std::vector<QThread*> threads;
    return threads;
}
} // namespace

struct QtSpeechSink::Shared {
    std::atomic<int> state{Starting};
    mutable QMutex mutex;
    QString problem;

    // The text is stored under the mutex before the state becomes Failed, so a reader that sees
    // Failed finds the text already set.
    void fail(const QString& why) {
        {
            QMutexLocker lock(&mutex);
            problem = why;
        }
        state = Failed;
    }
};

// The engine in its thread.
class QtSpeechSink::Engine : public QObject {
    Q_OBJECT
public:
    explicit Engine(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    void start() {
        if (QTextToSpeech::availableEngines().isEmpty()) {
            m_shared->fail(tr("Keine Sprachausgabe gefunden (Qt TextToSpeech ohne Engine)."));
            return;
        }
        m_speech = new QTextToSpeech(this);
        if (m_speech->state() == QTextToSpeech::Error) {
            const QString why = m_speech->errorString();
            m_shared->fail(why.isEmpty() ? tr("Die Sprachausgabe meldet einen Fehler.") : why);
            return;
        }
        // Speaking sets m_speaking; the next state other than Paused after it ends the text, so a
        // pause does not count as done and state changes outside a spoken text raise nothing.
        connect(m_speech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Speaking) {
                m_speaking = true;
            } else if (m_speaking && state != QTextToSpeech::Paused) {
                m_speaking = false;
                emit finished();
            }
        });
        m_shared->state = Ready;
    }

    void speak(const QString& text, const QLocale& locale) {
        if (!m_speech)
            return;
        // A locale without an exact voice takes the first voice of its language; m_locale changes
        // even when none matches, so that locale is not searched again.
        if (m_locale != locale) {
            m_locale = locale;
            // The engine's voice of the language; without one it keeps its
            // current voice rather than staying silent.
            const QList<QLocale> locales = m_speech->availableLocales();
            if (locales.contains(locale)) {
                m_speech->setLocale(locale);
            } else {
                for (const QLocale& l : locales) {
                    if (l.language() == locale.language()) {
                        m_speech->setLocale(l);
                        break;
                    }
                }
            }
        }
        m_speech->say(text);
    }

signals:
    void finished();

private:
    std::shared_ptr<Shared> m_shared;
    QTextToSpeech* m_speech = nullptr;
    QLocale m_locale;
    bool m_speaking = false;
};

QtSpeechSink::QtSpeechSink(QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>()) {
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("speech"));
    m_engine = new Engine(m_shared);
    m_engine->moveToThread(m_thread);
    connect(m_engine, &Engine::finished, this, [this] {
        m_busy = false;
        if (Finished)
            Finished();
    });
    m_thread->start(QThread::LowPriority);
    QMetaObject::invokeMethod(m_engine, &Engine::start, Qt::QueuedConnection);
}

QtSpeechSink::~QtSpeechSink() {
    // Disconnecting first keeps a late finished signal from reaching a deleted sink; the engine is
    // deleted in its own thread by a queued deleteLater.
    disconnect(m_engine, nullptr, this, nullptr);
    QMetaObject::invokeMethod(m_engine, &QObject::deleteLater, Qt::QueuedConnection);
    m_thread->quit();
    // Waits at most 500 ms; a thread still busy, e.g. in the engine's start, is parked in
    // leftThreads rather than blocking the GUI thread.
    if (m_thread->wait(500))
        delete m_thread;
    else
        leftThreads().push_back(m_thread);
}

bool QtSpeechSink::Available() const {
    return m_shared->state == Ready;
}

QString QtSpeechSink::Problem() const {
    switch (m_shared->state.load()) {
    case Ready:
        return QString();
    case Starting:
        return tr("Die Sprachausgabe startet noch.");
    default: {
        QMutexLocker lock(&m_shared->mutex);
        return m_shared->problem;
    }
    }
}

void QtSpeechSink::Say(const QString& text, const QLocale& locale) {
    if (!Available())
        return;
    m_busy = true;
    QMetaObject::invokeMethod(
        m_engine, [engine = m_engine, text, locale] { engine->speak(text, locale); },
        Qt::QueuedConnection);
}

#include "QtSpeechSink.moc"
