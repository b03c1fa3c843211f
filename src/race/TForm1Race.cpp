/*
 * Race-state handlers of the main window: key actions, a yes/no prompt on the Info line, the
 * three-second roll-out after a pause, the one-second tick and the live position list. Waiting is
 * done by WaitWhile, a nested event loop woken by a 10 ms poll or by WakeWaits. Nested waits save
 * and restore m_wakeLoop, so WakeWaits always reaches the innermost one. Laps flow from each
 * lane's NewLap flag through ProcessNewLaps into Live.LogLap and UpdateStandings. UpdateStandings
 * turns the result of Live.Update into marker moves, the leader sound and tree rows.
 */
#include "TForm1.h"

#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TRaceDriverPanel.h"
#include "TRaceTime.h"
#include "TimeTexts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

// The race state of the main window: keys, the inline prompt, the roll-out,
// the one-second tick, and the live standings the loops hand their laps to.

namespace {
// How often a waiting loop looks at the race clock and the lanes.
constexpr int PollMs = 10;
} // namespace

// ------------------------------------------------------- race state, keys

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers) {
    // The action depends on the key and on whether the timer runs; waking the waits right after
    // lets a waiting prompt or loop see the key at once instead of at the next poll.
    const KeyAction action = KeyDown(key, Timer->Running());
    WakeWaits();
    switch (action) {
    case KeyAction::None:
        break;
    case KeyAction::AskAbort:
        // An abort stops the clock and returns the window to idle; in training it also sets
        // CancelRequested so that the training loop ends as well.
        if (AskInline(tr("Wirklich abbrechen?"), false)) {
            RaceTime->Stop();
            AbortRequested = true;
            SetMenusEnabled(true);
            Info->clear();
            RaceInfo->setText(IdleText());
            HilfePanel->setText(SelectModeText());
            m_idle = true;
            if (TrainingActive)
                CancelRequested = true;
        }
        break;
    case KeyAction::AskCancelTraining:
        if (AskInline(tr("Wirklich abbrechen?"), false))
            CancelRequested = true;
        break;
    case KeyAction::Resume:
        // Bytes that came before the key are judged as paused.
        Link->InterfaceReceiveData();
        PauseCountdown = 0;
        // Resumed makes each lane's next lap count but show as untimed, since that lap ran across
        // the pause (see AddLap).
        for (int i = 0; i < LanesInUse; ++i)
            Track[size_t(i)]->Resumed = true;
        RaceTime->Continue();
        Info->clear();
        Power->setEnabled(false);
        Link->RelaysOn(8);
        break;
    case KeyAction::Pause:
        // Bytes that came before the key still count as racing.
        Link->InterfaceReceiveData();
        Link->RelaysOff(8);
        RaceTime->Pause();
        // The clock is paused before the roll-out, so the laps that finish while cars roll to a
        // stop are still logged and ranked.
        Rollout();
        PauseCountdown = 4;
        Info->setText(tr("Pause (P = Weiter)"));
        Power->setEnabled(true);
        break;
    }
}

// A second prompt while one is open is not stacked: it returns its default at once. The wait ends
// when PromptAnswer gives 0 or more (1 means yes) or when CancelInline clears PromptActive, which
// leaves the default as the answer. While it waits, the clock display keeps running.
bool TForm1::AskInline(const QString& question, bool defaultAnswer) {
    if (PromptActive)
        return defaultAnswer;
    PromptActive = true;
    LastKey = 0; // only a key pressed from now on answers
    Info->setText(question + QLatin1Char(' ') + tr("(J/N)"));
    bool answer = defaultAnswer;
    WaitWhile(
        [&] {
            if (!PromptActive)
                return false;
            const int a = PromptAnswer(LastKey);
            if (a < 0)
                return true;
            answer = a == 1;
            return false;
        },
        [this] {
            if (Timer->Running())
                RaceTime->Set();
        });
    Info->clear();
    PromptActive = false;
    return answer;
}

// Waking the waits lets an open AskInline notice the cleared flag and return its default straight
// away.
void TForm1::CancelInline() {
    PromptActive = false;
    Info->clear();
    WakeWaits();
}

// Settings.MinLapTime is handed to each lane as its timeout in seconds; Reset turns it into
// milliseconds.
void TForm1::ResetRaceDisplay(bool clearTotals) {
    PauseCountdown = 0;
    Platz->clear();
    RaceTime->Reset();
    ViewFirst->hide();
    ViewBest->hide();
    for (TRaceDriverA* lane : Track)
        lane->Reset(Settings.MinLapTime, clearTotals);
    Info->clear();
}

// RolloutTicks is the clock reading in milliseconds: 0:01:05.42 gives 60000 + 5000 + 420 = 65420.
// RestartTick realigns the one-second tick so the first of the three seconds is a full one.
void TForm1::Rollout() {
    RolloutTicks =
        RaceTime->STD * 3600000 + RaceTime->MIN * 60000 + RaceTime->SEC * 1000 + RaceTime->HND * 10;
    RolloutSeconds = 3;
    RestartTick();
    int shown = -1;
    WaitWhile([this] { return RolloutSeconds != 0; },
              [&] {
                  // The Info line is rewritten only when the count changes, not on every 10 ms
                  // turn.
                  if (RolloutSeconds != 0 && RolloutSeconds != shown) {
                      shown = RolloutSeconds;
                      Info->setText(tr("Ausrollphase ... ") + QString::number(shown) +
                                    QStringLiteral(" sec."));
                  }
                  ProcessNewLaps();
              });
    Info->clear();
}

void TForm1::ProcessNewLaps() {
    for (int i = 0; i < LanesInUse; ++i) {
        TRaceDriverA* lane = Track[size_t(i)];
        if (lane->NewLap) {
            StandingsDirty = true;
            LogLap(i);
            lane->NewLap = false;
        }
    }
    // StandingsDirty may already have been set elsewhere, so the list is rebuilt even when no lane
    // reported a new lap in this pass.
    if (StandingsDirty)
        UpdateStandings();
}

void TForm1::Timer1Timer() {
    Link->Supervise();
    Link->CountSecond();
    const QDateTime now = Now();
    const int minute = now.time().hour() * 60 + now.time().minute();
    // The date and clock texts change only when the minute of the day changes.
    if (minute != LastMinuteShown) {
        StatusPanel[0]->setText(QLocale::system().toString(now.date(), QLocale::ShortFormat));
        StatusPanel[1]->setText(ClockText(now) + QStringLiteral(" h"));
        LastMinuteShown = minute;
    }
    TickCountdowns();
    Link->GenerateSimulatedPasses();
    // Waking after the countdowns lets the waiting loops act on the new second at once.
    WakeWaits();
}

void TForm1::RestartTick() {
    // Only a running tick: tests give the ticks by hand.
    if (Timer1->isActive())
        Timer1->start();
}

void TForm1::SetMenusEnabled(bool on) {
    for (QMenu* m : {Race1, Tabellen1, Konfiguration1, Hilfe1})
        m->menuAction()->setEnabled(on);
    m_idle = on;
}

// turn runs before every check, so it runs at least once even when keepWaiting is false at once.
// The 10 ms poll quits the inner loop so the check runs again; the outer loop pointer is restored
// on the way out.
void TForm1::WaitWhile(const std::function<bool()>& keepWaiting,
                       const std::function<void()>& turn) {
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(PollMs);
    connect(&poll, &QTimer::timeout, &loop, &QEventLoop::quit);
    QEventLoop* outer = m_wakeLoop;
    m_wakeLoop = &loop;
    poll.start();
    for (;;) {
        if (turn)
            turn();
        if (!keepWaiting())
            break;
        loop.exec();
    }
    m_wakeLoop = outer;
}

void TForm1::WakeWaits() {
    if (m_wakeLoop)
        m_wakeLoop->quit();
}

// --------------------------------------------------------- live standings

std::vector<LaneStanding> TForm1::LaneStandings(int count) const {
    std::vector<LaneStanding> out;
    // Count is capped at LaneCount, so asking for more lanes than exist gives eight entries.
    for (int i = 0; i < count && i < LaneCount; ++i) {
        const TRaceDriverA* lane = Track[size_t(i)];
        LaneStanding s;
        s.Lane = i;
        s.Aktiv = lane->Aktiv();
        s.DriverName = lane->DriverName();
        s.LapsTotal = lane->LapsTotal();
        s.TicksTotal = lane->TicksTotal();
        s.TicksBest = lane->TicksBest();
        out.push_back(s);
    }
    return out;
}

void TForm1::LogLap(int lane) {
    const TRaceDriverA* t = Track[size_t(lane)];
    Live.LogLap(lane, t->DriverName(), t->Laps(), t->TicksLap(), Settings.TrackLength);
}

void TForm1::InitHeatResult() {
    // All eight lanes are passed, not only those in use, so every result row is filled.
    Live.InitHeatResult(LaneStandings(LaneCount), Settings.TrackColor.data());
}

void TForm1::UpdateStandings() {
    // Live.Update sets LeaderLane and BestLane, which are read right after it to place the
    // markers. The offset centres a marker over its panel: a panel 100 wide and a marker 20 wide
    // give 50 - 10 = 40.
    while (StandingsDirty) {
        StandingsDirty = false;
        const StandingsUpdate up =
            Live.Update(LaneStandings(LanesInUse), TrainingActive, Settings.SoundEvents[5]);
        const int offset = TrackPanel[0]->width() / 2 - ViewFirst->width() / 2;
        if (up.LeaderMoved) {
            ViewFirst->move(TrackPanel[size_t(Live.LeaderLane)]->x() + offset, ViewFirst->y());
            if (up.PlayLeaderSound)
                MediaPlayer1->PlaySound(TSoundPlayer::CueFile(TSoundPlayer::Cue::LeaderChange));
            if (up.ShowLeader)
                ViewFirst->show();
        }
        if (up.BestMoved) {
            ViewBest->move(TrackPanel[size_t(Live.BestLane)]->x() + offset, ViewBest->y());
            ViewBest->show();
        }
        Platz->clear();
        for (const StandingsRow& r : up.Rows) {
            auto* item = new QTreeWidgetItem(Platz, {r.Position, r.Driver, r.Laps, r.Time});
            // Columns 2 and 3 hold the laps and the time.
            item->setTextAlignment(2, Qt::AlignCenter);
            item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Laps counted meanwhile set StandingsDirty again and repeat this.
        QCoreApplication::processEvents();
    }
}
