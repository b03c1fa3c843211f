/*
 * Logs each contact of the current heat as a numbered row and keeps, per lane, the seq of its last
 * lap-counting contact; Begin clears rows, per-lane seqs and the dropped count for the next heat.
 */
#include "PassLog.h"

void PassLog::Begin(int heat) {
    m_heat = heat;
    m_rows.clear();
    m_lastCounted.fill(0);
    m_dropped = 0;
}

int32_t PassLog::Add(int lane, const QString& shortName, int32_t ticks, PassKind kind,
                     int32_t lapTime) {
    if (kind == PassKind::None || lane < 0 || lane >= int(m_lastCounted.size()))
        return 0;
    const bool counts = PassCounts(kind);
    // Rows already logged decide the bound: at 20000 rows a non-counting contact is dropped but a
    // counting one is still kept until 40000, and seq stays the row's 1-based position, so dropped
    // contacts leave no gap.
    if (m_rows.size() >= HardLimit || (m_rows.size() >= MaxRows && !counts)) {
        ++m_dropped;
        return 0;
    }
    LapPasses::Row r;
    r.heat = m_heat;
    r.seq = int32_t(m_rows.size()) + 1;
    r.track = lane + 1;
    r.shortName = shortName;
    r.ticks = ticks;
    r.kind = kind;
    r.lapTime = kind == PassKind::Timed ? lapTime : 0;
    m_rows.push_back(r);
    if (counts)
        m_lastCounted[size_t(lane)] = r.seq;
    return r.seq;
}

int32_t PassLog::LastCountedSeq(int lane) const {
    return lane >= 0 && lane < int(m_lastCounted.size()) ? m_lastCounted[size_t(lane)] : 0;
}
