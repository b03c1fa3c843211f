#pragma once

#include "TrackRecords.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The record decision of a run: which counted lap sets a record of its lane
// and of the whole track. It starts from the records stored for the mode
// (heats or training) and lap length, decides every timed lap that counted
// as the run hands it over, and keeps the laps that set a record until the
// run is stored (or forgets them when the run is thrown away). Widget-free,
// owned by the run sequence, GUI thread.
//
// The run decides which laps it hands over: only timed laps that counted
// while the clock ran (not the untimed lap after a pause or a lane change,
// not a refused pass, not a lap stamped with the frozen time of a pause or
// the roll-out, whose time is cut short).
class TrackRecordKeeper {
public:
    using Row = TrackRecords::Row;
    enum class Outcome { None, Lane, Track };
    static constexpr int LaneCount = 8;

    // A fresh start from the stored records of every lane (lane 1 first;
    // lapTime 0 = none). Pending laps of an earlier run are forgotten.
    void Begin(TrackRecords::Mode mode, int32_t lapLength, const std::vector<Row>& laneRecords);

    // A timed lap that counted on lane index `lane` (0 to 7).
    Outcome Lap(int lane, int32_t lapMs, const QString& shortName, const QString& name,
                const QString& car, const QDateTime& when, int heat);

    // The record of a lane (lapTime 0: none) and of the track (nullptr: none).
    const Row& LaneRecord(int lane) const { return m_lanes[size_t(lane)]; }
    const Row* TrackRecord() const;

    TrackRecords::Mode Mode() const { return m_mode; }
    int32_t LapLength() const { return m_lapLength; }

    // The laps that set a record since Begin or the last take, stamped with
    // the race table and run they belong to (0 in training).
    std::vector<Row> TakePending(int32_t tourID, int32_t tabID, int32_t raceID);
    void DropPending() { m_pending.clear(); }
    bool HasPending() const { return !m_pending.empty(); }

private:
    TrackRecords::Mode m_mode = TrackRecords::Mode::Heat;
    int32_t m_lapLength = 0;
    std::array<Row, LaneCount> m_lanes{};
    std::vector<Row> m_pending;
};
