/*
 * Holds the lap records of one run and decides, lap by lap, whether a lap beats its lane's record
 * and whether it also beats the best of all lanes. Begin loads the stored rows into the eight lane
 * slots. Lap replaces a slot and queues the new row. TakePending hands that queue over, stamped
 * with the race's ids, and empties it.
 */
#include "TrackRecordKeeper.h"

void TrackRecordKeeper::Begin(TrackRecords::Mode mode, int32_t lapLength,
                              const std::vector<Row>& laneRecords) {
    m_mode = mode;
    m_lapLength = lapLength;
    m_pending.clear();
    // Lanes past the end of the given list start as default rows. Every slot then gets this run's
    // mode, lap length and its 1-based track number, whatever the stored row carried.
    for (int i = 0; i < LaneCount; ++i) {
        Row r;
        if (size_t(i) < laneRecords.size())
            r = laneRecords[size_t(i)];
        r.mode = mode;
        r.lapLength = lapLength;
        r.track = i + 1;
        m_lanes[size_t(i)] = r;
    }
}

const TrackRecordKeeper::Row* TrackRecordKeeper::TrackRecord() const {
    const Row* best = nullptr;
    // Lanes are scanned from the first upward, and a lapTime of 0 means no record, so that lane is
    // skipped.
    for (const Row& r : m_lanes) {
        // Equal times: the lower lane, as the stored history decides too.
        if (r.lapTime > 0 && (!best || r.lapTime < best->lapTime))
            best = &r;
    }
    return best;
}

TrackRecordKeeper::Outcome TrackRecordKeeper::Lap(int lane, int32_t lapMs,
                                                  const QString& shortName, const QString& name,
                                                  const QString& car, const QDateTime& when,
                                                  int heat) {
    if (lane < 0 || lane >= LaneCount || lapMs <= 0)
        return Outcome::None;
    Row& record = m_lanes[size_t(lane)];
    // Equalling a record does not take it: the first to drive a time keeps it.
    if (record.lapTime != 0 && lapMs >= record.lapTime)
        return Outcome::None;
    // The track record is looked up before the lane slot is overwritten, so the lap is compared
    // with the previous best. For example, with lanes holding 5200 and 4900 ms, a 5000 ms lap on
    // the first lane takes that lane's record but not the track's, giving Outcome::Lane.
    const Row* track = TrackRecord();
    const bool trackRecord = !track || lapMs < track->lapTime;
    Row r;
    r.mode = m_mode;
    r.lapLength = m_lapLength;
    r.track = lane + 1;
    r.lapTime = lapMs;
    r.shortName = shortName;
    r.name = name;
    r.car = car;
    r.datum = when;
    r.heat = heat;
    record = r;
    m_pending.push_back(r);
    return trackRecord ? Outcome::Track : Outcome::Lane;
}

std::vector<TrackRecordKeeper::Row> TrackRecordKeeper::TakePending(int32_t tourID, int32_t tabID,
                                                                   int32_t raceID) {
    std::vector<Row> out;
    // After the swap m_pending is empty, so a second call returns nothing until new records are
    // driven.
    out.swap(m_pending);
    for (Row& r : out) {
        r.tourID = tourID;
        r.tabID = tabID;
        r.raceID = raceID;
    }
    return out;
}
