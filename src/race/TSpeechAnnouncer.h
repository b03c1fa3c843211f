#pragma once

#include "SpeechSink.h"
#include "TAnnouncer.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The race's announcer: speaks what the run announces through a speech
// sink, from its own queue, so that speaking never holds up timing. At most
// one announcement waits while another is spoken or a sound cue plays; a
// newer one takes its place, and one that has waited longer than
// StaleMs is dropped: a best lap called out five seconds late is noise.
// Words start only once the cue before them is over, and never in the
// same moment they are announced, so that a cue started right after them
// still goes first.
//
// Owned by the main window beside the sound player; GUI thread. Time comes
// from an injectable clock (ms), so tests drive it without waiting; Pump()
// is what the engine's "finished" and the cue's end call.
class TSpeechAnnouncer : public QObject, public TAnnouncer {
    Q_OBJECT
public:
    static constexpr int StaleMs = 3000;
    // An engine that still reports speaking this long after it was given a
    // text (no audio device, a hung daemon) is taken as done, so that one
    // lost "finished" does not silence the evening.
    static constexpr int MaxUtteranceMs = 15000;

    explicit TSpeechAnnouncer(std::unique_ptr<SpeechSink> sink, QObject* parent = nullptr);
    ~TSpeechAnnouncer() override;

    // Replaces the monotonic clock (tests).
    void SetClock(std::function<int64_t()> nowMs) { m_now = std::move(nowMs); }

    void Announce(const QString& text, Language language) override;
    void CueStarted(int durationMs) override;
    // Speaks the waiting announcement if the voice is free and no cue plays,
    // drops it if it has become stale.
    void Pump();

    bool Available() const { return m_sink && m_sink->Available(); }
    QString Problem() const { return m_sink ? m_sink->Problem() : QString(); }
    // The locale a language is spoken in.
    static QLocale LocaleOf(Language language);
    // How long a PCM WAV file plays, from its header; 0 when unreadable.
    static int WavDurationMs(const QString& path);

    // Counters for tests and the closing note of an evening.
    int Spoken() const { return m_spoken; }
    int Dropped() const { return m_dropped; }
    bool Waiting() const { return m_waiting.has_value(); }

private:
    struct Entry {
        QString text;
        Language language;
        int64_t stamp;
    };
    void schedule();

    std::unique_ptr<SpeechSink> m_sink;
    std::function<int64_t()> m_now;
    std::optional<Entry> m_waiting;
    int64_t m_holdUntil = 0; // a cue plays until then
    int64_t m_saidAt = 0;    // when the sink was last given a text
    QTimer m_wake;
    int m_spoken = 0;
    int m_dropped = 0;
};
