#include "TRunSequence.h"

#include "LapAudit.h"
#include "Standings.h"
#include "THresTimer.h"
#include "TESerialCommunication.h"
#include "TInterfaceLink.h"
#include "TSerialCommunication.h"
#include "TRaceDriverA.h"
#include "TDatabase.h"
#include "TSettings.h"
#include "TimeTexts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {
// How often a waiting loop looks at the race clock and the lanes.
constexpr int PollMs = 10;
} // namespace

TRunSequence::TRunSequence(TRunHost& host, THresTimer& timer, TInterfaceLink& link,
                           const Lanes& lanes, Standings& live, const TSettings& settings,
                           QObject* parent)
    : QObject(parent), m_host(host), m_timer(timer), m_link(link), m_lanes(lanes), m_live(live),
      m_settings(settings), m_linkAlive(&link) {
    Announcer.SetLanguage([this] { return int(m_settings.Language); });
    // The link reaches the lanes and the race state through these.
    // A counted lap goes to the lap log the moment it is counted: whatever
    // wait is turning (a prompt, a roll-out, the end of the run), and however
    // many laps of one lane come before the next turn, each has its line.
    // The wake-up lets the running loop rebuild the standings at once.
    m_link.SetPassHandler([this](int lane, int32_t ticks) {
        TRaceDriverA* t = m_lanes[size_t(lane)];
        const PassKind made = t->AddLap(ticks);
        if (made != PassKind::None)
            LogPass(lane, ticks, made);
        if (t->NewLap) {
            t->NewLap = false;
            LapCounted(lane);
            StandingsDirty = true;
        }
        WakeWaits();
    });
    m_link.SetRaceView([this] {
        TLinkRaceView v;
        v.RaceRunning = RaceRunning;
        v.PauseCountdown = PauseCountdown;
        v.RolloutSeconds = RolloutSeconds;
        v.RolloutTicks = RolloutTicks;
        return v;
    });
    // Queued: the pause waits for ticks of the one-second tick, which cannot
    // fire again while its own handler is still running.
    connect(
        &m_link, &TInterfaceLink::AutoPause, this,
        [this] {
            if (WantsAutoPause())
                KeyDown(Qt::Key_P);
        },
        Qt::QueuedConnection);
}

TRunSequence::~TRunSequence() {
    // The link may go first when both go with the window.
    if (m_linkAlive) {
        m_link.SetPassHandler({});
        m_link.SetRaceView({});
    }
}

bool TRunSequence::Idle() const {
    return !m_timer.Running() && !TrainingActive && m_wakeLoop == nullptr;
}

void TRunSequence::EndForExit() {
    m_exitRequested = true;
    if (!m_inRun)
        return;
    AbortRequested = true;
    CancelRequested = true;
    RolloutSeconds = 0;
    PauseCountdown = 0;
    if (m_timer.Running())
        m_host.ClockStop();
    CancelInline();
}

// ------------------------------------------------------------------ texts

QString TRunSequence::IdleText() {
    return tr("Leerlauf");
}

QString TRunSequence::SelectModeText() {
    return tr("Wählen Sie im Menü 'Rennen' den gewünschten Rennmodus");
}

QString TRunSequence::KeysTrainingText() {
    return tr("ESC = Abbruch          P = Pause");
}

QString TRunSequence::TrainingInfoText(int32_t minutes) {
    if (minutes == 0)
        return tr("Training");
    return tr("Training %1 min.").arg(minutes);
}

QString TRunSequence::TrainingPauseText(int32_t seconds) {
    return tr("Pause %1 sec.").arg(seconds);
}

QString TRunSequence::PauseText() {
    return tr("Pause (P = Weiter)");
}

QString TRunSequence::AbortQuestionText() {
    return tr("Wirklich abbrechen?");
}

QString TRunSequence::PromptText(const QString& question) {
    return question + QLatin1Char(' ') + tr("(J/N)");
}

// --------------------------------------------------------------- training

// Training: free running on the lanes named in the training dialog, timed by
// the race clock, with an optional time limit per training run and an
// optional pause after which the next run starts by itself. Nothing is
// stored; the lap log and the position list of the last run stay on show.

void TRunSequence::Training1Click() {
    if (m_exitRequested || m_inRun)
        return;
    const InRunScope inRun(m_inRun);
    int32_t minutes = 0;
    int32_t pauseSeconds = 0;
    if (!m_host.ShowTrainingDialog(minutes, pauseSeconds))
        return;
    // The dialog has named the lanes, set their activity and reset the
    // race display.
    TrainingMinutes = minutes;
    TrainingPauseSeconds = pauseSeconds;
    if (!m_link.AskSimulationBeforeRace())
        return;

    // The dialog keeps the minutes within what the timer's reading can hold.
    const int32_t limitMs = TrainingMinutes * 60000;
    m_host.SetRaceInfoText(TrainingInfoText(TrainingMinutes));
    m_host.SetHelpText(KeysTrainingText());
    m_host.SetMenusEnabled(false);
    TrainingActive = true;
    CancelRequested = m_exitRequested;
    m_heat = 0;
    m_inHeat = false;

    for (;;) {
        InitHeatResult();
        ResetRaceDisplay(true); // hides both markers, clears laps and best laps
        m_live.ClearMarkers();
        m_host.PlayCue(TRunHost::Cue::Training);
        m_live.LapLog.clear();
        BeginPassLog(0);
        BeginRecords(TrackRecords::Mode::Training);

        // In a training the operator keeps the track power (F4) while the
        // clock runs; only a heat takes it out of his hand.
        m_host.ClockStart();
        m_link.RelaysOn(8);
        RaceRunning = true;
        const bool limitReached = RunTrainingClock(limitMs);
        // Bytes that came before the end are judged while the clock still
        // runs, as before a pause: taken after it stopped (by the standings'
        // update below), a pass in the last poll would be lost.
        m_link.InterfaceReceiveData();
        m_host.ClockStop();
        if (limitReached) {
            // The loop noticed the limit a moment after it passed; show the
            // run as long as it was meant to be.
            m_host.ClockShow(limitMs / 3600000, limitMs / 60000 % 60, limitMs / 1000 % 60, 0);
        }
        m_link.RelaysOff(8);
        m_host.SetPowerButtonEnabled(true);
        RaceRunning = false;
        CancelInline();
        // Laps counted in the loop's last moments, or while a prompt that
        // stopped the clock waited, are in the log; the list follows them.
        ProcessNewLaps();
        StoreRecords(0, 0, 0);

        if (CancelRequested || TrainingPauseSeconds == 0)
            break;
        if (!TrainingRestartPause())
            break;
    }

    CancelInline();
    TrainingActive = false;
    PauseCountdown = 0; // idle: no countdown left over from a cancelled pause
    m_host.ClockStop();
    m_link.RelaysOff(8);
    ShowInfo(QString());
    m_host.SetPowerButtonEnabled(true);
    ShowIdle();
}

void TRunSequence::ShowInfo(const QString& text) {
    // Waits show their line on every turn: the host keeps a text that does
    // not change as it is.
    m_host.SetInfoText(text);
}

void TRunSequence::ShowIdle() {
    m_host.SetMenusEnabled(true);
    m_host.SetRaceInfoText(IdleText());
    m_host.SetHelpText(SelectModeText());
}

TRunSequence::PromptDeadline::PromptDeadline(TRunSequence& run, int32_t ms)
    : m_run(run), m_outer(run.m_promptDeadlineMs) {
    m_run.m_promptDeadlineMs = ms;
}

TRunSequence::PromptDeadline::~PromptDeadline() {
    m_run.m_promptDeadlineMs = m_outer;
}

bool TRunSequence::RunTrainingClock(int32_t limitMs) {
    const PromptDeadline deadline(*this, limitMs);
    // Besides the regular refresh of the clock, a timer set for the time
    // left wakes the loop when the limit is due, so the run ends on time.
    // While a prompt waits at that moment, the prompt gives way: the run
    // does not go on past its limit while nobody answers.
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    limitTimer.setTimerType(Qt::PreciseTimer);
    auto armLimit = [&] {
        if (limitMs == 0 || !m_timer.Running() || m_timer.Paused()) {
            limitTimer.stop();
            return false;
        }
        const int32_t left = limitMs - m_timer.GetTicks();
        if (left <= 0)
            return true;
        limitTimer.start(left);
        return false;
    };
    connect(&limitTimer, &QTimer::timeout, this, [&] {
        if (armLimit() && PromptActive)
            CancelInline();
        WakeWaits();
    });

    bool reached = false;
    WaitWhile([&] {
        if (!m_timer.Running())
            return false;
        m_host.ClockRefresh();
        if (limitMs != 0 && m_timer.GetTicks() >= limitMs) {
            reached = true;
            return false;
        }
        ProcessNewLaps();
        // A pause stops the limit's timer, the turn after it sets it again.
        if (armLimit()) {
            reached = true;
            return false;
        }
        return m_timer.Running();
    });
    return reached;
}

bool TRunSequence::TrainingRestartPause() {
    // The one-second tick counts the pause down to 1.
    PauseCountdown = TrainingPauseSeconds + 1;
    m_host.RestartTick();
    WaitWhile([&] {
        if (CancelRequested || PauseCountdown <= 1)
            return false;
        // A prompt takes the line for a while; the countdown comes back
        // when it is answered.
        if (!PromptActive)
            ShowInfo(TrainingPauseText(PauseCountdown - 1));
        return true;
    });
    ShowInfo(QString());
    return !CancelRequested;
}

// ------------------------------------------------------------- race keys

void TRunSequence::KeyDown(int key) {
    const KeyAction action = RaceState::KeyDown(key, m_timer.Running(), m_link.BoxSilent());
    WakeWaits();
    switch (action) {
    case KeyAction::None:
        break;
    case KeyAction::AskAbort:
        if (AskInline(AbortQuestionText(), false)) {
            m_host.ClockStop();
            AbortRequested = true;
            ShowInfo(QString());
            ShowIdle();
            if (TrainingActive)
                CancelRequested = true;
        }
        break;
    case KeyAction::AskCancelTraining:
        if (AskInline(AbortQuestionText(), false))
            CancelRequested = true;
        break;
    case KeyAction::Resume:
        // The box was silent (a pulled cable, plugged in again): the port
        // is opened afresh first, as a double click on the link's panel
        // does, since the old one hears nothing from the box any more. If
        // it cannot be opened, the run stays paused and says what to do.
        if (m_link.BoxSilent() && !RecheckLink()) {
            ShowInfo(LinkDownText());
            break;
        }
        // Bytes that came before the key are judged as paused.
        m_link.InterfaceReceiveData();
        PauseCountdown = 0;
        for (int i = 0; i < LanesInUse; ++i)
            m_lanes[size_t(i)]->Resumed = true;
        m_host.ClockContinue();
        ShowInfo(QString());
        if (!TrainingActive)
            m_host.SetPowerButtonEnabled(false);
        m_link.RelaysOn(8);
        break;
    case KeyAction::Pause:
        // Bytes that came before the key still count as racing.
        m_link.InterfaceReceiveData();
        m_link.RelaysOff(8);
        m_host.ClockPause();
        Rollout();
        PauseCountdown = 4;
        ShowInfo(PauseText());
        m_host.SetPowerButtonEnabled(true);
        break;
    }
}

bool TRunSequence::RecheckLink() {
    try {
        m_link.InterfaceInfoDblClick();
    } catch (const TESerialCommunication&) {
        return false; // the panel says why
    }
    return m_link.Interface().GetActive();
}

QString TRunSequence::LinkDownText() {
    return tr("Interface antwortet nicht: Kabel und Box prüfen, dann P");
}

bool TRunSequence::AskInline(const QString& question, bool defaultAnswer) {
    if (PromptActive)
        return defaultAnswer;
    PromptActive = true;
    LastKey = 0; // only a key pressed from now on answers
    ShowInfo(PromptText(question));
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
            if (m_timer.Running())
                m_host.ClockRefresh();
            // The question gives way when the timed run it interrupts is
            // over: the clock does not run on past the end while nobody
            // answers.
            if (m_promptDeadlineMs > 0 && m_timer.Running() && !m_timer.Paused() &&
                m_timer.GetTicks() >= m_promptDeadlineMs) {
                CancelInline();
                return;
            }
            // The race goes on while the question waits.
            ProcessNewLaps();
        });
    ShowInfo(QString());
    PromptActive = false;
    return answer;
}

void TRunSequence::CancelInline() {
    PromptActive = false;
    ShowInfo(QString());
    WakeWaits();
}

void TRunSequence::ResetRaceDisplay(bool clearTotals) {
    PauseCountdown = 0;
    m_host.ClearStandings();
    m_host.ClockReset();
    for (TRaceDriverA* lane : m_lanes)
        lane->Reset(m_settings.MinLapTime, clearTotals);
    ShowInfo(QString());
}

void TRunSequence::Rollout() {
    RolloutTicks = m_host.ClockShownMs();
    RolloutSeconds = 3;
    m_host.RestartTick();
    int shown = -1;
    WaitWhile([this] { return RolloutSeconds != 0; },
              [&] {
                  if (RolloutSeconds != 0 && RolloutSeconds != shown) {
                      shown = RolloutSeconds;
                      ShowInfo(tr("Ausrollphase ... ") + QString::number(shown) +
                               QStringLiteral(" sec."));
                  }
                  ProcessNewLaps();
              });
    ShowInfo(QString());
}

// --------------------------------------------------------- live standings

void TRunSequence::ProcessNewLaps() {
    for (int i = 0; i < LanesInUse; ++i) {
        TRaceDriverA* lane = m_lanes[size_t(i)];
        if (lane->NewLap) {
            StandingsDirty = true;
            lane->NewLap = false;
            LapCounted(i);
        }
    }
    if (StandingsDirty)
        UpdateStandings();
}

std::vector<LaneStanding> TRunSequence::LaneStandings(int count) const {
    std::vector<LaneStanding> out;
    for (int i = 0; i < count && i < LaneCount; ++i) {
        const TRaceDriverA* lane = m_lanes[size_t(i)];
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

void TRunSequence::LogLap(int lane) {
    const TRaceDriverA* t = m_lanes[size_t(lane)];
    m_live.LogLap(lane, t->DriverName(), t->Laps(), t->TicksLap(), m_settings.TrackLength);
    LapLineSeqs.push_back(Passes.LastCountedSeq(lane));
}

// ------------------------------------------------------------- lap audit

void TRunSequence::BeginPassLog(int heat) {
    Passes.Begin(heat);
    LapLineSeqs.clear();
    m_laneDoubt.fill(QString());
    m_refusedSinceCount.fill(false);
}

int32_t TRunSequence::MinimumLapMs() const {
    return int32_t(std::clamp<int64_t>(int64_t(m_settings.MinLapTime) * 1000, 0, INT32_MAX));
}

void TRunSequence::LogPass(int lane, int32_t ticks, PassKind made) {
    const TRaceDriverA* t = m_lanes[size_t(lane)];
    // The counter does not know the roll-out: a lap it counts then carries
    // the frozen time of the roll-out's start.
    const PassKind kind = PassCounts(made) && RolloutSeconds != 0 ? PassKind::Rollout : made;
    if (Passes.Add(lane, t->DriverName(), ticks, kind, t->TicksLap()) == 0)
        return;
    // The lane's doubt can change with a counted lap (its time, a silence
    // before it) and with the first refused contact after one (a double
    // trigger); judging the heat at every byte of a bouncing car is not
    // needed.
    bool judge = PassCounts(kind);
    bool& refused = m_refusedSinceCount[size_t(lane)];
    if (judge) {
        refused = false;
    } else if (kind == PassKind::Refused && !refused) {
        refused = true;
        judge = true;
    }
    if (!judge)
        return;
    const std::vector<DoubtfulLap> doubtful =
        LapAudit::Doubtful(Passes.Rows(), MinimumLapMs(), Audit);
    const QString doubt =
        LapAudit::LapMarks(Passes.Rows(), doubtful).value(Passes.LastCountedSeq(lane));
    if (doubt != m_laneDoubt[size_t(lane)]) {
        m_laneDoubt[size_t(lane)] = doubt;
        // The views learn of it with the next standings, at once.
        StandingsDirty = true;
    }
}

QStringList TRunSequence::MarkedLapLog() const {
    const QStringList& lines = m_live.LapLog;
    if (LapLineSeqs.size() != size_t(lines.size()))
        return lines;
    const QHash<int32_t, QString> marks = LapAudit::LapMarks(
        Passes.Rows(), LapAudit::Doubtful(Passes.Rows(), MinimumLapMs(), Audit));
    if (marks.isEmpty())
        return lines;
    QStringList out;
    out.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        out << LapAudit::MarkedLine(lines[i], marks.value(LapLineSeqs[size_t(i)]));
    return out;
}

void TRunSequence::LapCounted(int lane) {
    LogLap(lane);
    const TRaceDriverA* t = m_lanes[size_t(lane)];
    // Only a lap timed while the clock ran counts for the records and the
    // best lap: the lap after a pause or a heat change has no time, and one
    // stamped with the frozen time of a pause or the roll-out is cut short.
    if (!t->LastLapTimed || !RaceRunning || !m_timer.Running() || m_timer.Paused())
        return;
    const int32_t ms = t->TicksLap();
    const bool beatsHeatBest = m_heatBestMs != 0 && ms < m_heatBestMs;
    if (m_heatBestMs == 0 || ms < m_heatBestMs)
        m_heatBestMs = ms;
    const TrackRecordKeeper::Outcome outcome =
        Records.Lap(lane, ms, t->DriverName(), t->FullName(), t->Car(), m_host.Now(), m_heat);
    if (outcome != TrackRecordKeeper::Outcome::None) {
        m_host.ShowRecordText(RecordText());
        Announcer.Record(SpokenName(lane), ms, lane + 1,
                         outcome == TrackRecordKeeper::Outcome::Track);
    } else if (m_inHeat && beatsHeatBest) {
        Announcer.BestLap(SpokenName(lane), ms);
    }
}

QString TRunSequence::SpokenName(int lane) const {
    const TRaceDriverA* t = m_lanes[size_t(lane)];
    return t->FullName().trimmed().isEmpty() ? t->DriverName() : t->FullName();
}

void TRunSequence::BeginRecords(TrackRecords::Mode mode) {
    const int32_t length = TrackRecords::LapLengthKey(m_settings.TrackLength);
    std::vector<TrackRecords::Row> lanes;
    if (m_db && m_db->isOpen())
        m_db->ErrorScope([&] { lanes = TrackRecords::LaneRecords(*m_db, mode, length); });
    Records.Begin(mode, length, lanes);
    m_heatBestMs = 0;
    m_host.ShowRecordText(RecordText());
}

bool TRunSequence::StoreRecords(int32_t tourID, int32_t tabID, int32_t raceID) {
    const std::vector<TrackRecords::Row> rows = Records.TakePending(tourID, tabID, raceID);
    if (!m_db || !m_db->isOpen() || rows.empty())
        return true;
    return m_db->ErrorScope([&] { TrackRecords::Store(*m_db, rows); });
}

QString TRunSequence::RecordText() const {
    const TrackRecords::Row* r = Records.TrackRecord();
    const bool training = Records.Mode() == TrackRecords::Mode::Training;
    if (!r)
        return training ? tr("Trainingsrekord: noch keiner") : tr("Bahnrekord: noch keiner");
    return (training ? tr("Trainingsrekord %1 %2 (Bahn %3)") : tr("Bahnrekord %1 %2 (Bahn %3)"))
        .arg(LapTimeText(r->lapTime), r->shortName)
        .arg(r->track);
}

void TRunSequence::AnnounceFalseStart(uint8_t lanes) {
    std::vector<int> numbers;
    for (int i = 0; i < LaneCount; ++i) {
        if (lanes & (1u << i))
            numbers.push_back(i + 1);
        // The lights saw a car on the line before the start: the only
        // contact of that time the program learns of (the race clock does
        // not run yet, so it has no time but the heat's start).
        if ((lanes & (1u << i)) && i < LanesInUse && m_lanes[size_t(i)]->Aktiv())
            Passes.Add(i, m_lanes[size_t(i)]->DriverName(), 0, PassKind::StartLights, 0);
    }
    Announcer.FalseStart(numbers);
}

void TRunSequence::InitHeatResult() {
    m_live.InitHeatResult(LaneStandings(LaneCount), m_settings.TrackColor.data());
}

void TRunSequence::UpdateStandings() {
    while (StandingsDirty) {
        StandingsDirty = false;
        const StandingsUpdate up =
            m_live.Update(LaneStandings(LanesInUse), TrainingActive, m_settings.SoundEvents[5]);
        if (up.PlayLeaderSound)
            m_host.PlayCue(TRunHost::Cue::LeaderChange);
        if (up.LeaderMoved && !TrainingActive && m_live.LeaderLane >= 0 &&
            m_live.LeaderLane < LaneCount) {
            // The driver counts, not the lane: a lane change moves the
            // leader's lane without a new leader.
            const QString leader = m_lanes[size_t(m_live.LeaderLane)]->DriverName();
            if (m_inHeat && !m_leaderName.isEmpty() && leader != m_leaderName)
                Announcer.LeaderChange(SpokenName(m_live.LeaderLane));
            m_leaderName = leader;
        }
        m_host.ShowStandings(up);
        // Laps counted meanwhile set StandingsDirty again and repeat this.
        QCoreApplication::processEvents();
    }
}

// ------------------------------------------------------------------ waits

void TRunSequence::WaitWhile(const std::function<bool()>& keepWaiting,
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

void TRunSequence::WakeWaits() {
    if (m_wakeLoop)
        m_wakeLoop->quit();
}
