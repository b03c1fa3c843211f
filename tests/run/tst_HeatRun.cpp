#include "RunRig.h"
#include "DbError.h"
#include "TDatabase.h"
#include "UnfinishedRun.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

// Whole runs of an organised race through the run sequence alone: the
// line-up, start lights and segment dialog are answered by the recording
// host, passes come through the link, the race clock reads a manual counter
// and the one-second tick comes from the script. What the run stores is read
// back from a real database file.

namespace {
const QString Prompt = QStringLiteral("Wirklich abbrechen? (J/N)");
constexpr int32_t HeatMs = 20000; // 00:00:20
const QStringList Drivers{"ANN", "BOB", "O'NEIL", "DAN"};

// A serial line with the test at its other end (a pseudo-terminal): what is
// written there reaches the link's reader thread as a box's bytes would,
// stamped by the rig's manual clock.
class TestLine {
public:
    bool open(Rig& r) {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return false;
        const QByteArray path = ptsname(m_master);
        m_slave = ::open(path.constData(), O_RDWR | O_NOCTTY); // keeps the line up
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        qputenv("KARTELLO_COM2", path);
        m_port = &r.port;
        r.port.SetCounter(&r.clock);
        r.port.SetCOMPort(cpCOM2);
        r.link.ComPort = 1; // COM2, as the settings name it
        r.port.Open();
        return r.port.GetActive();
    }
    // A status byte, left waiting in the port's queue (the event loop does
    // not turn meanwhile).
    bool send(uint8_t wire) {
        const int before = m_port->GetInQue();
        if (::write(m_master, &wire, 1) != 1)
            return false;
        QElapsedTimer waited;
        waited.start();
        while (m_port->GetInQue() == before && !waited.hasExpired(5000))
            QThread::yieldCurrentThread();
        return m_port->GetInQue() > before;
    }
    // What the program has written to the line since the last call.
    QByteArray take() {
        QByteArray bytes;
        char buffer[256];
        for (;;) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, int(n));
        }
        return bytes;
    }
    ~TestLine() {
        if (m_port)
            m_port->Close();
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
        qunsetenv("KARTELLO_COM2");
    }

private:
    int m_master = -1;
    int m_slave = -1;
    TSerialCommunication* m_port = nullptr;
};
} // namespace

class tst_HeatRun : public QObject {
    Q_OBJECT
public:
    // The child process of killedRunIsOfferedAtTheNextStart: a run on the
    // database in `folder` that stops for good at the start lights after
    // heat `heats` was stored, and says so on its output.
    int runUntilKilled(const QString& folder, int heats);

private slots:
    void init();
    void cleanup();

    void fourHeatsRotateAndRecord();
    void runEndsEarly_data();
    void runEndsEarly();
    void oneHeatWithoutLaneChange();
    void failedFinalRecordingLeavesNoRun();
    void abortQuestionGivesWayAtTheEnd();
    void passInTheLastPollCounts();
    void silentBoxPauseCanBeEnded();
    void silentBoxIsCheckedAgainOnResume();
    void endOfProgramEndsTheRunWhole_data();
    void endOfProgramEndsTheRunWhole();
    void failedStores_data();
    void failedStores();
    void killedRunIsOfferedAtTheNextStart_data();
    void killedRunIsOfferedAtTheNextStart();

private:
    // The run's tables in a fresh database, the active table 1 of
    // tournament 1 with the four drivers, and their line-up on lanes 1 to 4.
    // Without `seed` the folder's database already holds the drivers.
    void prepare(bool laneChangeOff = false, bool seed = true);
    // The steps of heat `k`: passes of every lane at 0.5 s (the first arms
    // the lanes), a lap of lane 1 at 7 s, the last ten seconds, the end and
    // the roll-out; `inHeat` acts once the heat runs, `inRollout` a second
    // into the roll-out.
    void heat(Script& s, int k, int heats, std::function<void()> inHeat = {},
              std::function<void()> inRollout = {});
    // Once a heat runs: every lane's car crosses at 0.5 s (arming it), then
    // `inHeat` acts.
    void armedHeat(Script& s, std::function<void()> inHeat);
    // The three seconds of a heat's roll-out, a tick each.
    void rollout(Script& s, int k);
    int rows(const QString& sql) const;

    std::unique_ptr<Rig> m_rig;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDatabase> m_db;
    QStringList m_errors;
    QStringList m_seen; // what the script saw, per step
    QString m_folder;   // the database's folder when not m_dir's
};

void tst_HeatRun::init() {
    m_rig = std::make_unique<Rig>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<TDatabase>();
    m_errors.clear();
    m_seen.clear();
    m_db->setErrorReporter(
        [this](const std::exception& e) { m_errors << QString::fromLocal8Bit(e.what()); });
}

void tst_HeatRun::cleanup() {
    m_rig.reset();
    m_db.reset();
    m_dir.reset();
}

void tst_HeatRun::prepare(bool laneChangeOff, bool seed) {
    m_db->open(m_folder.isEmpty() ? m_dir->path() : m_folder);
    m_db->CheckDatabase();
    for (const QString& d : seed ? Drivers : QStringList()) {
        m_db->exec(QStringLiteral("insert into drivers (tourid, tabid, shortname, starts, laps, "
                                  "points, inaktiv) values (1, 1, ?, 2, 10.5, 0, ?)"),
                   {d, false});
        m_db->exec(QStringLiteral("insert into tdrivers (tourid, shortname, starts, laps, points, "
                                  "inaktiv) values (1, ?, 5, 20.5, 0, ?)"),
                   {d, false});
    }
    Rig& r = *m_rig;
    r.settings.LaneChangeOff = laneChangeOff;
    r.run->SetDatabase(m_db.get());
    r.host.table = {1, 1, QStringLiteral("00:00:20"), QStringLiteral("4 x 00:00:20")};
    r.host.lineUp = {0, 0, 20, 5};
    r.host.onLineUpOk = [&r] {
        for (int i = 0; i < 4; ++i) {
            TRaceDriverA& l = *r.lanes[size_t(i)];
            l.SetDriverName(Drivers[i]);
            l.SetFullName(Drivers[i].toLower());
            l.SetCar(QStringLiteral("Car %1").arg(i + 1));
            l.SetStartTrack(i);
            l.SetAktiv(true);
        }
        r.run->ResetRaceDisplay(true);
    };
}

void tst_HeatRun::heat(Script& s, int k, int heats, std::function<void()> inHeat,
                       std::function<void()> inRollout) {
    Rig& r = *m_rig;
    const QString counter = TRunSequence::RaceXYText(k, heats);
    s.when(
        QStringLiteral("heat %1").arg(k),
        [&r, counter] { return r.running() && r.host.heatCounter == counter; },
        [this, &r, k, inHeat] {
            QStringList line;
            for (int i = 0; i < 4; ++i)
                line << r.lanes[size_t(i)]->DriverName();
            m_seen << QStringLiteral("heat %1: %2").arg(k).arg(line.join(' '));
            r.at(500);
            for (int i = 0; i < 4; ++i)
                r.pass(i);
            r.at(7000);
            r.pass(0);
            if (inHeat)
                inHeat();
            r.at(12000);
        });
    s.when(
        QStringLiteral("last ten %1").arg(k), [&r] { return r.host.info == "< 10 Sec."; },
        [&r] { r.at(HeatMs); });
    for (int left = 3; left >= 1; --left)
        s.when(
            QStringLiteral("roll-out %1 of heat %2").arg(left).arg(k),
            [&r, left] {
                return r.host.info == QStringLiteral("Ausrollphase ... %1 sec.").arg(left);
            },
            [&r, left, inRollout] {
                r.tick();
                if (left == 3 && inRollout)
                    inRollout();
            });
}

void tst_HeatRun::armedHeat(Script& s, std::function<void()> inHeat) {
    Rig& r = *m_rig;
    s.when(
        "heat", [&r] { return r.running(); },
        [&r, inHeat] {
            r.at(500);
            for (int i = 0; i < 4; ++i)
                r.pass(i);
            inHeat();
        });
}

void tst_HeatRun::rollout(Script& s, int k) {
    Rig& r = *m_rig;
    for (int left = 3; left >= 1; --left)
        s.when(
            QStringLiteral("roll-out %1 of heat %2").arg(left).arg(k),
            [&r, left] {
                return r.host.info == QStringLiteral("Ausrollphase ... %1 sec.").arg(left);
            },
            [&r] { r.tick(); });
}

int tst_HeatRun::rows(const QString& sql) const {
    QSqlQuery q = m_db->exec(sql);
    return q.next() ? q.value(0).toInt() : -1;
}

void tst_HeatRun::fourHeatsRotateAndRecord() {
    prepare();
    Rig& r = *m_rig;
    r.host.segments = {7, 0, 0, 0};
    Script s(r);
    int racesAfterHeat1 = -1, racesInHeat2 = -1;
    bool powerLockedInHeat = false;
    heat(s, 1, 4, [&] {
        racesAfterHeat1 = rows("select count(*) from races");
        powerLockedInHeat = !r.host.powerButtonEnabled && !r.host.menusEnabled;
    });
    heat(s, 2, 4, [&] { racesInHeat2 = rows("select count(*) from races"); });
    heat(s, 3, 4);
    heat(s, 4, 4);
    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));

    // The drivers moved 1→3, 2→1, 3→4, 4→2 after every heat.
    QCOMPARE(m_seen, (QStringList{"heat 1: ANN BOB O'NEIL DAN", "heat 2: BOB DAN ANN O'NEIL",
                                  "heat 3: DAN O'NEIL BOB ANN", "heat 4: O'NEIL ANN DAN BOB"}));
    QCOMPARE(r.host.heatCounters,
             (QStringList{"Lauf 1 von 4", "Lauf 2 von 4", "Lauf 3 von 4", "Lauf 4 von 4"}));
    // The start lights count down by themselves from the second heat on.
    QCOMPARE(r.host.countdowns, (QList<int32_t>{0, 5, 5, 5}));
    QVERIFY(powerLockedInHeat);
    QCOMPARE(r.host.cues.count("LastTenSeconds"), 4);
    QVERIFY(r.host.infos.contains(TRunSequence::NewLineUpText()));
    // Nothing is written during the first heat; heat 1 is stored when
    // heat 2 begins.
    QCOMPARE(racesAfterHeat1, 0);
    QCOMPARE(racesInHeat2, 1);

    // One run: its line-up of the first heat, 16 lane results, 4 finishes.
    QSqlQuery race = m_db->exec("select raceid, name1, name2, name3, name4, name5 from races");
    QVERIFY(race.next());
    QCOMPARE(race.value(0).toInt(), 1);
    QCOMPARE(race.value(1).toString(), QStringLiteral("ANN"));
    QCOMPARE(race.value(3).toString(), QStringLiteral("O'NEIL"));
    QCOMPARE(race.value(5).toString(), QString());
    QVERIFY(!race.next());
    QCOMPARE(rows("select count(*) from tracks"), 16);
    QCOMPARE(rows("select count(*) from finish"), 4);
    QCOMPARE(r.run->CurrentRaceID, 1);
    // Each heat's contacts went with it: the lanes armed in heat 1, the
    // first crossing of a later heat counted untimed, lane 1's lap timed
    // (from the clock's start in heat 1, from that crossing later),
    // each under the driver on the lane in that heat.
    QCOMPARE(rows("select count(*) from lappasses where raceid=1"), 20);
    QCOMPARE(rows("select count(*) from lappasses where heat=1 and kind=1"), 4);
    QCOMPARE(rows("select count(*) from lappasses where heat>1 and kind=3"), 12);
    QCOMPARE(rows("select count(*) from lappasses where kind=2 and track=1"), 4);
    QCOMPARE(rows("select count(*) from lappasses where kind=2 and laptime=6500"), 3);
    QSqlQuery onLane1 = m_db->exec("select shortname from lappasses where track=1 and seq=1 "
                                   "order by heat");
    QStringList lane1;
    while (onLane1.next())
        lane1 << onLane1.value(0).toString();
    QCOMPARE(lane1, (QStringList{"ANN", "BOB", "DAN", "O'NEIL"}));
    // Each driver armed in heat 1 and got a lap at the first crossing of
    // every later heat, plus the lap on lane 1; O'NEIL ended on lane 1 with
    // its 7 segments and wins.
    QSqlQuery fin = m_db->exec("select shortname, laps, place from finish order by place");
    QStringList finish;
    while (fin.next())
        finish << fin.value(0).toString() + ' ' + QString::number(fin.value(1).toDouble(), 'f', 2) +
                      ' ' + fin.value(2).toString();
    QCOMPARE(finish.first(), QStringLiteral("O'NEIL 4.07 1"));
    QCOMPARE(finish.size(), 4);
    // Starts grow by one run, not by four heats; laps by the run's value.
    QCOMPARE(rows("select count(*) from drivers where starts=3"), 4);
    QCOMPARE(rows("select count(*) from tdrivers where starts=6"), 4);
    QSqlQuery laps = m_db->exec("select laps from drivers where shortname=?", {"O'NEIL"});
    QVERIFY(laps.next());
    QCOMPARE(laps.value(0).toDouble(), 14.57);
    QCOMPARE(r.host.segmentDialogs, 1);
    QCOMPARE(r.host.runResults, 1);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(" | ")));
    // Back to idle.
    QVERIFY(r.run->Idle());
    QVERIFY(r.host.menusEnabled && r.host.powerButtonEnabled);
    QCOMPARE(r.host.raceInfo, QStringLiteral("Leerlauf"));
    QVERIFY(r.host.heatCounter.isEmpty());
    QVERIFY(!r.link.PowerOn());
}

void tst_HeatRun::runEndsEarly_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("heatsRun");
    QTest::addColumn<bool>("segmentsAsked");
    QTest::newRow("start given up in heat 1") << "lights" << 0 << false;
    QTest::newRow("ESC and yes in heat 3") << "escape" << 2 << false;
    QTest::newRow("start given up in heat 3") << "lights3" << 2 << false;
    QTest::newRow("segments cancelled") << "segments" << 4 << true;
}

void tst_HeatRun::runEndsEarly() {
    QFETCH(QString, how);
    QFETCH(int, heatsRun);
    QFETCH(bool, segmentsAsked);
    prepare();
    Rig& r = *m_rig;
    if (how == "lights")
        r.host.startLights = {false};
    if (how == "lights3")
        r.host.startLights = {true, true, false};
    if (how == "segments")
        r.host.segmentsOk = false;
    Script s(r);
    int racesBefore = -1;
    for (int k = 1; k <= heatsRun; ++k)
        heat(s, k, 4);
    if (how == "escape") {
        s.when(
            "heat 3", [&] { return r.running() && r.host.heatCounter == "Lauf 3 von 4"; },
            [&] {
                racesBefore = rows("select count(*) from tracks");
                r.at(3000);
                r.key(Qt::Key_Escape);
            });
        s.when(
            "asked", [&] { return r.host.info == Prompt; }, [&] { r.key(Qt::Key_J); });
    }

    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    if (how == "escape")
        QCOMPARE(racesBefore, 8); // heats 1 and 2 were stored ...
    // ... and go with the run: an unfinished run leaves no rows.
    QCOMPARE(rows("select count(*) from races"), 0);
    QCOMPARE(rows("select count(*) from tracks"), 0);
    QCOMPARE(rows("select count(*) from finish"), 0);
    QCOMPARE(rows("select count(*) from lappasses"), 0);
    QCOMPARE(rows("select count(*) from drivers where starts=2"), 4);
    QCOMPARE(r.host.segmentDialogs, segmentsAsked ? 1 : 0);
    QCOMPARE(r.host.runResults, 0);
    QVERIFY(!r.link.PowerOn());
    QVERIFY(r.run->Idle());
    QVERIFY(r.host.menusEnabled);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(" | ")));
}

void tst_HeatRun::oneHeatWithoutLaneChange() {
    prepare(true);
    Rig& r = *m_rig;
    // The start lights find BOB's car on the line before the start.
    r.host.onStartLights = [&r] {
        r.run->ResetRaceDisplay(false);
        r.run->AnnounceFalseStart(0b0010);
    };
    Script s(r);
    // BOB coasts over the line 1.5 s after the end: his lap counts, stamped
    // with the end of the heat. A pass after the roll-out does not.
    heat(s, 1, 1, {}, [&] {
        r.clock.advanceMs(500);
        r.pass(1);
    });
    s.when(
        "after the roll-out", [&] { return r.run->Idle(); }, [&] { r.pass(1); });
    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QCOMPARE(r.host.heatCounters, QStringList{"Lauf 1 von 1"});
    QCOMPARE(r.lanes[1]->LapsTotal(), 1);
    QCOMPARE(r.lanes[1]->TicksLapStart, HeatMs); // the lap ended at the end of the heat
    QCOMPARE(rows("select count(*) from races"), 1);
    QCOMPARE(rows("select count(*) from tracks"), 4);
    QCOMPARE(rows("select count(*) from finish"), 4);
    // ANN and BOB have a lap each; ANN's took less time.
    QSqlQuery q = m_db->exec("select shortname, laps from finish order by place");
    QStringList order;
    while (q.next())
        order << q.value(0).toString() + ' ' + QString::number(q.value(1).toInt());
    QCOMPARE(order.mid(0, 2), (QStringList{"ANN 1", "BOB 1"}));
    // BOB's contacts in the log: on the line during the lights, armed, the
    // lap in the roll-out with the heat's end as its time.
    QSqlQuery bob = m_db->exec("select kind, ticks from lappasses where track=2 order by seq");
    QStringList contacts;
    while (bob.next())
        contacts << bob.value(0).toString() + ' ' + bob.value(1).toString();
    QCOMPARE(contacts, (QStringList{"6 0", "1 500", QStringLiteral("5 %1").arg(HeatMs)}));
}

void tst_HeatRun::failedFinalRecordingLeavesNoRun() {
    // A row in the way of the run's result (left by another program, say):
    // the end of the run cannot be stored; the operator is asked, tries
    // again in vain and gives up: nothing of the run is stored, and the
    // result is shown as not stored.
    prepare();
    Rig& r = *m_rig;
    m_db->exec("insert into finish (tourid, tabid, raceid, shortname, laps) "
               "values (1, 1, 1, 'DAN', 0)");
    Script s(r);
    for (int k = 1; k <= 4; ++k)
        heat(s, k, 4);
    int asked = 0;
    for (const int key : {Qt::Key_J, Qt::Key_N})
        s.when(
            "asked", [&] { return r.host.info.startsWith("Ergebnis nicht gespeichert: "); },
            [&r, &asked, key] {
                ++asked;
                r.key(key);
            });
    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QCOMPARE(asked, 2);
    QVERIFY(m_errors.isEmpty()); // said in the question, not in a box
    QCOMPARE(r.host.runResults, 1);
    QVERIFY(!r.host.resultStored);
    QCOMPARE(rows("select count(*) from races"), 0);
    QCOMPARE(rows("select count(*) from tracks"), 0);
    QCOMPARE(rows("select count(*) from finish"), 1); // only the row that was there
    QCOMPARE(rows("select count(*) from drivers where starts=2"), 4);
}

void tst_HeatRun::abortQuestionGivesWayAtTheEnd() {
    // ESC early in the heat and the question left open: at the heat's end
    // the question gives way, the clock stops and the heat ends as usual.
    prepare(true);
    Rig& r = *m_rig;
    Script s(r);
    bool gaveWay = false;
    armedHeat(s, [&] {
        r.at(3000);
        r.key(Qt::Key_Escape);
    });
    s.when(
        "asked", [&] { return r.host.info == Prompt; },
        [&] {
            r.at(12000); // the last ten seconds begin while the question waits
            r.at(HeatMs);
        });
    s.then("at the end", [&] {
        gaveWay = !r.run->PromptActive && !r.running();
        if (!gaveWay)
            r.key(Qt::Key_N);
    });
    rollout(s, 1);
    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QVERIFY(gaveWay);
    // The heat counts as run to its end: the run is stored whole.
    QCOMPARE(rows("select count(*) from races"), 1);
    QCOMPARE(rows("select count(*) from finish"), 4);
    QVERIFY(r.run->Idle());
}

void tst_HeatRun::passInTheLastPollCounts() {
    // BOB's car crosses 10 ms before the end; its byte still waits in the
    // port's queue when the heat's loop notices the end, and ANN's lap
    // counted in the same moment makes the standings update then.
    prepare(true);
    Rig& r = *m_rig;
    TestLine line;
    QVERIFY(line.open(r));
    Script s(r);
    bool queued = false;
    armedHeat(s, [&] {
        r.at(HeatMs - 10);
        queued = line.send(uint8_t(~(1u << 1)));
        r.pass(0);
        r.at(HeatMs);
    });
    rollout(s, 1);
    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QVERIFY(queued);
    QCOMPARE(r.lanes[1]->LapsTotal(), 1);
    QCOMPARE(r.lanes[1]->TicksLapStart, HeatMs - 10);
    QCOMPARE(r.lanes[0]->LapsTotal(), 1);
}

void tst_HeatRun::silentBoxPauseCanBeEnded() {
    // The box falls silent in heat 1 (a pulled cable): the run pauses
    // itself; ESC in the pause asks, and J ends the run as a whole.
    prepare();
    Rig& r = *m_rig;
    TestLine line;
    QVERIFY(line.open(r));
    Script s(r);
    armedHeat(s, [&] {
        r.at(3000);
        r.link.Supervise();
        r.link.Supervise(); // a second without a byte
    });
    rollout(s, 1);
    s.when(
        "paused", [&] { return r.host.info == TRunSequence::PauseText(); },
        [&] { r.key(Qt::Key_Escape); });
    s.when(
        "asked", [&] { return r.host.info == Prompt; }, [&] { r.key(Qt::Key_J); });
    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QCOMPARE(r.host.heatCounters, QStringList{"Lauf 1 von 4"});
    QCOMPARE(r.host.segmentDialogs, 0);
    QCOMPARE(rows("select count(*) from races"), 0);
    QVERIFY(r.run->Idle());
    QVERIFY(r.host.menusEnabled);
}

void tst_HeatRun::silentBoxIsCheckedAgainOnResume() {
    // The box fell silent and the run paused; the cable is plugged in
    // again: P opens the port afresh and wakes the box (as a double click
    // on the link's panel does) before the run goes on.
    prepare(true);
    Rig& r = *m_rig;
    TestLine line;
    QVERIFY(line.open(r));
    Script s(r);
    armedHeat(s, [&] {
        r.at(3000);
        r.link.Supervise();
        r.link.Supervise(); // a second without a byte
    });
    rollout(s, 1);
    QByteArray written;
    bool resumed = false;
    s.when(
        "paused", [&] { return r.host.info == TRunSequence::PauseText(); },
        [&] {
            line.take();
            r.key(Qt::Key_P);
            written = line.take();
            resumed = r.running() && r.run->PauseCountdown == 0;
            r.at(HeatMs);
        });
    rollout(s, 1);
    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QVERIFY(resumed);
    QVERIFY2(written.startsWith(QByteArray(1, '\0')), written.toHex().constData());
    QVERIFY(r.port.GetActive());
}

void tst_HeatRun::endOfProgramEndsTheRunWhole_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("tracksBefore"); // stored when the end came
    QTest::newRow("start lights of heat 2") << "lights2" << 4;
    QTest::newRow("in heat 3") << "heat3" << 8;
    QTest::newRow("segment dialog") << "segments" << 12;
}

void tst_HeatRun::endOfProgramEndsTheRunWhole() {
    // The system asks the program to end in a run's modal stage or while
    // a heat runs: the run ends at once as a whole, as ESC and J end it.
    QFETCH(QString, when);
    QFETCH(int, tracksBefore);
    prepare();
    Rig& r = *m_rig;
    int tracks = -1;
    auto end = [&] {
        tracks = rows("select count(*) from tracks");
        r.run->EndForExit();
    };
    if (when == "lights2")
        r.host.onStartLights = [&] {
            r.run->ResetRaceDisplay(false);
            if (r.host.countdowns.size() == 2)
                end();
        };
    if (when == "segments")
        r.host.onSegmentDialog = end;
    Script s(r);
    const int heats = when == "lights2" ? 1 : when == "heat3" ? 2 : 4;
    for (int k = 1; k <= heats; ++k)
        heat(s, k, 4);
    if (when == "heat3")
        s.when(
            "heat 3", [&] { return r.running() && r.host.heatCounter == "Lauf 3 von 4"; },
            [&] {
                r.at(3000);
                end();
            });
    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QCOMPARE(tracks, tracksBefore);
    QCOMPARE(rows("select count(*) from races"), 0);
    QCOMPARE(rows("select count(*) from tracks"), 0);
    QCOMPARE(rows("select count(*) from finish"), 0);
    QCOMPARE(rows("select count(*) from lappasses"), 0);
    QCOMPARE(rows("select count(*) from drivers where starts=2"), 4);
    QCOMPARE(r.host.runResults, 0);
    QVERIFY(r.run->Idle());
    QVERIFY(!r.run->InRun());
    QVERIFY(!r.link.PowerOn());
    // No run starts any more.
    const int shown = int(r.host.countdowns.size());
    r.run->NeuerStart1Click();
    QCOMPARE(int(r.host.countdowns.size()), shown);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(" | ")));
}

void tst_HeatRun::failedStores_data() {
    QTest::addColumn<QString>("table");  // whose insert fails
    QTest::addColumn<int>("failures");   // how many times in a row
    QTest::addColumn<QString>("code");   // the engine's error code ("5": locked)
    QTest::addColumn<QString>("answer"); // the operator's keys to the question
    QTest::addColumn<int>("tracks");     // rows stored in the end
    QTest::addColumn<bool>("resultShownStored");
    QTest::newRow("heat 1 on a full disk, tried again")
        << "tracks" << 1 << "13" << "J" << 16 << true;
    QTest::newRow("heat 1 on a full disk, run ended") << "tracks" << 1 << "13" << "N" << 0 << false;
    QTest::newRow("heat 1 while another station holds the database")
        << "tracks" << 3 << "5" << "" << 16 << true;
    QTest::newRow("the lock stays: asked after the wait")
        << "tracks" << 32 << "5" << "J" << 16 << true;
    QTest::newRow("result on a full disk, tried again")
        << "finish" << 2 << "13" << "JJ" << 16 << true;
    QTest::newRow("result on a full disk, given up") << "finish" << 9 << "13" << "N" << 0 << false;
}

void tst_HeatRun::failedStores() {
    // A heat's rows or the run's result cannot be written: the run does not
    // go on as if they were. A lock of another station is waited for,
    // visibly; otherwise the operator is asked, J tries again (the heats
    // wait on the lanes), N ends the run as a whole or shows the result as
    // not stored. Never a run with a heat missing.
    QFETCH(QString, table);
    QFETCH(int, failures);
    QFETCH(QString, code);
    QFETCH(QString, answer);
    QFETCH(int, tracks);
    QFETCH(bool, resultShownStored);
    prepare();
    Rig& r = *m_rig;
    int left = failures;
    m_db->setStatementObserver([&](const QString& sql) {
        if (left > 0 && sql.contains(QStringLiteral("into ") + table, Qt::CaseInsensitive)) {
            --left;
            throw DbError(QSqlError(QStringLiteral("driver"),
                                    code == "5" ? QStringLiteral("database is locked")
                                                : QStringLiteral("database or disk is full"),
                                    QSqlError::StatementError, code));
        }
    });
    Script s(r);
    const bool heatFails = table == "tracks";
    heat(s, 1, 4);
    const QString question = heatFails ? QStringLiteral("Lauf 1 nicht gespeichert: ")
                                       : QStringLiteral("Ergebnis nicht gespeichert: ");
    int waits = 0;
    auto answerAll = [&] {
        for (const QChar key : answer)
            s.when(
                "asked", [&] { return r.host.info.startsWith(question); },
                [&r, key] { r.key(key == 'J' ? Qt::Key_J : Qt::Key_N); });
    };
    if (heatFails && code == "5") {
        // Every second of the wait is a tick; once the lock is gone, the
        // heat is stored and the run goes on.
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] {
            if (r.host.info.startsWith("Datenbank von einer anderen")) {
                ++waits;
                r.tick();
            }
        });
        ticker.start(0);
        answerAll();
        if (tracks != 0)
            for (int k = 2; k <= 4; ++k)
                heat(s, k, 4);
        r.run->NeuerStart1Click();
        QCOMPARE(r.host.infos.contains(TRunSequence::LockWaitText(30)), true);
        QCOMPARE(r.host.infos.contains(TRunSequence::LockWaitText(29)), true);
        QCOMPARE(waits >= 3, true);
    } else {
        if (heatFails)
            answerAll();
        if (tracks != 0 || !heatFails)
            for (int k = 2; k <= 4; ++k)
                heat(s, k, 4);
        if (!heatFails)
            answerAll();
        r.run->NeuerStart1Click();
    }
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QCOMPARE(rows("select count(*) from tracks"), tracks);
    QCOMPARE(rows("select count(*) from races"), tracks ? 1 : 0);
    QCOMPARE(rows("select count(*) from finish"), tracks ? 4 : 0);
    // When stored, every driver has every heat.
    if (tracks != 0)
        QCOMPARE(rows("select count(*) from (select shortname from tracks group by shortname "
                      "having count(*) = 4) h"),
                 4);
    QCOMPARE(r.host.runResults, heatFails && tracks == 0 ? 0 : 1);
    if (r.host.runResults != 0)
        QCOMPARE(r.host.resultStored, resultShownStored);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(" | ")));
    QVERIFY(r.run->Idle());
}

int tst_HeatRun::runUntilKilled(const QString& folder, int heats) {
    init();
    m_folder = folder;
    prepare();
    Rig& r = *m_rig;
    r.host.onStartLights = [&r, heats] {
        r.run->ResetRaceDisplay(false);
        if (r.host.countdowns.size() == heats + 1) {
            std::printf("stored %d\n", heats);
            std::fflush(stdout);
            for (;;)
                ::pause(); // until killed
        }
    };
    Script s(r);
    for (int k = 1; k <= heats; ++k)
        heat(s, k, 4);
    r.run->NeuerStart1Click();
    return 1; // never here: the parent kills the process first
}

void tst_HeatRun::killedRunIsOfferedAtTheNextStart_data() {
    using Choice = TRunHost::UnfinishedChoice;
    QTest::addColumn<int>("choice");
    QTest::newRow("continued") << int(Choice::Continue);
    QTest::newRow("discarded") << int(Choice::Discard);
    QTest::newRow("later") << int(Choice::Later);
}

void tst_HeatRun::killedRunIsOfferedAtTheNextStart() {
    // A real process runs a run and is killed (kill -9) at the start lights
    // after heat 2 was stored: heat 1 and 2's rows stay, with no result.
    // Started again on the same folder, the program names the run, and
    // "Neuer Start" on its table offers to continue or discard it; no other
    // run starts there before.
    using Choice = TRunHost::UnfinishedChoice;
    QFETCH(int, choice);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KARTELLO_TEST_KILL_FOLDER"), m_dir->path());
    env.insert(QStringLiteral("KARTELLO_TEST_KILL_AFTER"), QStringLiteral("2"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    while (!out.contains("stored 2") && child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    QVERIFY2(out.contains("stored 2"), out.constData());
    child.kill();
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    prepare(false, false);
    QCOMPARE(rows("select count(*) from races"), 1);
    QCOMPARE(rows("select count(*) from tracks"), 8);
    QCOMPARE(rows("select count(*) from finish"), 0);
    const std::vector<UnfinishedRun> left = FindUnfinishedRuns(*m_db);
    QCOMPARE(left.size(), size_t(1));
    QCOMPARE(left[0].heatsStored, 2);
    QCOMPARE(left[0].raceID, 1);

    Rig& r = *m_rig;
    r.host.unfinishedChoice = Choice(choice);
    r.host.lineUpOk = false; // a new line-up is not taken
    r.host.segments = {7, 0, 0, 0};
    Script s(r);
    if (Choice(choice) == Choice::Continue) {
        heat(s, 3, 4);
        heat(s, 4, 4);
    }
    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QCOMPARE(r.host.unfinishedAsked, QStringList{left[0].Description()});
    QVERIFY(r.host.unfinishedAsked[0].contains(QStringLiteral("Start 1: 2 Läufe")));
    switch (Choice(choice)) {
    case Choice::Continue: {
        // Heats 3 and 4 with the line-up moved on twice, then the result:
        // the run whole, with the laps of all four heats.
        QCOMPARE(m_seen, (QStringList{"heat 3: DAN O'NEIL BOB ANN", "heat 4: O'NEIL ANN DAN BOB"}));
        QCOMPARE(r.host.heatCounters, (QStringList{"Lauf 3 von 4", "Lauf 4 von 4"}));
        QCOMPARE(rows("select count(*) from tracks"), 16);
        QCOMPARE(rows("select count(*) from finish"), 4);
        QCOMPARE(rows("select count(*) from races"), 1);
        QSqlQuery fin = m_db->exec("select laps from finish where shortname=?", {"O'NEIL"});
        QVERIFY(fin.next());
        QCOMPARE(fin.value(0).toDouble(), 4.07); // as if the program had never stopped
        QCOMPARE(rows("select count(distinct heat) from lappasses"), 4);
        QCOMPARE(r.host.resultStored, true);
        break;
    }
    case Choice::Discard:
        // Gone whole; the line-up of a new run is offered next.
        QCOMPARE(rows("select count(*) from races"), 0);
        QCOMPARE(rows("select count(*) from tracks"), 0);
        QCOMPARE(rows("select count(*) from lappasses"), 0);
        QVERIFY(r.host.countdowns.isEmpty());
        break;
    case Choice::Later:
        // Nothing starts on this table, and the run stays for later.
        QCOMPARE(rows("select count(*) from tracks"), 8);
        QVERIFY(r.host.countdowns.isEmpty());
        break;
    }
    QVERIFY(FindUnfinishedRuns(*m_db).size() == (Choice(choice) == Choice::Later ? 1u : 0u));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(" | ")));
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    tst_HeatRun test;
    const QString folder = qEnvironmentVariable("KARTELLO_TEST_KILL_FOLDER");
    if (!folder.isEmpty())
        return test.runUntilKilled(folder, qEnvironmentVariableIntValue("KARTELLO_TEST_KILL_AFTER"));
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_HeatRun.moc"
