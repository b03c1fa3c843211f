/*
 * Ranks lanes for the race display: Update sorts pointers by laps and total time for the rows and
 * the leader, and a separate list by best lap for the best-lap mark, keeping both lanes between
 * calls so that only changes are reported. LogLap appends one formatted line per lap to LapLog,
 * and InitHeatResult fills the eight heat result rows from the lanes and colours.
 */
#include "Standings.h"

#include "TimeTexts.h"

#include <algorithm>

QString Standings::LapLogLine(int lane, const QString& driverName, int32_t laps, int32_t ticksLap,
                              double trackLength) {
    // ticksLap is taken as milliseconds; the speed is trackLength per second times 3.6, e.g.
    // length 20 and 4000 ticks give 20 * 3600 / 4 * 0.001 = 18 km/h; a zero time gives 0.
    const double seconds = ticksLap * 0.001;
    const double speed = seconds != 0 ? trackLength * 3600 / seconds * 0.001 : 0.0;
    // The name is padded by characters, not bytes, so umlauts keep the columns.
    return QStringLiteral("Track %1 [%2]: ").arg(lane + 1).arg(driverName.leftJustified(12)) +
           QString::asprintf("%4i.Lap %7.3f sec = %6.2f km/h", int(laps), seconds, speed);
}

void Standings::LogLap(int lane, const QString& driverName, int32_t laps, int32_t ticksLap,
                       double trackLength) {
    LapLog.append(LapLogLine(lane, driverName, laps, ticksLap, trackLength));
}

StandingsUpdate Standings::Update(const std::vector<LaneStanding>& lanes, bool trainingActive,
                                  bool leaderSoundOn) {
    StandingsUpdate out;
    if (lanes.empty())
        return out;

    struct Best {
        int lane;
        int32_t ticks;
    };
    std::vector<Best> best;
    std::vector<const LaneStanding*> order;
    for (const LaneStanding& l : lanes) {
        // A lane with no laps ranks as having no best lap, whatever TicksBest holds.
        best.push_back({l.Lane, l.LapsTotal == 0 ? 0 : l.TicksBest});
        order.push_back(&l);
    }
    // Fastest first, lanes without a best lap last; equal times by lane.
    std::sort(best.begin(), best.end(), [](const Best& a, const Best& b) {
        if ((a.ticks == 0) != (b.ticks == 0))
            return b.ticks == 0;
        if (a.ticks != b.ticks)
            return a.ticks < b.ticks;
        return a.lane < b.lane;
    });
    // More laps first; equal laps: who completed them earlier; then the lane.
    std::sort(order.begin(), order.end(), [](const LaneStanding* a, const LaneStanding* b) {
        if (a->LapsTotal != b->LapsTotal)
            return a->LapsTotal > b->LapsTotal;
        if (a->TicksTotal != b->TicksTotal)
            return a->TicksTotal < b->TicksTotal;
        return a->Lane < b->Lane;
    });

    const LaneStanding& first = *order.front();
    if (first.Lane != LeaderLane) {
        LeaderLane = first.Lane;
        out.LeaderMoved = true;
        // The leader is still tracked in training, but neither shown nor sounded.
        if (!trainingActive) {
            out.ShowLeader = true;
            out.PlayLeaderSound = leaderSoundOn;
        }
    }
    // Without any timed lap there is no best lap to mark.
    if (best.front().ticks != 0 && best.front().lane != BestLane) {
        BestLane = best.front().lane;
        out.BestMoved = true;
    }

    const int32_t leaderTime = first.TicksTotal;
    int position = 1;
    for (size_t k = 0; k < order.size(); ++k) {
        const LaneStanding& e = *order[k];
        // Inactive lanes and lanes with no time are left out of the rows but still take part in
        // choosing the leader; positions count only the rows shown.
        if (!e.Aktiv || e.TicksTotal == 0)
            continue;
        StandingsRow row;
        row.Lane = e.Lane;
        row.Position = QString::number(position++);
        row.Driver = e.DriverName;
        row.Laps = QString::number(e.LapsTotal);
        // The leader shows its total time, lanes on the leader's laps a gap, the others the lap
        // difference, e.g. 10 laps against 12 gives "-2 Laps".
        if (k == 0)
            row.Time = TotalTimeText(leaderTime);
        else if (e.LapsTotal == first.LapsTotal)
            row.Time = GapText(leaderTime - e.TicksTotal);
        else
            row.Time = QStringLiteral("%1 Laps").arg(e.LapsTotal - first.LapsTotal);
        out.Rows.push_back(row);
    }
    return out;
}

void Standings::InitHeatResult(const std::vector<LaneStanding>& lanes, const int32_t colors[8]) {
    for (int i = 0; i < 8; ++i) {
        HeatResultRow& row = HeatResult[size_t(i)];
        row.StartLane = i + 1;
        row.LaneIndex = i;
        row.Color = colors[i];
        row.Laps = 0;
        row.TotalTime = 0;
        row.Active = false;
        row.ShortName.clear();
        for (const LaneStanding& l : lanes) {
            // l.Lane is compared with the zero-based index here; a lane listed twice takes its
            // last entry.
            if (l.Lane == i) {
                row.Active = l.Aktiv;
                row.ShortName = l.DriverName;
            }
        }
    }
}
