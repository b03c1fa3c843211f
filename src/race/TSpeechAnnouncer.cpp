#include "TSpeechAnnouncer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <algorithm>

namespace {
// A cue's end as the loudspeaker gives it is a little later than its length.
constexpr int CueMarginMs = 150;
} // namespace

TSpeechAnnouncer::TSpeechAnnouncer(std::unique_ptr<SpeechSink> sink, QObject* parent)
    : QObject(parent), m_sink(std::move(sink)) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    m_now = [clock] { return clock->elapsed(); };
    m_wake.setSingleShot(true);
    connect(&m_wake, &QTimer::timeout, this, &TSpeechAnnouncer::Pump);
    if (m_sink) {
        // Queued: the engine may report the end from inside Say.
        m_sink->Finished = [this] {
            QMetaObject::invokeMethod(this, &TSpeechAnnouncer::Pump, Qt::QueuedConnection);
        };
    }
}

TSpeechAnnouncer::~TSpeechAnnouncer() {
    if (m_sink)
        m_sink->Finished = nullptr;
}

QLocale TSpeechAnnouncer::LocaleOf(Language language) {
    return language == Language::English ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                         : QLocale(QLocale::German, QLocale::Germany);
}

void TSpeechAnnouncer::Announce(const QString& text, Language language) {
    if (!Available() || text.isEmpty())
        return;
    if (m_waiting)
        ++m_dropped; // the newer news replaces it
    m_waiting = Entry{text, language, m_now()};
    // Not at once: a cue that the same step of the run starts a moment
    // later (the engines as the start lights appear) goes first.
    m_wake.start(0);
}

void TSpeechAnnouncer::CueStarted(int durationMs) {
    if (durationMs <= 0)
        return;
    m_holdUntil = std::max(m_holdUntil, m_now() + durationMs + CueMarginMs);
    schedule();
}

void TSpeechAnnouncer::Pump() {
    if (!m_waiting || !m_sink)
        return;
    const int64_t now = m_now();
    if (now - m_waiting->stamp > StaleMs) {
        m_waiting.reset();
        ++m_dropped;
        return;
    }
    const bool speaking = m_sink->Busy() && now - m_saidAt < MaxUtteranceMs;
    if (speaking || now < m_holdUntil) {
        schedule();
        return;
    }
    const Entry e = *m_waiting;
    m_waiting.reset();
    ++m_spoken;
    m_saidAt = now;
    m_sink->Say(e.text, LocaleOf(e.language));
}

void TSpeechAnnouncer::schedule() {
    if (!m_waiting)
        return;
    // Wake when the cue is over, or in any case when the waiting one goes
    // stale, so that it is dropped rather than said late.
    const int64_t now = m_now();
    int64_t due = m_waiting->stamp + StaleMs + 1;
    if (m_holdUntil > now)
        due = std::min(due, m_holdUntil);
    m_wake.start(int(std::clamp<int64_t>(due - now, 0, StaleMs + 1)));
}

int TSpeechAnnouncer::WavDurationMs(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return 0;
    quint32 byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the length.
    for (;;) {
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8)
            return 0;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = f.read(qint64(size));
            if (fmt.size() < 16)
                return 0;
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            if (size % 2)
                f.read(1);
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return 0;
            return int(qint64(size) * 1000 / byteRate);
        } else if (!f.seek(f.pos() + qint64(size) + (size % 2))) {
            return 0;
        }
    }
}
