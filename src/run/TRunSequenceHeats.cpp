#include "TRunSequence.h"

#include "DateTexts.h"
#include "HeatRecording.h"
#include "LaneChange.h"
#include "Standings.h"
#include "THresTimer.h"
#include "TInterfaceLink.h"
#include "TRaceDriverA.h"
#include "TSettings.h"
#include "TimeTexts.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

// The heat run of an organised race: a run is one start of a line-up of the
// active race table, one heat per lane in use with the drivers changing
// lanes in between, each heat started by the start lights. Laps carry over
// the heats; at the end the operator enters the segments of the unfinished
// lap and the run is recorded and its result shown.

namespace {
// The signal relay sounds for the first two seconds of a heat.
constexpr int32_t SignalMs = 2000;
constexpr int32_t LastTenMs = 10000;
} // namespace

QString TRunSequence::RaceXYText(int heat, int heats) {
    return tr("Lauf %1 von %2").arg(heat).arg(heats);
}

QString TRunSequence::NewLineUpText() {
    return tr("Neue Aufstellung!");
}

QString TRunSequence::RecordDateText() const {
    const QDateTime now = m_host.Now();
    return ShortDateText(now.date()) + QLatin1Char(' ') +
           ClockText(now);
}

void TRunSequence::NeuerStart1Click() {
    const TRunHost::ActiveTable table = m_host.Active();
    if (table.TourID == 0 || table.TabID == 0)
        return;
    TRunHost::LineUp lineUp;
    if (!m_host.ShowLineUp(lineUp))
        return;
    HeatHours = lineUp.Hours;
    HeatMinutes = lineUp.Minutes;
    HeatSeconds = lineUp.Seconds;
    const int32_t restartCountdown = lineUp.RestartCountdown;
    if (!m_link.AskSimulationBeforeRace())
        return;

    const int heats = m_settings.LaneChangeOff ? 1 : LanesInUse;
    m_host.SetHeatCounterText(RaceXYText(1, heats));
    // The line-up dialog keeps the duration to 99:59:59, well inside the
    // timer's range.
    const int64_t lengthMs = (int64_t(HeatHours) * 3600 + HeatMinutes * 60 + HeatSeconds) * 1000;
    const int32_t heatLengthMs = int32_t(std::min<int64_t>(lengthMs, INT32_MAX));
    m_host.SetHelpText(KeysTrainingText());
    m_host.SetRaceInfoText(table.RaceInfo);
    m_host.SetMenusEnabled(false);

    m_live.ClearMarkers();
    m_host.ClearStandings();
    InitHeatResult();
    for (TRaceDriverA* lane : m_lanes)
        lane->Reset(m_settings.MinLapTime, true);
    BeginRecords(TrackRecords::Mode::Heat);
    m_leaderName.clear();

    // What the recording reads of the run: the table now, the lanes at
    // the moment of each recording.
    auto record = [&] {
        RunRecord run;
        run.tourID = table.TourID;
        run.tabID = table.TabID;
        run.raceTime = table.RaceTime;
        run.trackLength = m_settings.TrackLength;
        for (int i = 0; i < LanesInUse; ++i)
            run.lanes.push_back(
                RecordedLane::FromPanel(*m_lanes[size_t(i)], LaneSegments[size_t(i)]));
        return run;
    };

    CurrentRaceID = 0;
    AbortRequested = false;
    LaneSegments.fill(0);
    int32_t countdown = 0;
    for (int heat = 1; heat <= heats; ++heat) {
        if (heat > 1) {
            // The heat just ended is stored before the drivers move on.
            if (m_db)
                CurrentRaceID = RecordHeat(*m_db, record(), CurrentRaceID, RecordDateText());
            LaneChange();
            StandingsDirty = false;
            LastTenSeconds = false;
            m_host.SetHeatCounterText(RaceXYText(heat, heats));
            for (TRaceDriverA* lane : m_lanes)
                lane->CarryOver = true;
            countdown = restartCountdown;
        } else {
            const QDateTime now = m_host.Now();
            HeatStartText = ShortDateText(now.date()) +
                            QStringLiteral("   ") + ClockText(now) + QStringLiteral(" h");
        }
        m_live.LapLog.clear();

        Announcer.LightsBegin();
        if (!m_host.ShowStartLights(countdown)) {
            m_link.RelaysOff(8);
            AbortRequested = true;
            break;
        }
        ShowInfo(QString());
        m_host.SetPowerButtonEnabled(false);
        m_live.ClearMarkers();
        LastTenSeconds = false;

        m_host.ClockStart();
        m_link.RelaysOn(9); // track power and the signal
        RaceRunning = true;
        m_heat = heat;
        m_heatBestMs = 0;
        m_inHeat = true;
        Announcer.StartGiven();
        RunHeatClock(heatLengthMs);
        m_host.ClockStop();
        RaceRunning = false;
        m_inHeat = false;
        // Laps counted while the loop was ending (or while a prompt waited
        // that the clock's end cut short) still reach the log and the list.
        ProcessNewLaps();
        if (LastTenSeconds)
            m_host.ClockShow(HeatHours, HeatMinutes, HeatSeconds, 0);
        m_host.SetPowerButtonEnabled(true);
        m_link.RelaysOff(8);
        if (AbortRequested)
            break;
        Rollout();
        CancelInline();
        if (StandingsDirty)
            UpdateStandings();
        ShowInfo(QString());
        if (m_live.LeaderLane >= 0 && m_live.LeaderLane < LanesInUse)
            Announcer.HeatEnd(heat, SpokenName(m_live.LeaderLane));
    }

    CancelInline();
    ShowInfo(QString());
    m_host.SetHeatCounterText(QString());
    for (TRaceDriverA* lane : m_lanes)
        lane->CarryOver = false;

    bool discard = AbortRequested;
    if (!AbortRequested) {
        if (m_host.ShowSegmentDialog(LaneSegments)) {
            BuildHeatResult();
            for (int i = 0; i < LanesInUse; ++i) {
                const TRaceDriverA* lane = m_lanes[size_t(i)];
                if (lane->Aktiv() && lane->Place() == 1)
                    Announcer.Winner(SpokenName(i));
            }
            // The last heat and the run's result go in together; if that
            // fails, the heats stored before go too, so that the table
            // never holds a run without its result.
            const int32_t recorded =
                m_db ? RecordRunEnd(*m_db, record(), CurrentRaceID, RecordDateText()) : 0;
            if (m_db && recorded == 0)
                discard = true;
            else
                CurrentRaceID = recorded;
            // The records of the run count once the run does.
            if (!discard)
                StoreRecords(table.TourID, table.TabID, CurrentRaceID);
            m_host.ShowRunResult();
        } else {
            discard = true; // "Lauf Ungültig"
        }
    }
    if (discard || AbortRequested)
        Records.DropPending();
    if (discard && m_db && CurrentRaceID != 0)
        DiscardRun(*m_db, record(), CurrentRaceID);

    m_host.SetPowerButtonEnabled(true);
    ShowIdle();
}

void TRunSequence::RunHeatClock(int32_t heatLengthMs) {
    // Besides the regular refresh, a timer wakes the loop when the last ten
    // seconds begin and when the heat is over, so both come on time. While
    // a prompt waits at the end, it gives way: the heat does not run on
    // while nobody answers.
    QTimer due;
    due.setSingleShot(true);
    due.setTimerType(Qt::PreciseTimer);
    auto arm = [&] {
        if (!m_timer.Running() || m_timer.Paused()) {
            due.stop();
            return;
        }
        const int32_t t = m_timer.GetTicks();
        const int32_t next = t < heatLengthMs - LastTenMs ? heatLengthMs - LastTenMs : heatLengthMs;
        due.start(std::max(0, next - t));
    };
    connect(&due, &QTimer::timeout, this, [&] {
        if (m_timer.Running() && !m_timer.Paused() && m_timer.GetTicks() >= heatLengthMs &&
            PromptActive)
            CancelInline();
        WakeWaits();
    });

    WaitWhile([&] {
        if (!m_timer.Running())
            return false;
        m_host.ClockRefresh();
        const int32_t t = m_timer.GetTicks();
        if (t > SignalMs)
            m_link.RelaysOff(1);
        if (t >= heatLengthMs)
            return false;
        if (t >= heatLengthMs - LastTenMs && !LastTenSeconds) {
            LastTenSeconds = true;
            m_host.PlayCue(TRunHost::Cue::LastTenSeconds);
            Announcer.LastTenSeconds();
            ShowInfo(QStringLiteral("< 10 Sec."));
        }
        ProcessNewLaps();
        arm();
        return true;
    });
}

void TRunSequence::LaneChange() {
    LaneChange::Rotate(m_lanes, LanesInUse);
    StandingsDirty = true;
    UpdateStandings();
    ShowInfo(NewLineUpText());
    QCoreApplication::processEvents();
}

void TRunSequence::BuildHeatResult() {
    LaneChange::BuildHeatResult(m_lanes, LanesInUse, LaneSegments, m_settings.TrackColor,
                                m_live.HeatResult);
}
