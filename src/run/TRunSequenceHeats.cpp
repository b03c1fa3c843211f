#include "TRunSequence.h"

#include "DateTexts.h"
#include "DbError.h"
#include "DbTransaction.h"
#include "HeatRecording.h"
#include "HresCounter.h"
#include "LaneChange.h"
#include "Standings.h"
#include "THresTimer.h"
#include "TDatabase.h"
#include "TInterfaceLink.h"
#include "TRaceDriverA.h"
#include "TSettings.h"
#include "TimeTexts.h"
#include "RunCorrections.h"
#include "UnfinishedRun.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <set>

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

QString TRunSequence::HeatNotStoredText(int heat, const QString& reason) {
    return tr("Lauf %1 nicht gespeichert: %2. Nochmal versuchen? N beendet den ganzen Start")
        .arg(heat)
        .arg(reason);
}

QString TRunSequence::ResultNotStoredText(const QString& reason) {
    return tr("Ergebnis nicht gespeichert: %1. Nochmal versuchen? N zeigt es ungespeichert")
        .arg(reason);
}

QString TRunSequence::LockWaitText(int seconds) {
    return tr("Datenbank von einer anderen Station gesperrt: neuer Versuch, noch %1 sec.")
        .arg(seconds);
}

namespace {
// Another station (or program) holds the database: SQLite's "database is
// locked" (busy or locked), PostgreSQL's lock timeout.
bool lockedByAnother(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6") ||
           code == QLatin1String("55P03") ||
           error.text().contains(QLatin1String("locked"), Qt::CaseInsensitive);
}

// The engine's reason on one short line.
QString shortReason(const QString& text) {
    QString line = text.simplified();
    if (line.isEmpty())
        line = QStringLiteral("?");
    constexpr int MaxChars = 90;
    if (line.size() > MaxChars)
        line = line.left(MaxChars - 1) + QChar(0x2026);
    return line;
}
} // namespace

bool TRunSequence::StoreWithRetry(const std::function<QString(const QString&)>& question,
                                  const std::function<void()>& write) {
    const HresCounter& clock = *m_timer.counter();
    int64_t waitStart = -1; // counter reading when the lock's wait began
    for (;;) {
        QString reason;
        bool locked = false;
        try {
            write();
            ShowInfo(QString());
            return true;
        } catch (const DbError& e) {
            reason = DbError::EngineText(e.sqlError());
            locked = lockedByAnother(e.sqlError());
        } catch (const std::exception& e) {
            reason = QString::fromLocal8Bit(e.what());
        }
        if (m_exitRequested)
            return false;
        if (locked) {
            if (waitStart < 0)
                waitStart = clock.now();
            const int64_t waitedS = (clock.now() - waitStart) / clock.frequency();
            if (waitedS < LockWaitSeconds) {
                StoreWaitSeconds = 1;
                m_host.RestartTick();
                ShowInfo(LockWaitText(int(LockWaitSeconds - waitedS)));
                WaitWhile([this] { return StoreWaitSeconds > 0 && !m_exitRequested; });
                continue;
            }
        }
        waitStart = -1;
        if (!AskInline(question(shortReason(reason)), false) || m_exitRequested)
            return false;
    }
}

QString TRunSequence::RecordDateText() const {
    const QDateTime now = m_host.Now();
    return ShortDateText(now.date()) + QLatin1Char(' ') +
           ClockText(now);
}

void TRunSequence::NeuerStart1Click() {
    if (m_exitRequested || m_inRun)
        return;
    const InRunScope inRun(m_inRun);
    const TRunHost::ActiveTable table = m_host.Active();
    if (table.TourID == 0 || table.TabID == 0)
        return;
    const int heats = m_settings.LaneChangeOff ? 1 : LanesInUse;

    // A run of this table that the program did not finish (it was killed,
    // or lost its power) comes first: the operator continues it with its
    // next heat or discards it whole; until then no other run starts here.
    std::optional<UnfinishedRun> resumed;
    while (m_db && !resumed) {
        std::vector<UnfinishedRun> left;
        if (!m_db->ErrorScope(
                [&] { left = FindUnfinishedRuns(*m_db, table.TourID, table.TabID); }))
            return;
        if (left.empty())
            break;
        const UnfinishedRun& run = left.front();
        switch (m_host.AskUnfinishedRun(run.Description())) {
        case TRunHost::UnfinishedChoice::Later:
            return;
        case TRunHost::UnfinishedChoice::Discard: {
            RunRecord which;
            which.tourID = run.tourID;
            which.tabID = run.tabID;
            DiscardRun(*m_db, which, run.raceID);
            // Asked again if it is still there (the removal failed).
            if (m_exitRequested)
                return;
            break;
        }
        case TRunHost::UnfinishedChoice::Continue:
            // Its last heat is stored with its result, so at least one is
            // left to run, unless the lanes in use changed since.
            if (run.heatsStored >= heats) {
                ShowInfo(CannotContinueText());
                return;
            }
            resumed = run;
            break;
        }
    }

    int32_t restartCountdown = 0;
    if (resumed) {
        const QStringList hms = resumed->raceTime.trimmed().split(QLatin1Char(':'));
        HeatHours = hms.value(0).toInt();
        HeatMinutes = hms.value(1).toInt();
        HeatSeconds = hms.value(2).toInt();
        if (HeatHours == 0 && HeatMinutes == 0 && HeatSeconds == 0)
            HeatMinutes = 2; // as the line-up takes a zero duration
        restartCountdown = m_settings.AutoRestart ? m_settings.AutoRestartDelay : 0;
    } else {
        TRunHost::LineUp lineUp;
        if (!m_host.ShowLineUp(lineUp))
            return;
        HeatHours = lineUp.Hours;
        HeatMinutes = lineUp.Minutes;
        HeatSeconds = lineUp.Seconds;
        restartCountdown = lineUp.RestartCountdown;
    }
    if (!m_link.AskSimulationBeforeRace())
        return;

    const int firstHeat = resumed ? resumed->heatsStored + 1 : 1;
    m_host.SetHeatCounterText(RaceXYText(firstHeat, heats));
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
    if (resumed)
        PutBackOnLanes(*resumed);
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
        // The contacts of the heat being stored: the log still holds the
        // heat just ended when it is recorded (a heat's log begins after).
        run.passes = Passes.Rows();
        return run;
    };

    CurrentRaceID = resumed ? resumed->raceID : 0;
    AbortRequested = m_exitRequested;
    LaneSegments.fill(0);
    int32_t countdown = 0;
    for (int heat = firstHeat; heat <= heats; ++heat) {
        if (heat > firstHeat) {
            // The heat just ended is stored before the drivers move on. A
            // heat that cannot be stored is part of the run all the same:
            // the run waits (the heats stay on the lanes) until it is stored
            // or the operator ends the run as a whole.
            if (m_db && !StoreWithRetry(
                            [heat](const QString& reason) {
                                return HeatNotStoredText(heat - 1, reason);
                            },
                            [&] {
                                CurrentRaceID = WriteHeat(*m_db, record(), CurrentRaceID,
                                                          RecordDateText());
                            })) {
                AbortRequested = true;
                break;
            }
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
        BeginPassLog(heat);

        // The program may be asked to end while the lights wait: the host
        // closes them then, and the run ends.
        Announcer.LightsBegin();
        if (AbortRequested || !m_host.ShowStartLights(countdown) || m_exitRequested) {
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
        // Bytes that came before the end are judged while the clock still
        // runs, as before a pause: taken after it stopped (by the standings'
        // update below), a pass in the last poll would be lost.
        m_link.InterfaceReceiveData();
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
        // Closed by the end of the program, the dialog ends the run as
        // "Lauf Ungültig" does.
        PendingCorrections.Clear();
        PendingCorrections.SetPasses(RunPassLog(table.TourID, table.TabID));
        m_host.SetRunCorrections(&PendingCorrections);
        const bool segmentsGiven = m_host.ShowSegmentDialog(LaneSegments);
        m_host.SetRunCorrections(nullptr);
        if (segmentsGiven && !m_exitRequested) {
            ApplyPendingCorrections();
            BuildHeatResult();
            for (int i = 0; i < LanesInUse; ++i) {
                const TRaceDriverA* lane = m_lanes[size_t(i)];
                if (lane->Aktiv() && lane->Place() == 1)
                    Announcer.Winner(SpokenName(i));
            }
            // The last heat and the run's result go in together, tried
            // again as long as the operator wants. If they finally cannot
            // be stored, the heats stored before go too, so that the table
            // never holds a run without its result (what cannot be removed
            // now is found at the next start), and the preview says that
            // the result is not stored.
            bool stored = m_db == nullptr;
            if (m_db) {
                int32_t recorded = 0;
                stored = StoreWithRetry(ResultNotStoredText, [&] {
                    // The corrections made before go in with the result.
                    DbTransaction transaction(*m_db);
                    recorded = WriteRunEnd(*m_db, record(), CurrentRaceID, RecordDateText());
                    if (recorded != 0)
                        StorePendingCorrections(table.TourID, table.TabID, recorded);
                    transaction.commit();
                });
                if (stored && recorded != 0)
                    CurrentRaceID = recorded;
                else
                    discard = true;
                stored = stored && recorded != 0;
            }
            // The records of the run count once the run does.
            if (stored && !discard && StoreRecords(table.TourID, table.TabID, CurrentRaceID))
                StrikePendingRecords(table.TourID, table.TabID, CurrentRaceID);
            m_host.ShowRunResult(stored);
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

std::vector<LapPasses::Row> TRunSequence::RunPassLog(int32_t tourID, int32_t tabID) const {
    // The heat just driven from memory (its rows are stored with the
    // result), the heats before from the database.
    std::vector<LapPasses::Row> log = Passes.Rows();
    for (LapPasses::Row& p : log) {
        p.tourID = tourID;
        p.tabID = tabID;
        p.raceID = CurrentRaceID;
    }
    std::vector<LapPasses::Row> stored;
    if (m_db && CurrentRaceID != 0)
        m_db->ErrorScope([&] { stored = LapPasses::Run(*m_db, tourID, tabID, CurrentRaceID); });
    for (const LapPasses::Row& p : stored)
        if (p.heat != Passes.Heat())
            log.push_back(p);
    std::stable_sort(log.begin(), log.end(), [](const LapPasses::Row& a, const LapPasses::Row& b) {
        return std::tie(a.heat, a.seq) < std::tie(b.heat, b.seq);
    });
    return log;
}

void TRunSequence::ApplyPendingCorrections() {
    // What the corrections change on each lane of each heat goes onto the
    // driver now on a lane: the run's laps and time for the places, and the
    // last heat's laps, best lap and last pass for its Tracks row.
    const std::vector<LapCorrections::Row> inForce =
        LapCorrections::InForce(PendingCorrections.Corrections());
    if (inForce.empty())
        return;
    const std::vector<LapPasses::Row> passes = PendingCorrections.Passes();
    std::set<std::pair<int32_t, int32_t>> done;
    for (const LapPasses::Row& p : passes) {
        if (!done.insert({p.heat, p.track}).second)
            continue;
        const std::vector<LapPasses::Row> own = RunCorrections::LanePasses(passes, p.heat, p.track);
        const LaneLaps before = CorrectedLaps::Derive(own, {});
        const LaneLaps after = CorrectedLaps::Derive(own, inForce);
        for (int i = 0; i < LanesInUse; ++i) {
            TRaceDriverA& lane = *m_lanes[size_t(i)];
            if (!lane.Aktiv() || lane.DriverName() != p.shortName)
                continue;
            // The run's total takes every heat's change; the lane's own
            // laps and time are the last heat's alone (the start lights
            // set them back to 0 before each heat).
            const int32_t change = after.count - before.count;
            lane.SetLapsTotal(lane.LapsTotal() + change);
            if (p.heat == m_heat && p.track == i + 1) {
                lane.SetLaps(lane.Laps() + change);
                lane.SetTicksTotal(lane.TicksTotal() + after.lastEndMs - before.lastEndMs);
                if (after.bestMs != before.bestMs)
                    lane.SetTicksBest(after.bestMs);
                lane.TicksLapStart = after.lastEndMs;
            }
            break;
        }
    }
}

void TRunSequence::StorePendingCorrections(int32_t tourID, int32_t tabID, int32_t raceID) {
    const std::vector<LapCorrections::Row> all = PendingCorrections.Corrections();
    if (all.empty())
        return;
    for (LapCorrections::Row c : all) {
        c.tourID = tourID;
        c.tabID = tabID;
        c.raceID = raceID;
        LapCorrections::Store(*m_db, c);
    }
    // The last heat's rows and the result were written from the corrected
    // lanes; the heats stored before follow here.
    std::vector<int32_t> earlier;
    for (int32_t h = 1; h < m_heat; ++h)
        earlier.push_back(h);
    if (earlier.empty())
        return;
    RunCorrections::Recompute(*m_db, tourID, tabID, raceID, PendingCorrections.Passes(), {},
                              LapCorrections::InForce(all), m_settings.TrackLength,
                              RunCorrections::Scope{earlier, false});
}

void TRunSequence::StrikePendingRecords(int32_t tourID, int32_t tabID, int32_t raceID) {
    const std::vector<LapCorrections::Row> inForce =
        LapCorrections::InForce(PendingCorrections.Corrections());
    if (inForce.empty() || !m_db)
        return;
    m_db->ErrorScope([&] {
        RunCorrections::StrikeRecords(*m_db, tourID, tabID, raceID, PendingCorrections.Passes(),
                                      {}, inForce);
    });
}

void TRunSequence::PutBackOnLanes(const UnfinishedRun& run) {
    // The drivers as they stood in the first heat, with the laps of the
    // heats stored, then moved on as many times as heats were run. Their
    // times of those heats are not stored: a tie is decided by the time of
    // the heats still to come.
    for (int i = 0; i < LanesInUse; ++i) {
        TRaceDriverA& lane = *m_lanes[size_t(i)];
        lane.SetDriverName(QString());
        lane.SetFullName(QString());
        lane.SetCar(QString());
        lane.SetStartTrack(i);
        lane.SetAktiv(false);
    }
    for (const UnfinishedRun::Driver& d : run.drivers) {
        if (d.lane >= LanesInUse)
            continue;
        TRaceDriverA& lane = *m_lanes[size_t(d.lane)];
        lane.SetDriverName(d.shortName);
        lane.SetFullName(d.fullName);
        lane.SetCar(d.car);
        lane.SetAktiv(true);
        lane.SetLaps(d.laps);
        lane.SetLapsTotal(d.laps);
        lane.Started = true;
    }
    for (int k = 0; k < run.heatsStored; ++k)
        LaneChange::Rotate(m_lanes, LanesInUse);
    for (TRaceDriverA* lane : m_lanes)
        lane->CarryOver = true;
    StandingsDirty = true;
    UpdateStandings();
}

QString TRunSequence::CannotContinueText() {
    return tr("Der Start kann nicht fortgesetzt werden: alle Läufe sind gespeichert "
              "(Bahnen geändert?). Verwerfen Sie ihn.");
}

void TRunSequence::RunHeatClock(int32_t heatLengthMs) {
    // Besides the regular refresh, a timer wakes the loop when the last ten
    // seconds begin and when the heat is over, so both come on time. A
    // prompt waiting at the end gives way (its own wait looks at the
    // deadline on every turn): the heat does not run on while nobody
    // answers.
    const PromptDeadline deadline(*this, heatLengthMs);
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
    // It wakes the innermost wait, a prompt's too, which then looks at the
    // deadline.
    connect(&due, &QTimer::timeout, this, &TRunSequence::WakeWaits);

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
