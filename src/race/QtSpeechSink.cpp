#include "QtSpeechSink.h"

#include <QTextToSpeech>

QtSpeechSink::QtSpeechSink(QObject* parent) : QObject(parent) {
    m_thread.setObjectName(QStringLiteral("speech"));
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
    QMetaObject::invokeMethod(m_worker, [this] { start(); }, Qt::QueuedConnection);
}

QtSpeechSink::~QtSpeechSink() {
    // The engine goes with its thread.
    QMetaObject::invokeMethod(
        m_worker,
        [this] {
            delete m_speech;
            m_speech = nullptr;
        },
        Qt::QueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString QtSpeechSink::Problem() const {
    switch (m_state.load()) {
    case Ready:
        return QString();
    case Starting:
        return tr("Die Sprachausgabe startet noch.");
    default:
        return m_problem;
    }
}

void QtSpeechSink::start() {
    if (QTextToSpeech::availableEngines().isEmpty()) {
        m_problem = tr("Keine Sprachausgabe gefunden (Qt TextToSpeech ohne Engine).");
        m_state = Failed;
        return;
    }
    m_speech = new QTextToSpeech(m_worker);
    if (m_speech->state() == QTextToSpeech::Error) {
        m_problem = m_speech->errorString();
        if (m_problem.isEmpty())
            m_problem = tr("Die Sprachausgabe meldet einen Fehler.");
        m_state = Failed;
        return;
    }
    connect(m_speech, &QTextToSpeech::stateChanged, m_worker, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking) {
            m_speaking = true;
            return;
        }
        if (!m_speaking || state == QTextToSpeech::Paused)
            return;
        m_speaking = false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_busy = false;
                if (Finished)
                    Finished();
            },
            Qt::QueuedConnection);
    });
    m_state = Ready;
}

void QtSpeechSink::Say(const QString& text, const QLocale& locale) {
    if (!Available())
        return;
    m_busy = true;
    QMetaObject::invokeMethod(
        m_worker, [this, text, locale] { speak(text, locale); }, Qt::QueuedConnection);
}

void QtSpeechSink::speak(const QString& text, const QLocale& locale) {
    if (!m_speech)
        return;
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
