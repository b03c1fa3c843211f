/*
 * Runs heats and trainings through TRunSequence on a scripted Rig, then checks what is spoken and
 * what is stored as a track record. The records go to a database file made fresh for each test.
 * RecordingAnnouncer and RecordingHost capture the announcements and record texts, and
 * FileDatabase opens the database, builds the schema and collects any errors. Each script step
 * fires when its condition on the run holds, so the Click call that starts the run drives the
 * whole sequence, and stuckAt names a step never reached. SpokenTime is also checked on its own in
 * both languages.
 */
#include "RunRig.h"
#include "TDatabase.h"
#include "TrackRecords.h"

#include <QTemporaryDir>
#include <QtTest>

// Track records and spoken announcements through the run sequence: a
// scripted heat with passes fed to the link, the records read back from a
// real database file, the words taken by a recording announcer.

namespace {
using TrackRecords::Mode;
using TrackRecords::Row;
// Index i gives lane i+1 its short name for records and its full name for speech: the
// announcements say Bob, while the stored record reads BOB.
const QStringList Drivers{"ANN", "BOB", "O'NEIL", "DAN"};
const QStringList FullNames{"Anna", "Bob", "O'Neil", "Dan"};

// Text and language are appended together, so said[i] was spoken in languages[i].
class RecordingAnnouncer : public TAnnouncer {
public:
    QStringList said;
    QList<Language> languages;
    void Announce(const QString& text, Language language) override {
        said << text;
        languages << language;
    }
};

// Builds a heat record row under the 10000 lap-length key, the same key the reads below use, so
// stored rows and run rows are compared under one key.
Row stored(int track, int32_t ms, const QString& who) {
    Row r;
    r.mode = Mode::Heat;
    r.lapLength = 10000;
    r.track = track;
    r.lapTime = ms;
    r.shortName = who;
    return r;
}

// lane:ms:driver of every lane record.
QStringList laneRecords(const TDatabase& db, Mode mode) {
    QStringList out;
    for (const Row& r : TrackRecords::LaneRecords(db, mode, 10000)) {
        if (r.lapTime)
            out << QStringLiteral("%1:%2:%3").arg(r.track).arg(r.lapTime).arg(r.shortName);
    }
    return out;
}

// A database file with the whole schema, in a folder of its own.
struct FileDatabase {
    QTemporaryDir dir;
    TDatabase db;
    QStringList errors;
    FileDatabase() {
        db.setErrorReporter([this](const std::exception& e) { errors << e.what(); });
        db.open(dir.path());
        db.CheckDatabase();
    }
};

// The three seconds of a roll-out, one tick each.
void rollout(Script& s, Rig& r) {
    // left is captured by value because each lambda outlives its loop pass and must match its own
    // second.
    for (int left = 3; left >= 1; --left)
        s.when(QStringLiteral("roll-out %1").arg(left),
               [&r, left] {
                   return r.host.info == QStringLiteral("Ausrollphase ... %1 sec.").arg(left);
               },
               [&r] { r.tick(); });
}

class RecordingHost : public RecordingRunHost {
public:
    using RecordingRunHost::RecordingRunHost;
    QStringList recordTexts;
    void ShowRecordText(const QString& text) override { recordTexts << text; }
};
} // namespace

class tst_RunAnnouncements : public QObject {
    Q_OBJECT
private slots:
    void spokenTime_data();
    void spokenTime();
    void scriptedHeat_data();
    void scriptedHeat();
    void discardedRunSetsNoRecord();
    void untimedLapAfterPauseSetsNoTrainingRecord();
};

void tst_RunAnnouncements::spokenTime_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");
    QTest::newRow("7.412") << 7412 << "sieben Komma vier eins" << "seven point four one";
    // 7416 ms is 7.416 s, spoken to hundredths as 7.42 because the last digit rounds up.
    QTest::newRow("rounded up") << 7416 << "sieben Komma vier zwei" << "seven point four two";
    QTest::newRow("trailing zero") << 7400 << "sieben Komma vier" << "seven point four";
    // 21050 ms keeps the zero of 21.05 as a spoken digit. By contrast, 7400 drops its trailing
    // zero, while 1000 keeps one digit after the point.
    QTest::newRow("leading zero") << 21050 << "einundzwanzig Komma null fünf"
                                  << "twenty-one point zero five";
    QTest::newRow("one second") << 1000 << "eins Komma null" << "one point zero";
    // 63050 ms is 60000 plus 3050, that is one minute and 3.05 seconds.
    QTest::newRow("a minute") << 63050 << "eine Minute drei Komma null fünf"
                              << "one minute three point zero five";
    QTest::newRow("minutes") << 125990 << "zwei Minuten fünf Komma neun neun"
                             << "two minutes five point nine nine";
}

void tst_RunAnnouncements::spokenTime() {
    QFETCH(int, ms);
    QFETCH(QString, german);
    QFETCH(QString, english);
    QCOMPARE(RunAnnouncer::SpokenTime(ms, TAnnouncer::Language::German), german);
    QCOMPARE(RunAnnouncer::SpokenTime(ms, TAnnouncer::Language::English), english);
}

void tst_RunAnnouncements::scriptedHeat_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("expected");
    // 1 selects German and 2 English, matching the language check at the end of scriptedHeat.
    QTest::newRow("German") << 1
                            << QStringList{"Achtung!",
                                           "Fehlstart auf den Bahnen 2 und 3!",
                                           "Start!",
                                           "Neuer Rekord auf Bahn 2: Bob, sechs Komma neun.",
                                           "Noch zehn Sekunden!",
                                           "Neuer Rekord auf Bahn 1: Anna, sechs Komma vier eins.",
                                           "Anna führt.",
                                           "Schnellste Runde: O'Neil, sechs Komma zwei.",
                                           "Neuer Bahnrekord! Anna, fünf Komma neun neun.",
                                           "Ende von Lauf 1. Es führt Anna.",
                                           "Sieger des Laufs: Anna!"};
    QTest::newRow("English") << 2
                             << QStringList{"Attention!",
                                            "False start on lanes 2 and 3!",
                                            "Go!",
                                            "New record on lane 2: Bob, six point nine.",
                                            "Ten seconds to go!",
                                            "New record on lane 1: Anna, six point four one.",
                                            "Anna takes the lead.",
                                            "Fastest lap: O'Neil, six point two.",
                                            "New track record! Anna, five point nine nine.",
                                            "End of heat 1. Anna leads.",
                                            "Winner of the run: Anna!"};
}

void tst_RunAnnouncements::scriptedHeat() {
    QFETCH(int, language);
    QFETCH(QStringList, expected);
    FileDatabase file;
    TDatabase& db = file.db;
    const QStringList& errors = file.errors;
    // The records before the evening: lane 1 and lane 3; the track's is 6.000.
    TrackRecords::Store(db, {stored(1, 6500, "OLD"), stored(3, 6000, "FAST")});

    Rig r;
    RecordingHost host(r.timer);
    // Without the reset, make_unique would build the new sequence while the old one still exists.
    r.run.reset(); // the old one lets go of the link first
    r.run = std::make_unique<TRunSequence>(host, r.timer, r.link, r.lanes, r.live, r.settings);
    r.run->LanesInUse = 4;
    RecordingAnnouncer voice;
    r.run->Announcer.SetAnnouncer(&voice);
    AnnouncementSettings switches;
    r.run->Announcer.SetSwitches(&switches);
    r.settings.Language = language;
    r.settings.LaneChangeOff = true;
    r.settings.MinLapTime = 5; // a short track
    r.run->SetDatabase(&db);
    host.table = {1, 1, QStringLiteral("00:00:20"), QStringLiteral("4 x 00:00:20")};
    host.lineUp = {0, 0, 20, 0};
    host.segments = {0, 0, 0, 0};
    host.onLineUpOk = [&] {
        for (int i = 0; i < 4; ++i) {
            TRaceDriverA& l = *r.lanes[size_t(i)];
            l.SetDriverName(Drivers[i]);
            l.SetFullName(FullNames[i]);
            l.SetStartTrack(i);
            l.SetAktiv(true);
        }
        r.run->ResetRaceDisplay(true);
    };
    host.onStartLights = [&] {
        // Bit i stands for lane i+1, so 0b0110 sets bits 1 and 2, which are lanes 2 and 3.
        r.run->AnnounceFalseStart(0b0110); // lanes 2 and 3 jumped; restarted
        r.run->ResetRaceDisplay(false);
    };

    Script s(r);
    s.when("heat", [&] { return r.running(); },
           [&] {
               // Laps are timed from the start of the heat, not from the arming pass at 500: lane
               // 2's pass at 6900 is spoken and stored as 6.9 s.
               r.at(500);
               for (int i = 0; i < 4; ++i)
                   r.pass(i); // arming
               r.at(6900);
               r.pass(1);
           });
    // Lane 1's 7.0 s misses OLD's 6.5 s and lane 3's 7.6 s misses FAST's 6.0 s, so neither is a
    // record.
    s.then("7.0", [&] {
        r.at(7000);
        r.pass(0);
        r.at(7600);
        r.pass(2);
        r.at(12000);
    });
    s.when("last ten", [&] { return host.info == "< 10 Sec."; },
           [&] {
               // 13410 minus 7000 gives a lap of 6.41 s, under 6.5 s. That is a lane 1 record, and
               // with two laps Anna now leads.
               r.at(13410);
               r.pass(0);
           });
    s.then("13.8", [&] {
        // 13800 minus 7600 gives 6.2 s, the fastest lap so far but still above lane 3's 6.0 s.
        r.at(13800);
        r.pass(2);
    });
    s.then("19.4", [&] {
        // 19400 minus 13410 gives 5.99 s, under the track's 6.0 s, so it is a track record.
        r.at(19400);
        r.pass(0);
    });
    s.then("end", [&] { r.at(20000); });
    s.when("roll-out", [&] { return host.info == "Ausrollphase ... 3 sec."; },
           [&] {
               // Stamped with the frozen end of the heat: no record, though
               // lane 4 has none yet.
               r.pass(3);
               r.tick();
           });
    s.when("roll-out 2", [&] { return host.info == "Ausrollphase ... 2 sec."; }, [&] { r.tick(); });
    s.when("roll-out 1", [&] { return host.info == "Ausrollphase ... 1 sec."; }, [&] { r.tick(); });
    // Returns only when the run is over; every script step above runs from inside this call.
    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
    QCOMPARE(r.lanes[3]->Laps(), 1); // the roll-out lap counted

    // Sentences are compared one by one before the counts, so a failure shows the first sentence
    // that differs.
    for (int i = 0; i < std::min(voice.said.size(), expected.size()); ++i)
        QCOMPARE(voice.said[i], expected[i]);
    QCOMPARE(voice.said.size(), expected.size());
    QVERIFY(!voice.languages.contains(language == 1 ? TAnnouncer::Language::English
                                                    : TAnnouncer::Language::German));
    // Stored with the run: the history, not only the best.
    QCOMPARE(laneRecords(db, Mode::Heat),
             (QStringList{"1:5990:ANN", "2:6900:BOB", "3:6000:FAST"}));
    const std::vector<Row> history = TrackRecords::History(db, Mode::Heat, 10000);
    // Five rows: the two stored ones plus Bob's 6.9, Anna's 6.41 and Anna's 5.99.
    QCOMPARE(int(history.size()), 5);
    QCOMPARE(history.back().raceID, r.run->CurrentRaceID);
    QCOMPARE(history.back().tourID, 1);
    QCOMPARE(history.back().heat, 1);
    QCOMPARE(history.back().name, QStringLiteral("Anna"));
    QCOMPARE(history.back().datum, host.now);
    // Shown while the heat ran, the last one the new track record.
    QCOMPARE(host.recordTexts.first(), QStringLiteral("Bahnrekord 0:06.000 FAST (Bahn 3)"));
    QCOMPARE(host.recordTexts.last(), QStringLiteral("Bahnrekord 0:05.990 ANN (Bahn 1)"));
    // A lap struck later gives the record before it back.
    TrackRecords::SetStruck(db, history.back().recordID, true);
    // Striking the 5990 row brings back Anna's 6410, the best left in lane 1's history, ahead of
    // OLD's 6500.
    QCOMPARE(laneRecords(db, Mode::Heat), (QStringList{"1:6410:ANN", "2:6900:BOB", "3:6000:FAST"}));
    QVERIFY(laneRecords(db, Mode::Training).isEmpty());
}

void tst_RunAnnouncements::discardedRunSetsNoRecord() {
    FileDatabase file;
    TDatabase& db = file.db;
    Rig r;
    RecordingAnnouncer voice;
    r.run->Announcer.SetAnnouncer(&voice);
    AnnouncementSettings switches;
    switches.Set(AnnouncementSettings::Kind::Start, false);
    r.run->Announcer.SetSwitches(&switches);
    r.settings.LaneChangeOff = true;
    r.run->SetDatabase(&db);
    r.host.table = {1, 1, QStringLiteral("00:00:20"), QStringLiteral("x")};
    r.host.lineUp = {0, 0, 20, 0};
    // With the segments refused, the run is invalid, so its records are dropped when it ends.
    r.host.segmentsOk = false; // "Lauf Ungültig"
    r.host.onLineUpOk = [&] {
        r.lanes[0]->SetDriverName("ANN");
        r.lanes[0]->SetAktiv(true);
        for (int i = 1; i < 4; ++i)
            r.lanes[size_t(i)]->SetAktiv(false);
        r.run->ResetRaceDisplay(true);
    };
    Script s(r);
    s.when("heat", [&] { return r.running(); },
           [&] {
               r.at(500);
               r.pass(0);
               // No record exists yet, so this 7.0 s lap, timed from the start, is announced as a
               // track record. No full name is set, so the short name ANN is spoken.
               r.at(7000);
               r.pass(0);
           });
    s.then("end", [&] { r.at(20000); });
    rollout(s, r);
    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    // The lap was a record while the heat ran, and went with the run.
    QVERIFY(voice.said.contains("Neuer Bahnrekord! ANN, sieben Komma null."));
    QVERIFY(!voice.said.contains("Start!")); // its switch is off
    QVERIFY(laneRecords(db, Mode::Heat).isEmpty());
    // Nothing is left waiting to be stored once the run is discarded.
    QVERIFY(!r.run->Records.HasPending());
}

void tst_RunAnnouncements::untimedLapAfterPauseSetsNoTrainingRecord() {
    FileDatabase file;
    TDatabase& db = file.db;
    Rig r;
    r.run->SetDatabase(&db);
    // No time limit and no restart pause, so the run lasts until ESC and J.
    r.dialog(0, 0, {"ANN"});
    Script s(r);
    s.when("running", [&] { return r.running(); },
           [&] {
               r.at(500);
               r.pass(0); // arms
               r.at(9000);
               r.pass(0); // 9.000, timed from the start: the first training record
               r.at(10000);
               r.key(Qt::Key_P);
           });
    rollout(s, r);
    s.when("paused", [&] { return r.host.info == TRunSequence::PauseText(); },
           [&] { r.key(Qt::Key_P); });
    // A running timer with PauseCountdown back at 0 shows that the second P ended the pause.
    s.when("resumed", [&] { return r.running() && r.run->PauseCountdown == 0; },
           [&] {
               // Only 6.5 s after the last lap on the clock: untimed, no record.
               r.at(16500);
               r.pass(0);
               r.at(24000);
               // 24000 minus 16500 gives 7.5 s, under 9.0 s, so this is the second training
               // record.
               r.pass(0); // 7.500 timed: beats 9.000
               r.key(Qt::Key_Escape);
           });
    s.when("prompt", [&] { return r.run->PromptActive; }, [&] { r.key(Qt::Key_J); });
    r.run->Training1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    // Three laps are counted, the untimed one included, but only two records are stored.
    QCOMPARE(r.lanes[0]->Laps(), 3);
    const std::vector<Row> history = TrackRecords::History(db, Mode::Training, 10000);
    QStringList times;
    for (const Row& row : history)
        times << QString::number(row.lapTime);
    QCOMPARE(times, (QStringList{"9000", "7500"}));
    QVERIFY(laneRecords(db, Mode::Heat).isEmpty());
}

QTEST_MAIN(tst_RunAnnouncements)
#include "tst_RunAnnouncements.moc"
