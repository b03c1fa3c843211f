#pragma once

#include "LapPasses.h"

#include <array>
#include <cstdint>
#include <vector>

// The pass log of the heat (or training run) being driven: every contact of
// a lane in use with what the lap counter made of it, in the order the box
// reported them. The run writes it from its pass handler; it is stored with
// the heat and read by the lap audit, the lap-time window and the board.
//
// Bounded: a flickering sensor or a car parked half over the line could
// otherwise grow it for as long as the heat runs. Past MaxRows contacts only
// the ones that count a lap are kept (they are bounded by the laps driven);
// past HardLimit nothing more. GUI thread.
class PassLog {
public:
    static constexpr size_t MaxRows = 20000;
    static constexpr size_t HardLimit = 2 * MaxRows;

    // Starts the log of a heat afresh (0 for a training run).
    void Begin(int heat);
    // Logs a contact of lane index `lane` (0 to 7); returns its seq, 0 when
    // the bound let it go. `lapTime` is the lap's time when Timed.
    int32_t Add(int lane, const QString& shortName, int32_t ticks, PassKind kind,
                int32_t lapTime);

    int Heat() const { return m_heat; }
    const std::vector<LapPasses::Row>& Rows() const { return m_rows; }
    // The seq of the lane's last counted contact, 0 none.
    int32_t LastCountedSeq(int lane) const;
    // Contacts the bound let go since Begin.
    int64_t Dropped() const { return m_dropped; }

private:
    int m_heat = 0;
    std::vector<LapPasses::Row> m_rows;
    std::array<int32_t, 8> m_lastCounted{};
    int64_t m_dropped = 0;
};
