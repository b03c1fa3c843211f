/*
 * Checks TSpeechAnnouncer's scheduling, using a RecordingSpeechSink that records each utterance as
 * language code and text, and a clock lambda that reads m_now. An announcement is spoken from a
 * queued event or from Pump, and the sink's finish() ends the current utterance. CueStarted keeps
 * speech back for the given number of milliseconds. Only one announcement waits at a time: a newer
 * one replaces it, and one older than StaleMs is dropped, both counted by Dropped. The last test
 * checks WavDurationMs on a WAV file built by hand.
 */
#include "RecordingSpeechSink.h"
#include "TSpeechAnnouncer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// The announcer's queue: words after the cue, one waiting at most, stale
// ones dropped, nothing without an engine. Time is a manual clock.
class tst_TSpeechAnnouncer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void speaksAtOnceWhenFree();
    void cueStartedInTheSameStepGoesFirst();
    void wordsWaitForTheCue();
    void oneWaitsAndTheNewerReplacesIt();
    void staleAnnouncementIsDropped();
    void noEngineNoWords();
    void engineThatNeverFinishesDoesNotSilenceTheEvening();
    void wavDuration();

private:
    // Not owned: the announcer holds the sink, so this pointer is valid only between init and
    // cleanup.
    RecordingSpeechSink* m_sink = nullptr;
    std::unique_ptr<TSpeechAnnouncer> m_a;
    int64_t m_now = 0;
};

using L = TAnnouncer::Language;

void tst_TSpeechAnnouncer::init() {
    auto sink = std::make_unique<RecordingSpeechSink>();
    m_sink = sink.get();
    m_a = std::make_unique<TSpeechAnnouncer>(std::move(sink));
    m_now = 1000;
    m_a->SetClock([this] { return m_now; });
}

void tst_TSpeechAnnouncer::cleanup() {
    m_a.reset();
}

void tst_TSpeechAnnouncer::speaksAtOnceWhenFree() {
    m_a->Announce("Start!", L::German);
    m_a->Announce("", L::German); // nothing to say
    QVERIFY(m_sink->said.isEmpty()); // not inside the caller's step
    QCoreApplication::processEvents();
    // processEvents runs the queued step, which speaks the one non-empty announcement.
    QCOMPARE(m_sink->said, QStringList{"de: Start!"});
    m_sink->finish();
    m_a->Announce("Go!", L::English);
    // After finish() the sink is free, and Pump alone speaks the next announcement without the
    // event loop.
    m_a->Pump();
    QCOMPARE(m_sink->said, (QStringList{"de: Start!", "en: Go!"}));
}

void tst_TSpeechAnnouncer::cueStartedInTheSameStepGoesFirst() {
    m_a->Announce("Achtung!", L::German);
    // The 1000 ms cue starts before the queued step runs, so the announcement waits behind it
    // although it was made first.
    m_a->CueStarted(1000); // the engines, as the start lights appear
    QCoreApplication::processEvents();
    QVERIFY(m_sink->said.isEmpty());
    m_now += 1200;
    m_a->Pump();
    QCOMPARE(m_sink->said, QStringList{"de: Achtung!"});
}

void tst_TSpeechAnnouncer::wordsWaitForTheCue() {
    m_a->CueStarted(400);
    m_a->Announce("Noch zehn Sekunden!", L::German);
    QVERIFY(m_sink->said.isEmpty());
    QVERIFY(m_a->Waiting());
    m_now += 300;
    // The 400 ms cue from time 1000 lasts until 1400. At 1300 it still runs; at 1600 it has ended.
    m_a->Pump();
    QVERIFY(m_sink->said.isEmpty()); // the cue still sounds
    m_now += 300;
    m_a->Pump();
    QCOMPARE(m_sink->said, QStringList{"de: Noch zehn Sekunden!"});
    QVERIFY(!m_a->Waiting());
}

void tst_TSpeechAnnouncer::oneWaitsAndTheNewerReplacesIt() {
    m_a->Announce("first", L::German);
    m_a->Pump();
    m_a->Announce("second", L::German);
    m_a->Announce("third", L::German);
    // "third" replaces the waiting "second", which is the one counted as dropped.
    QCOMPARE(m_a->Dropped(), 1);
    m_now += 1000;
    m_sink->finish();
    m_a->Pump(); // what the queued "finished" does
    QCOMPARE(m_sink->said, (QStringList{"de: first", "de: third"}));
    QCOMPARE(m_a->Spoken(), 2);
}

void tst_TSpeechAnnouncer::staleAnnouncementIsDropped() {
    m_a->Announce("long one", L::German);
    m_a->Pump();
    m_a->Announce("best lap", L::German);
    // When the sink frees up, the waiting text is older than StaleMs, so it is discarded and
    // counted instead of spoken.
    m_now += TSpeechAnnouncer::StaleMs + 1;
    m_sink->finish();
    m_a->Pump();
    QCOMPARE(m_sink->said, QStringList{"de: long one"});
    QCOMPARE(m_a->Dropped(), 1);
    QVERIFY(!m_a->Waiting());
    // Exactly three seconds old still counts.
    m_a->Announce("x", L::German);
    m_a->Pump();
    m_a->Announce("y", L::German);
    // An age of exactly StaleMs is kept, so the limit is inclusive.
    m_now += TSpeechAnnouncer::StaleMs;
    m_sink->finish();
    m_a->Pump();
    QCOMPARE(m_sink->said.last(), QStringLiteral("de: y"));
}

void tst_TSpeechAnnouncer::noEngineNoWords() {
    m_sink->available = false;
    m_a->Announce("Start!", L::German);
    QVERIFY(m_sink->said.isEmpty());
    QVERIFY(!m_a->Waiting());
    QVERIFY(!m_a->Available());
    QCOMPARE(m_a->Problem(), QStringLiteral("none"));
    // With a null sink every call must do nothing harmful, and Available reports false.
    TSpeechAnnouncer none(nullptr);
    none.Announce("Start!", L::German);
    none.CueStarted(100);
    QVERIFY(!none.Available());
}

void tst_TSpeechAnnouncer::engineThatNeverFinishesDoesNotSilenceTheEvening() {
    m_a->Announce("Start!", L::German); // the engine never reports its end
    m_a->Pump();
    m_now += 2000;
    m_a->Announce("Noch zehn Sekunden!", L::German);
    m_a->Pump();
    QCOMPARE(m_sink->said.size(), 1); // waits while the first is spoken
    // finish() is never called. By now 2000 + MaxUtteranceMs have passed since the first utterance
    // began, enough for the announcer to stop waiting for its end; the newest text replaces the
    // waiting one and is spoken.
    m_now += TSpeechAnnouncer::MaxUtteranceMs;
    m_a->Announce("Sieger des Laufs: Anna!", L::German);
    m_a->Pump();
    QCOMPARE(m_sink->said.last(), QStringLiteral("de: Sieger des Laufs: Anna!"));
}

void tst_TSpeechAnnouncer::wavDuration() {
    QTemporaryDir dir;
    // 0.5 s of 8 kHz mono 16-bit: byte rate 16000, 8000 data bytes, with a
    // chunk before the data that must be skipped.
    QByteArray wav("RIFF\0\0\0\0WAVE", 12);
    auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto u16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    // The fmt chunk: PCM format 1, one channel, 8000 Hz, byte rate 16000, block align 2, 16 bits.
    wav += "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) + u16(2) + u16(16);
    // A 3-byte chunk plus one pad byte, since RIFF chunks are padded to an even length; the reader
    // must step over it to reach the data.
    wav += "LIST" + u32(3) + QByteArray("abc") + QByteArray(1, 0);
    wav += "data" + u32(8000) + QByteArray(8000, 0);
    QFile f(dir.filePath("cue.wav"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(wav);
    f.close();
    // 8000 data bytes at 16000 bytes per second is 0.5 s, or 500 ms.
    QCOMPARE(TSpeechAnnouncer::WavDurationMs(f.fileName()), 500);
    // A missing file yields 0 rather than an error.
    QCOMPARE(TSpeechAnnouncer::WavDurationMs(dir.filePath("missing.wav")), 0);
}

QTEST_GUILESS_MAIN(tst_TSpeechAnnouncer)
#include "tst_TSpeechAnnouncer.moc"
