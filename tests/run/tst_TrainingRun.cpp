#include "RunRig.h"

#include <QtTest>

// Whole trainings driven through the run sequence alone: the set-up dialog,
// the race keys and the one-second tick come from a script, passes come as
// status bytes through the link, and the race clock reads a manual counter.
// No window: what the run shows is written down by a recording host.

namespace {
const QString Prompt = QStringLiteral("Wirklich abbrechen? (J/N)");

// The three seconds of the P key's roll-out, a tick each; `first` acts in
// the first of them.
void pauseRollout(Script& s, Rig& r, std::function<void()> first = {}) {
    for (int left = 3; left >= 1; --left)
        s.when(
            QStringLiteral("roll-out %1").arg(left),
            [&r, left] {
                return r.host.info == QStringLiteral("Ausrollphase ... %1 sec.").arg(left);
            },
            [&r, left, first] {
                if (left == 3 && first)
                    first();
                r.tick();
            });
}
} // namespace

class tst_TrainingRun : public QObject {
    Q_OBJECT
private slots:
    void limitReachedPausesAndRestarts();
    void escapeInRunAndPause_data();
    void escapeInRunAndPause();
    void pauseKeyDuringRun();
    void noLimitRunsUntilEscape();
    void limitEndsAWaitingPrompt();
    void lapsDuringThePromptCount_data();
    void lapsDuringThePromptCount();
    void startRefused_data();
    void startRefused();
    void passLogKindsAndMarks();
};

void tst_TrainingRun::limitReachedPausesAndRestarts() {
    Rig r;
    r.dialog(1, 5, {"ANN", "BOB", "CID", "DAN"});
    Script s(r);
    QString raceInfo, help;
    bool menusOff = false, powerFree = false, powerOn = false, bestShown = false,
         leaderShown = true;
    QStringList rows;
    bool powerFreeInPause = false, clockAtLimit = false;
    struct {
        QStringList lanes;
        QString info;
        int logLines = -1, rows = -1, leaderLane = 0, bestLane = 0;
        bool markers = true, powerOn = false;
    } run2;

    s.when(
        "run 1", [&] { return r.running(); },
        [&] {
            raceInfo = r.host.raceInfo;
            help = r.host.help;
            menusOff = !r.host.menusEnabled;
            powerFree = r.host.powerButtonEnabled;
            powerOn = r.link.PowerOn();
            r.at(500);
            r.pass(0);
            r.pass(1);
            r.at(6800);
            r.pass(1); // BOB leads with the first lap
        });
    s.when(
        "lap of BOB", [&] { return r.live.LapLog.size() == 1; },
        [&] {
            r.at(7000);
            r.pass(0);
        });
    s.when(
        "lap of ANN", [&] { return r.live.LapLog.size() == 2; },
        [&] {
            r.at(14000);
            r.pass(0); // ANN leads with two laps, BOB still holds the best lap
        });
    s.when(
        "ANN leads", [&] { return r.live.LapLog.size() == 3; },
        [&] {
            bestShown = r.host.bestShown;
            leaderShown = r.host.leaderShown;
            for (const StandingsRow& row : r.host.rows)
                rows << row.Driver + ' ' + row.Laps;
            r.at(60000);
        });
    s.when(
        "restart pause", [&] { return r.host.info == QStringLiteral("Pause 5 sec."); },
        [&] {
            powerFreeInPause = !r.link.PowerOn() && !r.timer.Running() && r.host.powerButtonEnabled;
            clockAtLimit = r.host.shownMs == 60000;
            r.tick();
        });
    for (int left = 4; left >= 1; --left)
        s.when(
            QStringLiteral("pause %1").arg(left),
            [&r, left] { return r.host.info == TRunSequence::TrainingPauseText(left); },
            [&] { r.tick(); });
    s.when(
        "run 2", [&] { return r.running(); },
        [&] {
            for (int i = 0; i < 4; ++i)
                run2.lanes << QString::number(r.lanes[size_t(i)]->Laps()) + '/' +
                                  QString::number(r.lanes[size_t(i)]->TicksBest());
            run2.info = r.host.info;
            run2.logLines = int(r.live.LapLog.size());
            run2.rows = int(r.host.rows.size());
            run2.leaderLane = r.live.LeaderLane;
            run2.bestLane = r.live.BestLane;
            run2.markers = r.host.bestShown || r.host.leaderShown;
            run2.powerOn = r.link.PowerOn();
            r.key(Qt::Key_Escape);
        });
    s.when(
        "asked", [&] { return r.host.info == Prompt; }, [&] { r.key(Qt::Key_Y); });

    r.run->Training1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QVERIFY(s.finished());

    // The first run: the texts of a limited training, menus off, power on
    // and still in the operator's hand (F4), the start sound.
    QCOMPARE(raceInfo, QStringLiteral("Training 1 min."));
    QCOMPARE(help, TRunSequence::KeysTrainingText());
    QVERIFY(menusOff);
    QVERIFY(powerFree);
    QVERIFY(powerOn);
    // Best lap marked; the leader never shown, never heard.
    QVERIFY(bestShown);
    QVERIFY(!leaderShown);
    QCOMPARE(rows, (QStringList{"ANN 2", "BOB 1"}));
    QVERIFY(!r.host.cues.contains("LeaderChange"));

    // At the limit: power off and free, the clock at exactly one minute, the
    // pause counting down by the tick.
    QVERIFY(powerFreeInPause);
    QVERIFY(clockAtLimit);
    QCOMPARE(r.host.infos.mid(0, 6), (QStringList{"Pause 5 sec.", "Pause 4 sec.", "Pause 3 sec.",
                                                  "Pause 2 sec.", "Pause 1 sec.", Prompt}));

    // The second run starts afresh.
    QVERIFY(run2.powerOn);
    QVERIFY(!run2.markers);
    for (const QString& lane : run2.lanes)
        QCOMPARE(lane, QStringLiteral("0/0"));
    QVERIFY(run2.info.isEmpty());
    QCOMPARE(run2.logLines, 0);
    QCOMPARE(run2.rows, 0);
    QCOMPARE(run2.leaderLane, -1);
    QCOMPARE(run2.bestLane, -1);
    QCOMPARE(r.host.cues, (QStringList{"Training", "Training"}));

    // ESC and yes: back to idle.
    QVERIFY(!r.run->TrainingActive && !r.run->RaceRunning && !r.timer.Running());
    QCOMPARE(r.run->PauseCountdown, 0);
    QVERIFY(r.host.info.isEmpty());
    QCOMPARE(r.host.raceInfo, QStringLiteral("Leerlauf"));
    QCOMPARE(r.host.help, TRunSequence::SelectModeText());
    QVERIFY(r.host.menusEnabled);
    QVERIFY(r.host.powerButtonEnabled);
    QVERIFY(!r.link.PowerOn());
    QVERIFY(r.run->Idle());
}

void tst_TrainingRun::escapeInRunAndPause_data() {
    QTest::addColumn<bool>("inPause");
    QTest::newRow("while the clock runs") << false;
    QTest::newRow("in the restart pause") << true;
}

void tst_TrainingRun::escapeInRunAndPause() {
    QFETCH(bool, inPause);
    Rig r;
    r.dialog(1, 5, {"ANN", "BOB"});
    Script s(r);
    bool goesOn = false;
    int32_t ticksAfterNo = 0;

    s.when(
        "run", [&] { return r.running(); },
        [&] {
            r.at(20000);
            if (inPause)
                r.at(60000);
        });
    const QString calm = inPause ? QStringLiteral("Pause 5 sec.") : QString();
    s.when(
        "calm", [&] { return r.host.info == calm && (inPause || r.host.shownMs == 20000); },
        [&] { r.key(Qt::Key_Escape); });
    s.when(
        "asked", [&] { return r.host.info == Prompt; }, [&] { r.key(Qt::Key_N); });
    // No: the run or the pause goes on, and its line comes back.
    s.when(
        "answered no", [&] { return !r.run->PromptActive && r.host.info == calm; },
        [&] {
            goesOn = inPause ? r.run->TrainingActive && !r.timer.Running() : r.timer.Running();
            if (inPause)
                r.tick();
            else
                r.at(25000);
        });
    s.when(
        "went on",
        [&] {
            return inPause ? r.host.info == QStringLiteral("Pause 4 sec.")
                           : r.host.shownMs == 25000;
        },
        [&] {
            ticksAfterNo = r.timer.GetTicks();
            r.key(Qt::Key_Escape);
        });
    s.when(
        "asked again", [&] { return r.host.info == Prompt; }, [&] { r.key(Qt::Key_J); });

    r.run->Training1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QVERIFY(goesOn);
    // Yes ends the training at once: no pause after a run, no run after a
    // pause.
    QCOMPARE(r.host.cues, QStringList{"Training"});
    QStringList expected{Prompt, Prompt};
    if (inPause)
        expected = QStringList{"Pause 5 sec.", Prompt, "Pause 5 sec.", "Pause 4 sec.", Prompt};
    else
        QCOMPARE(ticksAfterNo, 25000);
    QCOMPARE(r.host.infos, expected);
    QVERIFY(!r.run->TrainingActive && !r.timer.Running() && r.run->CancelRequested);
    QCOMPARE(r.host.raceInfo, QStringLiteral("Leerlauf"));
    QVERIFY(r.host.menusEnabled);
    QVERIFY(r.host.info.isEmpty());
}

void tst_TrainingRun::pauseKeyDuringRun() {
    Rig r;
    r.dialog(1, 0, {"ANN"});
    Script s(r);
    bool pausedOff = false, resumedOn = false;
    int32_t frozen = -1;
    int64_t startCount = 0;

    s.when(
        "run", [&] { return r.running(); },
        [&] {
            startCount = r.clock.now() - r.timer.GetTicks() * 1000;
            r.at(500);
            r.pass(0);
            r.at(7000);
            r.pass(0);
        });
    s.when(
        "first lap", [&] { return r.lanes[0]->Laps() == 1 && r.live.LapLog.size() == 1; },
        [&] {
            r.at(10000);
            r.key(Qt::Key_P);
        });
    pauseRollout(s, r);
    s.when(
        "paused", [&] { return r.host.info == QStringLiteral("Pause (P = Weiter)"); },
        [&] {
            pausedOff = !r.link.PowerOn() && r.timer.Paused() && r.host.powerButtonEnabled;
            for (int i = 0; i < 4; ++i)
                r.tick();
            frozen = r.timer.GetTicks();
            r.key(Qt::Key_P);
        });
    s.when(
        "resumed", [&] { return !r.timer.Paused() && r.host.info.isEmpty(); },
        [&] {
            resumedOn = r.link.PowerOn() && r.host.powerButtonEnabled;
            r.at(15000);
            r.pass(0);
        });
    // The lap across the pause counts, untimed; the run's limit does not
    // count the paused seconds.
    s.when(
        "untimed lap", [&] { return r.live.LapLog.size() == 2; }, [&] { r.at(60000); });

    r.run->Training1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QVERIFY(pausedOff);
    QCOMPARE(frozen, 10000);
    QVERIFY(resumedOn);
    QCOMPARE(r.lanes[0]->Laps(), 2);
    QCOMPARE(r.lanes[0]->TicksBest(), 7000);
    QVERIFY(r.live.LapLog.last().contains(QStringLiteral("   2.Lap   7.000 sec")));
    // 7 s of roll-out and pause passed on the counter, not on the clock.
    QCOMPARE((r.clock.now() - startCount) / 1000, qint64(60000 + 7000));
    // Without a restart pause the training ends after this one run.
    QCOMPARE(r.host.cues, QStringList{"Training"});
    QVERIFY(!r.run->TrainingActive);
    QCOMPARE(r.host.infos, (QStringList{"Ausrollphase ... 3 sec.", "Ausrollphase ... 2 sec.",
                                        "Ausrollphase ... 1 sec.", "Pause (P = Weiter)"}));
    QCOMPARE(r.host.raceInfo, QStringLiteral("Leerlauf"));
}

void tst_TrainingRun::noLimitRunsUntilEscape() {
    Rig r;
    r.dialog(0, 5, {"ANN"});
    Script s(r);
    QString raceInfo;
    bool stillRunning = false;

    s.when(
        "run", [&] { return r.running(); },
        [&] {
            raceInfo = r.host.raceInfo;
            r.at(3 * 3600 * 1000 + 1000);
        });
    s.when(
        "three hours", [&] { return r.host.shownMs >= 3 * 3600 * 1000; },
        [&] {
            stillRunning = r.timer.Running();
            r.key(Qt::Key_Escape);
        });
    s.when(
        "asked", [&] { return r.host.info == Prompt; }, [&] { r.key(Qt::Key_J); });

    r.run->Training1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QCOMPARE(raceInfo, QStringLiteral("Training"));
    QVERIFY(stillRunning);
    // Ended without a restart pause.
    QCOMPARE(r.host.infos, QStringList{Prompt});
    QCOMPARE(r.host.cues, QStringList{"Training"});
    QVERIFY(!r.run->TrainingActive);
}

void tst_TrainingRun::limitEndsAWaitingPrompt() {
    // The operator pressed ESC just before the limit and did not answer:
    // the run still ends at its limit, and the prompt goes with it.
    Rig r;
    r.dialog(1, 0, {"ANN"});
    Script s(r);
    s.when(
        "run", [&] { return r.running(); }, [&] { r.at(59990); });
    s.when(
        "just before", [&] { return r.host.shownMs == 59990; }, [&] { r.key(Qt::Key_Escape); });
    s.when(
        "asked", [&] { return r.host.info == Prompt; }, [&] { r.clock.advanceMs(10); });

    r.run->Training1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QVERIFY(!r.run->TrainingActive);
    QVERIFY(!r.run->CancelRequested); // ended by the limit, not by the operator
    QVERIFY(!r.run->PromptActive);
    QCOMPARE(r.host.shownMs, 60000);
}

void tst_TrainingRun::lapsDuringThePromptCount_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("ended with yes") << true;
    QTest::newRow("going on after no") << false;
}

void tst_TrainingRun::lapsDuringThePromptCount() {
    // Laps counted while the abort question waits reach the lap log and the
    // position list at once, each lap its own line, whatever the answer.
    QFETCH(bool, answer);
    Rig r;
    r.dialog(1, 0, {"ANN", "BOB"});
    Script s(r);
    QStringList rowsWhileAsking;
    s.when(
        "run", [&] { return r.running(); },
        [&] {
            r.at(500);
            r.pass(0);
            r.pass(1);
            r.at(1000);
            r.key(Qt::Key_Escape);
        });
    s.when(
        "asked", [&] { return r.host.info == Prompt; },
        [&] {
            // Two laps of ANN and one of BOB during one long prompt, counted
            // before the run's loop turns again.
            r.at(7000);
            r.pass(0);
            r.at(9000);
            r.pass(1);
            r.at(14000);
            r.pass(0);
        });
    s.when(
        "listed while asking", [&] { return r.host.rows.size() == 2 && r.run->PromptActive; },
        [&] {
            for (const StandingsRow& row : r.host.rows)
                rowsWhileAsking << row.Driver + ' ' + row.Laps;
            r.key(answer ? Qt::Key_J : Qt::Key_N);
        });
    if (!answer) {
        s.when(
            "answered", [&] { return !r.run->PromptActive; }, [&] { r.at(60000); });
    }

    r.run->Training1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QCOMPARE(rowsWhileAsking, (QStringList{"ANN 2", "BOB 1"}));
    QCOMPARE(r.lanes[0]->Laps(), 2);
    QCOMPARE(r.live.LapLog.size(), qsizetype(3));
    QVERIFY(r.live.LapLog[0].contains(QStringLiteral("ANN         ]:    1.Lap   7.000 sec")));
    QVERIFY(r.live.LapLog[1].contains(QStringLiteral("BOB         ]:    1.Lap   9.000 sec")));
    QVERIFY(r.live.LapLog[2].contains(QStringLiteral("ANN         ]:    2.Lap   7.000 sec")));
    QStringList rows;
    for (const StandingsRow& row : r.host.rows)
        rows << row.Driver + ' ' + row.Laps;
    QCOMPARE(rows, (QStringList{"ANN 2", "BOB 1"}));
}

void tst_TrainingRun::startRefused_data() {
    QTest::addColumn<bool>("dialogOk");
    QTest::addColumn<bool>("boxSilent");
    QTest::addColumn<bool>("simulation"); // the operator's answer
    QTest::addColumn<bool>("trains");
    QTest::newRow("dialog cancelled") << false << false << false << false;
    QTest::newRow("box silent, no simulation") << true << true << false << false;
    QTest::newRow("box silent, simulation") << true << true << true << true;
}

void tst_TrainingRun::startRefused() {
    QFETCH(bool, dialogOk);
    QFETCH(bool, boxSilent);
    QFETCH(bool, simulation);
    QFETCH(bool, trains);
    Rig r;
    r.dialog(1, 0, {"ANN"});
    r.host.dialogOk = dialogOk;
    if (boxSilent)
        r.link.ByteCount = 0;
    r.simulationAnswer = simulation;
    Script s(r);
    bool simulated = false;
    if (trains) {
        s.when(
            "run", [&] { return r.running(); },
            [&] {
                simulated = r.link.Simulation();
                r.key(Qt::Key_Escape);
            });
        s.when(
            "asked", [&] { return r.host.info == Prompt; }, [&] { r.key(Qt::Key_Y); });
    }

    r.run->Training1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QVERIFY(s.finished());
    QCOMPARE(r.host.dialogsShown, 1);
    QCOMPARE(r.questions, boxSilent ? 1 : 0);
    QCOMPARE(simulated, trains);
    QCOMPARE(r.host.cues.size(), trains ? 1 : 0);
    QVERIFY(!r.run->TrainingActive && !r.timer.Running());
    // A refused start leaves the idle display as it was.
    QCOMPARE(r.host.menusEnabled, true);
}

// What the run makes of each contact, as bytes come through the link: the
// bytes of one contact are one pass, a car bouncing on the sensor is
// refused and marks its lap, a parked car does not grow the log, a lap in
// the pause's roll-out and the one after the pause are told apart.
void tst_TrainingRun::passLogKindsAndMarks() {
    Rig r;
    r.dialog(0, 0, {"ANN", "BOB"});
    Script s(r);
    QString doubtAfterBounce;
    size_t rowsBeforeParking = 0, rowsAfterParking = 0;

    s.when(
        "run", [&] { return r.running(); },
        [&] {
            r.at(500);
            r.pass(0);
            r.pass(1);
            r.at(7000);
            r.pass(0);
            r.at(7001); // the same contact, a byte later
            r.pass(0);
            r.at(7080); // the car bounces
            r.pass(0);
            r.at(8000);
            r.pass(1);
            doubtAfterBounce = r.run->LaneDoubt(0);
            rowsBeforeParking = r.run->Passes.Rows().size();
            // BOB's car comes to stand on the sensor for 1.3 s.
            for (int32_t t = 14100; t <= 15400; ++t) {
                r.at(t);
                r.pass(1);
                if (t == 14200)
                    r.pass(0);
            }
            rowsAfterParking = r.run->Passes.Rows().size();
            r.at(21500);
            r.pass(0);
        });
    s.when(
        "clock shown", [&] { return r.host.ClockShownMs() == 21500; },
        [&] { r.key(Qt::Key_P); });
    pauseRollout(s, r, [&r] { r.pass(1); }); // BOB coasting over the line
    s.when(
        "paused", [&] { return r.host.info == QStringLiteral("Pause (P = Weiter)"); },
        [&] {
            for (int i = 0; i < 4; ++i)
                r.tick();
            r.key(Qt::Key_P);
        });
    s.when(
        "resumed", [&] { return !r.timer.Paused() && r.host.info.isEmpty(); },
        [&] {
            r.at(30000);
            r.pass(0);
            r.key(Qt::Key_Escape);
        });
    s.when(
        "asked", [&] { return r.host.info == Prompt; }, [&] { r.key(Qt::Key_J); });

    r.run->Training1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));

    QStringList seen;
    for (const LapPasses::Row& row : r.run->Passes.Rows())
        seen << QStringLiteral("%1 %2 %3 k%4 %5")
                    .arg(row.seq)
                    .arg(row.track)
                    .arg(row.ticks)
                    .arg(int(row.kind))
                    .arg(row.lapTime);
    QCOMPARE(seen, (QStringList{"1 1 500 k1 0", "2 2 500 k1 0", "3 1 7000 k2 7000",
                                "4 1 7080 k4 0", "5 2 8000 k2 8000", "6 2 14100 k2 6100",
                                "7 1 14200 k2 7200", "8 1 21500 k2 7300", "9 2 21500 k5 0",
                                "10 1 30000 k3 0"}));
    QCOMPARE(r.run->Passes.Heat(), 0);
    QCOMPARE(rowsAfterParking - rowsBeforeParking, size_t(2));
    QCOMPARE(doubtAfterBounce, QStringLiteral("Doppelauslösung"));
    // The lap-time window's lines: ANN's first lap carries the bounce.
    const QStringList marked = r.run->MarkedLapLog();
    QCOMPARE(marked.size(), r.live.LapLog.size());
    QCOMPARE(marked.size(), 7);
    QCOMPARE(marked[0], r.live.LapLog[0] + QStringLiteral("  ? Doppelauslösung"));
    for (int i = 1; i < marked.size(); ++i)
        QCOMPARE(marked[i], r.live.LapLog[i]);
}

QTEST_MAIN(tst_TrainingRun)
#include "tst_TrainingRun.moc"
