/*
 * Wraps a TRunHost: every window call is passed on to the inner host, and the calls that change
 * what the live board shows also rebuild the LiveRace model. That model is made from this
 * wrapper's own flags (in a run, lights or segment dialog showing, heat n of m), the run sequence,
 * the timer and the lane objects. ShowLineUp begins a run and SetMenusEnabled(true) ends it;
 * SetHeatCounterText names the heat, and at heat 1 the lane order of all heats is worked out.
 * RefreshTable reads the race table from the database.
 */
#include "LiveRunHost.h"

#include "LaneChange.h"
#include "LiveLanes.h"
#include "TDatabase.h"
#include "THresTimer.h"
#include "TRaceDriverA.h"
#include "TRunSequence.h"

#include <QSqlQuery>
#include <algorithm>
#include <exception>

LiveRunHost::LiveRunHost(TRunHost& inner, LiveRace& model, THresTimer& timer,
                         const std::array<TRaceDriverA*, 8>& lanes)
    : m_inner(inner), m_model(model), m_timer(timer), m_lanes(lanes) {}

// With lanes false only the race part is rebuilt; the lanes, records and best-lap event need true
// and a run.
void LiveRunHost::refresh(bool lanes) {
    LiveRace::Race r;
    r.title = m_title;
    const bool training = m_run && m_run->TrainingActive;
    const bool running = m_timer.Running();
    // The first matching case wins, so a showing dialog hides every run state; when none matches,
    // the mode keeps the value LiveRace::Race gives it.
    if (m_segmentsShowing)
        r.mode = LiveRace::Mode::Segments;
    else if (m_lightsShowing)
        r.mode = LiveRace::Mode::StartLights;
    else if (m_run && m_run->RolloutSeconds != 0)
        r.mode = LiveRace::Mode::Rollout;
    else if ((m_run && m_run->PauseCountdown != 0) || (running && m_timer.Paused()))
        r.mode = LiveRace::Mode::Pause; // the P key's pause, or a training's restart pause
    else if (training)
        r.mode = LiveRace::Mode::Training;
    else if (m_inRun)
        r.mode = running && m_run && m_run->LastTenSeconds ? LiveRace::Mode::LastTen
                                                           : LiveRace::Mode::Heat;
    // Lit lights are passed on only while the start lights show.
    r.lights = r.mode == LiveRace::Mode::StartLights ? m_lit : 0;
    if (m_inRun) {
        r.heat = m_heat;
        r.heats = m_heats;
    }
    if (m_run) {
        if (const TrackRecords::Row* record = m_run->Records.TrackRecord()) {
            r.record = record->lapTime;
            r.recordDriver = record->shortName;
            r.recordLane = record->track;
        }
    }

    // The clock in whole seconds: a change every second, not every poll.
    const LiveRace::Race& before = m_model.race();
    // While the timer is stopped in any mode but idle or start lights, the seconds last shown
    // stay.
    r.elapsed = before.elapsed;
    r.timeLeft = before.timeLeft;
    int32_t limitMs = 0;
    // The heat limit in ms: 0 h 3 min 30 s gives 210000.
    if (m_run && training)
        limitMs = m_run->TrainingMinutes * 60000;
    else if (m_run && m_inRun)
        limitMs = ((m_run->HeatHours * 60 + m_run->HeatMinutes) * 60 + m_run->HeatSeconds) * 1000;
    if (running) {
        const int32_t t = std::max(0, m_timer.GetTicks());
        r.elapsed = t / 1000;
        // Rounded up: at 1500 ms of a 210000 ms limit, 209 seconds are left. It stops at 0, and -1
        // means no limit.
        r.timeLeft = limitMs > 0 ? std::max(0, (limitMs - t + 999) / 1000) : -1;
    } else if (r.mode == LiveRace::Mode::Idle) {
        r.timeLeft = -1;
    } else if (r.mode == LiveRace::Mode::StartLights) {
        r.elapsed = 0;
        r.timeLeft = limitMs > 0 ? limitMs / 1000 : -1;
    }
    m_model.SetRace(r);

    if (!lanes || !m_run)
        return;
    std::vector<LiveRace::Lane> now = LiveLanes::Read(m_lanes, m_run->LanesInUse, m_model.lanes());
    // What the run knows beyond the counters: the audit's doubt about the
    // last lap and the lane's record.
    for (LiveRace::Lane& l : now) {
        const int i = l.lane - 1;
        // A lane outside the record keeper's range keeps the values Read gave it.
        if (i < 0 || i >= TrackRecordKeeper::LaneCount)
            continue;
        l.doubt = m_run->LaneDoubt(i);
        const TrackRecords::Row& record = m_run->Records.LaneRecord(i);
        l.record = record.lapTime;
        // No driver name is shown for a lane without a record.
        l.recordDriver = record.lapTime > 0 ? record.shortName : QString();
    }
    m_model.SetLanes(now);
    // The fastest lap of the heat (or training run) so far is news.
    const LiveRace::Lane* fastest = nullptr;
    // The fastest active lane with a best lap; among equal bests the first lane wins.
    for (const LiveRace::Lane& l : now)
        if (l.active && l.best > 0 && (!fastest || l.best < fastest->best))
            fastest = &l;
    // Only a best that beats the heat's best so far and that its lane marks as new is an event:
    // 5200 on lane 2, then 5100 on lane 3 give two events.
    if (fastest && (m_bestOverall == 0 || fastest->best < m_bestOverall) && fastest->newBest) {
        m_bestOverall = fastest->best;
        LiveRace::Event e;
        e.kind = LiveRace::Event::Kind::BestLap;
        e.lane = fastest->lane;
        e.driver = fastest->driver;
        e.ms = fastest->best;
        m_model.AddEvent(e);
    }
}

void LiveRunHost::StartLights(int litPairs) {
    m_lit = std::clamp(litPairs, 0, 5);
    refresh(false);
}

void LiveRunHost::FalseStart(uint8_t mask) {
    LiveRace::Event e;
    e.kind = LiveRace::Event::Kind::FalseStart;
    // Bit i stands for lane i + 1: mask 0x05 names lanes 1 and 3.
    for (int i = 0; i < 8; ++i)
        if (mask & (1u << i))
            e.lanes << i + 1;
    m_model.AddEvent(e);
}

void LiveRunHost::readOrder() {
    // Who drives which lane in every heat of the run, from the line-up of
    // the first heat and the rotation between heats.
    const int n = m_run ? std::clamp(m_run->LanesInUse, 1, 8) : 0;
    std::vector<QStringList> order;
    QStringList heat;
    for (int i = 0; i < n; ++i)
        heat << (m_lanes[size_t(i)]->Aktiv() ? m_lanes[size_t(i)]->DriverName() : QString());
    const std::array<int, 8> to = LaneChange::Targets(n);
    // Each heat's list is the one before moved by Targets: with n = 4, [A, B, C, D] becomes [B, D,
    // A, C]. An inactive lane's empty name moves along.
    for (int h = 0; h < m_heats; ++h) {
        order.push_back(heat);
        QStringList next = heat;
        for (int q = 0; q < n; ++q)
            next[to[size_t(q)]] = heat[q];
        heat = next;
    }
    m_model.SetOrder(order);
}

void LiveRunHost::RefreshTable() {
    LiveRace::Table table;
    const ActiveTable active = m_inner.Active();
    // Without an open database or an active table, an empty table is set.
    if (m_db && m_db->isOpen() && active.TourID != 0 && active.TabID != 0) {
        // A board must never stop a run: a failed read keeps what it shows.
        try {
            QSqlQuery name = m_db->exec(
                QStringLiteral("select name from tabnames where tourid=? and tabid=?"),
                {active.TourID, active.TabID});
            if (name.next())
                table.name = name.value(0).toString();
            QSqlQuery q = m_db->exec(QStringLiteral("select shortname, name, starts, laps, "
                                                    "points, grp, inaktiv from drivers where "
                                                    "tourid=? and tabid=?"),
                                     {active.TourID, active.TabID});
            while (q.next()) {
                LiveRace::TableRow r;
                r.driver = q.value(0).toString();
                r.name = q.value(1).toString();
                r.starts = q.value(2).toInt();
                r.laps = q.value(3).toDouble();
                r.points = q.value(4).toInt();
                r.group = q.value(5).toString().trimmed();
                // The stored flag marks inactive drivers, so it is inverted.
                r.active = !q.value(6).toBool();
                table.rows.push_back(r);
            }
        } catch (const std::exception&) {
            // Returns before SetTable, so the board keeps its last table.
            return;
        }
    }
    // As the table ranks them: more laps, then more starts; inactive last.
    std::sort(table.rows.begin(), table.rows.end(),
              [](const LiveRace::TableRow& a, const LiveRace::TableRow& b) {
                  if (a.active != b.active)
                      return a.active;
                  if (a.laps != b.laps)
                      return a.laps > b.laps;
                  if (a.starts != b.starts)
                      return a.starts > b.starts;
                  // The short name breaks remaining ties, so equal drivers always list alike.
                  return a.driver < b.driver;
              });
    int place = 0;
    // Inactive drivers get place 0.
    for (LiveRace::TableRow& r : table.rows)
        r.place = r.active ? ++place : 0;
    // The next group: the first group, by its letter, with a driver who has
    // started least often.
    int fewest = INT32_MAX;
    // With no active driver in a group, fewest stays INT32_MAX and no next group is named. Groups
    // A with 2 starts and B and C with 1 give group B.
    for (const LiveRace::TableRow& r : table.rows)
        if (r.active && !r.group.isEmpty() && r.starts < fewest)
            fewest = r.starts;
    for (const LiveRace::TableRow& r : table.rows)
        if (r.active && !r.group.isEmpty() && r.starts == fewest &&
            (table.nextGroup.isEmpty() || r.group < table.nextGroup))
            table.nextGroup = r.group;
    // The next group's drivers are listed in ranking order.
    if (!table.nextGroup.isEmpty()) {
        for (const LiveRace::TableRow& r : table.rows)
            if (r.active && r.group == table.nextGroup)
                table.nextDrivers << r.driver;
    }
    m_model.SetTable(table);
}

// ------------------------------------------------------ passed on to the window

void LiveRunHost::SetInfoText(const QString& text) {
    m_inner.SetInfoText(text);
    refresh(false);
}

void LiveRunHost::SetRaceInfoText(const QString& text) {
    m_inner.SetRaceInfoText(text);
    // The run's info text is also the board's title.
    m_title = text;
    refresh(false);
}

void LiveRunHost::SetHelpText(const QString& text) {
    m_inner.SetHelpText(text);
}

void LiveRunHost::SetMenusEnabled(bool on) {
    m_inner.SetMenusEnabled(on);
    if (on && m_inRun) {
        // The run is over (recorded or not): the table as it stands now.
        m_inRun = false;
        RefreshTable();
    }
    refresh(true);
}

void LiveRunHost::SetPowerButtonEnabled(bool enabled) {
    m_inner.SetPowerButtonEnabled(enabled);
}

void LiveRunHost::ClockStart() {
    m_inner.ClockStart();
    // The first best lap of the new heat is always news.
    m_bestOverall = 0;
    refresh(true);
}

void LiveRunHost::ClockStop() {
    // Read before the call is passed on, so the heat-end event depends on whether the clock ran
    // before the stop; none is sent in training.
    const bool wasRunning = m_timer.Running();
    m_inner.ClockStop();
    if (wasRunning && m_inRun && !(m_run && m_run->TrainingActive)) {
        LiveRace::Event e;
        e.kind = LiveRace::Event::Kind::HeatEnd;
        e.heat = m_heat;
        m_model.AddEvent(e);
    }
    refresh(true);
}

void LiveRunHost::ClockPause() {
    // The roll-out follows at once and shows itself; the pause comes after it.
    m_inner.ClockPause();
}

void LiveRunHost::ClockContinue() {
    m_inner.ClockContinue();
    refresh(false);
}

void LiveRunHost::ClockRefresh() {
    m_inner.ClockRefresh();
    refresh(false);
}

void LiveRunHost::ClockShow(int32_t hours, int32_t minutes, int32_t seconds,
                            int32_t milliseconds) {
    m_inner.ClockShow(hours, minutes, seconds, milliseconds);
}

void LiveRunHost::ClockReset() {
    m_inner.ClockReset();
}

int32_t LiveRunHost::ClockShownMs() const {
    return m_inner.ClockShownMs();
}

void LiveRunHost::ClearStandings() {
    m_inner.ClearStandings();
    m_bestOverall = 0;
    refresh(true);
}

void LiveRunHost::ShowStandings(const StandingsUpdate& update) {
    m_inner.ShowStandings(update);
    refresh(true);
}

void LiveRunHost::PlayCue(Cue cue) {
    m_inner.PlayCue(cue);
}

void LiveRunHost::RestartTick() {
    m_inner.RestartTick();
}

bool LiveRunHost::ShowTrainingDialog(int32_t& minutes, int32_t& pauseSeconds) {
    const bool ok = m_inner.ShowTrainingDialog(minutes, pauseSeconds);
    refresh(true);
    return ok;
}

TRunHost::ActiveTable LiveRunHost::Active() const {
    return m_inner.Active();
}

QDateTime LiveRunHost::Now() const {
    return m_inner.Now();
}

void LiveRunHost::SetHeatCounterText(const QString& text) {
    m_inner.SetHeatCounterText(text);
    if (!text.isEmpty() && m_inRun) {
        // The counter is the run's own "heat n of m"; which n and m it
        // names is found by asking the run for the same text.
        for (int m = 1; m <= 8; ++m)
            for (int n = 1; n <= m; ++n)
                if (text == TRunSequence::RaceXYText(n, m)) {
                    // Every pair with 1 ≤ n ≤ m ≤ 8 is tried; a text that matches none keeps the
                    // heat and count from before.
                    m_heat = n;
                    m_heats = m;
                }
        // The order is worked out once, from the line-up of the first heat.
        if (m_heat == 1)
            readOrder();
    }
    refresh(true);
}

bool LiveRunHost::ShowLineUp(LineUp& lineUp) {
    const bool ok = m_inner.ShowLineUp(lineUp);
    if (ok) {
        // A new run: heat and count are 0 until the counter text names them, and the old order is
        // cleared.
        m_inRun = true;
        m_heat = 0;
        m_heats = 0;
        m_model.SetOrder({});
        RefreshTable();
    }
    refresh(true);
    return ok;
}

bool LiveRunHost::ShowStartLights(int32_t countdownSeconds) {
    // The flag holds only for the inner call and is reset whether or not the start went ahead.
    m_lightsShowing = true;
    m_lit = 0;
    refresh(true);
    const bool started = m_inner.ShowStartLights(countdownSeconds);
    m_lightsShowing = false;
    m_lit = 0;
    refresh(true);
    return started;
}

bool LiveRunHost::ShowSegmentDialog(std::array<int32_t, 8>& segments) {
    m_segmentsShowing = true;
    refresh(false);
    const bool ok = m_inner.ShowSegmentDialog(segments);
    m_segmentsShowing = false;
    refresh(false);
    return ok;
}

TRunHost::UnfinishedChoice LiveRunHost::AskUnfinishedRun(const QString& description) {
    return m_inner.AskUnfinishedRun(description);
}

void LiveRunHost::ShowRunResult(bool stored) {
    // The run is recorded by now (or could not be): the table shows what is
    // stored.
    RefreshTable();
    m_inner.ShowRunResult(stored);
}

void LiveRunHost::ShowRecordText(const QString& text) {
    m_inner.ShowRecordText(text);
}
