/*
 * Checks the key and countdown rules of RaceState with no race running. Each test sets the public
 * flags and counters directly, calls KeyDown, PromptAnswer, TickCountdowns or WantsAutoPause, and
 * compares the result. KeyDown takes the key and whether the timer runs, plus an optional third
 * flag that lets ESC ask for an abort during a race pause. KeyDown also stores the key in LastKey,
 * whatever it decides. The tests share no state: each builds its own RaceState.
 */
#include "RaceState.h"

#include <QtTest>

using Action = RaceState::KeyAction;
// Registers KeyAction with the meta-type system so that addColumn and QFETCH can carry it in a
// data column.
Q_DECLARE_METATYPE(RaceState::KeyAction)

class tst_RaceState : public QObject {
    Q_OBJECT
private slots:
    void keyDecisions_data();
    void keyDecisions();
    void escapeInAPauseWhileTheBoxIsSilent();
    void promptAnswers();
    void tickCountdowns();
};

// In a timed run, PauseCountdown 4 and 1 both count as paused for P, so each resumes. A nonzero
// RolloutSeconds or an open prompt blocks ESC and P alike. With the timer stopped, ESC asks only
// when a training is active, and P there does nothing.
void tst_RaceState::keyDecisions_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("timer");
    QTest::addColumn<bool>("race"); // a training run or heat is timed
    QTest::addColumn<bool>("training");
    QTest::addColumn<int>("pause");
    QTest::addColumn<int>("rollout");
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<Action>("action");
    const int esc = Qt::Key_Escape, p = Qt::Key_P, f1 = Qt::Key_F1;
    QTest::newRow("ESC while timed asks")
        << esc << true << true << false << 0 << 0 << false << Action::AskAbort;
    QTest::newRow("ESC while paused ignored")
        << esc << true << true << false << 3 << 0 << false << Action::None;
    QTest::newRow("ESC during a prompt ignored")
        << esc << true << true << false << 0 << 0 << true << Action::None;
    QTest::newRow("P pauses") << p << true << true << false << 0 << 0 << false << Action::Pause;
    QTest::newRow("F1 pauses") << f1 << true << true << false << 0 << 0 << false << Action::Pause;
    QTest::newRow("P while settling resumes")
        << p << true << true << false << 4 << 0 << false << Action::Resume;
    QTest::newRow("P while settled resumes")
        << p << true << true << false << 1 << 0 << false << Action::Resume;
    QTest::newRow("P during a prompt ignored")
        << p << true << true << false << 0 << 0 << true << Action::None;
    QTest::newRow("P during the pause roll-out ignored")
        << p << true << true << false << 0 << 2 << false << Action::None;
    QTest::newRow("ESC during the pause roll-out ignored")
        << esc << true << true << false << 0 << 1 << false << Action::None;
    QTest::newRow("other key") << int(Qt::Key_A) << true << true << false << 0 << 0 << false
                               << Action::None;
    QTest::newRow("P when idle") << p << false << false << false << 0 << 0 << false << Action::None;
    QTest::newRow("ESC when idle")
        << esc << false << false << false << 0 << 0 << false << Action::None;
    QTest::newRow("ESC in a training pause asks")
        << esc << false << false << true << 5 << 0 << false << Action::AskCancelTraining;
    // The link check runs the timer with no run timed: keys are not race keys.
    QTest::newRow("P during the link check")
        << p << true << false << false << 0 << 0 << false << Action::None;
    QTest::newRow("ESC during the link check")
        << esc << true << false << false << 0 << 0 << false << Action::None;
    QTest::newRow("P in a training pause")
        << p << false << false << true << 5 << 0 << false << Action::None;
}

// The two-argument KeyDown is used here, so the row for ESC in a pause shows the default: None, as
// when the third flag is false.
void tst_RaceState::keyDecisions() {
    QFETCH(int, key);
    QFETCH(bool, timer);
    QFETCH(bool, race);
    QFETCH(bool, training);
    QFETCH(int, pause);
    QFETCH(int, rollout);
    QFETCH(bool, prompt);
    QFETCH(Action, action);
    RaceState s;
    s.RaceRunning = race;
    s.TrainingActive = training;
    s.PauseCountdown = pause;
    s.RolloutSeconds = rollout;
    s.PromptActive = prompt;
    QCOMPARE(s.KeyDown(key, timer), action);
    QCOMPARE(s.LastKey, key);
}

// With PauseCountdown 1, a false third argument gives None and a true one gives AskAbort. Even
// with it true, a roll-out or an open prompt still gives None.
void tst_RaceState::escapeInAPauseWhileTheBoxIsSilent() {
    // While the box answers, ESC in a pause waits for P; while it is silent,
    // P would only bring the next pause, so ESC asks.
    RaceState s;
    s.RaceRunning = true;
    s.PauseCountdown = 1;
    QCOMPARE(s.KeyDown(Qt::Key_Escape, true, false), Action::None);
    QCOMPARE(s.KeyDown(Qt::Key_Escape, true, true), Action::AskAbort);
    s.PauseCountdown = 4; // just paused
    QCOMPARE(s.KeyDown(Qt::Key_Escape, true, true), Action::AskAbort);
    // Not in the pause's roll-out, nor on top of a prompt.
    s.RolloutSeconds = 2;
    QCOMPARE(s.KeyDown(Qt::Key_Escape, true, true), Action::None);
    s.RolloutSeconds = 0;
    s.PromptActive = true;
    QCOMPARE(s.KeyDown(Qt::Key_Escape, true, true), Action::None);
}

// J and Y both mean yes, so German and English answers work. Every other key, and 0 too, gives -1,
// meaning no answer.
void tst_RaceState::promptAnswers() {
    QCOMPARE(RaceState::PromptAnswer(Qt::Key_J), 1);
    QCOMPARE(RaceState::PromptAnswer(Qt::Key_Y), 1);
    QCOMPARE(RaceState::PromptAnswer(Qt::Key_N), 0);
    QCOMPARE(RaceState::PromptAnswer(Qt::Key_Escape), -1);
    QCOMPARE(RaceState::PromptAnswer(0), -1);
}

// The roll-out counts down to 0 and stays there, but the pause countdown stops at 1. Over five
// ticks from 4 it reads 3, 2, 1, 1, 1.
void tst_RaceState::tickCountdowns() {
    RaceState s;
    s.RolloutSeconds = 3;
    s.PauseCountdown = 4;
    QList<int> rollout, pause;
    for (int i = 0; i < 5; ++i) {
        s.TickCountdowns();
        rollout << s.RolloutSeconds;
        pause << s.PauseCountdown;
    }
    QCOMPARE(rollout, (QList<int>{2, 1, 0, 0, 0}));
    QCOMPARE(pause, (QList<int>{3, 2, 1, 1, 1}));

    // The link supervision pauses only a running, unpaused race.
    s.RaceRunning = true;
    // PauseCountdown is still 1 from the ticks above, so the race counts as paused.
    QVERIFY(!s.WantsAutoPause());
    s.PauseCountdown = 0;
    QVERIFY(s.WantsAutoPause());
    s.RaceRunning = false;
    QVERIFY(!s.WantsAutoPause());
}

// No QApplication is built, since RaceState needs no event loop.
QTEST_APPLESS_MAIN(tst_RaceState)
#include "tst_RaceState.moc"
