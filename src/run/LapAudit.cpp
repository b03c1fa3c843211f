/*
 * Judges a heat's pass log lane by lane. Doubtful orders the rows by seq, groups them by lane,
 * takes each lane's median timed lap and walks the lane's contacts against the thresholds. A
 * time-ordered list of laps counted on every lane answers whether other lanes ran during a lane's
 * silence. LapMarks maps each finding to the counted contact whose lap line shows it, and
 * MarkedLine appends that text to the line.
 */
#include "LapAudit.h"

#include <algorithm>
#include <map>

namespace LapAudit {
namespace {

using Row = LapPasses::Row;

// Takes the vector by value, since nth_element reorders it. An even count averages the two
// middles: {4000, 5000, 6000, 7000} gives (5000 + 6000) / 2 = 5500, summed in 64 bits. An empty
// vector gives 0, which callers treat as no median.
int32_t median(std::vector<int32_t> v) {
    if (v.empty())
        return 0;
    const size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + long(mid), v.end());
    const int32_t upper = v[mid];
    if (v.size() % 2 == 1)
        return upper;
    // After nth_element every element before mid is no greater than the upper middle, so their
    // maximum is the lower middle.
    const int32_t lower = *std::max_element(v.begin(), v.begin() + long(mid));
    return int32_t((int64_t(lower) + upper) / 2);
}

// The car was seen on the line: a lap counted, or the lane armed.
bool carOnLine(PassKind kind) {
    return PassCounts(kind) || kind == PassKind::Armed;
}

} // namespace

std::vector<DoubtfulLap> Doubtful(const std::vector<Row>& heatPasses, int32_t minimumLapMs,
                                  const AuditThresholds& thresholds) {
    std::vector<const Row*> rows;
    rows.reserve(heatPasses.size());
    for (const Row& r : heatPasses)
        rows.push_back(&r);
    // Sorted by seq so that each lane's list below is in seq order whatever order the rows came
    // in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row* a, const Row* b) { return a->seq < b->seq; });

    std::map<int32_t, std::vector<const Row*>> byLane;
    int32_t heatEnd = 0;
    // Laps counted on any lane, in time order, for "while the others run".
    std::vector<std::pair<int32_t, int32_t>> counted; // ticks, track
    for (const Row* r : rows) {
        byLane[r->track].push_back(r);
        // The heat's end is the latest tick on any lane.
        heatEnd = std::max(heatEnd, r->ticks);
        if (PassCounts(r->kind))
            counted.emplace_back(r->ticks, r->track);
    }
    std::sort(counted.begin(), counted.end());
    auto othersCounted = [&](int32_t track, int32_t after, int32_t upTo) {
        // Pairing `after` with INT32_MAX skips every entry at that very tick, so the search covers
        // ticks strictly after `after` up to and including `upTo`.
        auto it = std::upper_bound(counted.begin(), counted.end(),
                                   std::make_pair(after, INT32_MAX));
        for (; it != counted.end() && it->first <= upTo; ++it)
            if (it->second != track)
                return true;
        return false;
    };

    std::vector<DoubtfulLap> out;
    for (const auto& [track, lane] : byLane) {
        std::vector<int32_t> laps;
        for (const Row* r : lane)
            if (r->kind == PassKind::Timed && r->lapTime > 0)
                laps.push_back(r->lapTime);
        const int64_t med = median(laps);

        // Another lane counted a lap inside the silence, a median lap away
        // from either end: when all lanes stopped (a crash, the power off)
        // and start again together, none of them fell silent.
        auto othersRan = [&](int32_t own, int64_t from, int64_t to) {
            // With a median of 5000 and a silence from 10000 to 40000, laps at ticks 15001 to
            // 34999 are searched; a silence no longer than two medians leaves no window and gives
            // false.
            return to - med > from + med &&
                   othersCounted(own, int32_t(from + med), int32_t(to - med - 1));
        };
        const Row* lastCounted = nullptr;
        const Row* lastOnLine = nullptr;
        // For example a median of 5000 and silentMedians 3 make any gap over 15000 ms a silence.
        const int64_t silence = med * thresholds.silentMedians;
        for (const Row* r : lane) {
            // A refused contact is measured from the last counted one, inclusive of minimumLapMs,
            // and updates neither last contact, so it neither ends nor breaks a silence.
            if (r->kind == PassKind::Refused) {
                if (lastCounted && int64_t(r->ticks) - lastCounted->ticks <= minimumLapMs)
                    out.push_back({r->seq, DoubtfulLap::Why::DoubleTrigger});
                continue;
            }
            if (!carOnLine(r->kind))
                continue;
            if (med > 0 && r->kind == PassKind::Timed && r->lapTime > 0) {
                // Compared in percent without dividing: with a median of 5000 and shortPercent 50,
                // a lap under 2500 ms is short.
                const int64_t share = int64_t(r->lapTime) * 100;
                if (share < med * thresholds.shortPercent)
                    out.push_back({r->seq, DoubtfulLap::Why::Short});
                else if (share > med * thresholds.longPercent)
                    out.push_back({r->seq, DoubtfulLap::Why::Long});
            }
            // The gap runs from the last contact on the line, armed ones included; a pass can be
            // both long and the end of a silence.
            if (med > 0 && lastOnLine && int64_t(r->ticks) - lastOnLine->ticks > silence &&
                othersRan(track, lastOnLine->ticks, r->ticks))
                out.push_back({r->seq, DoubtfulLap::Why::SilentLane});
            if (PassCounts(r->kind))
                lastCounted = r;
            lastOnLine = r;
        }
        // Silent up to the end of the heat: named at the lane's last pass.
        if (med > 0 && lastOnLine && int64_t(heatEnd) - lastOnLine->ticks > silence &&
            othersRan(track, lastOnLine->ticks, heatEnd))
            out.push_back({lastOnLine->seq, DoubtfulLap::Why::SilentLane});
    }
    // Stable by seq, so several findings for one pass keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), [](const DoubtfulLap& a, const DoubtfulLap& b) {
        return a.passSeq < b.passSeq;
    });
    return out;
}

QString ReasonText(DoubtfulLap::Why why) {
    switch (why) {
    case DoubtfulLap::Why::Short:
        return QStringLiteral("zu kurz");
    case DoubtfulLap::Why::Long:
        return QStringLiteral("zu lang");
    case DoubtfulLap::Why::DoubleTrigger:
        return QStringLiteral("Doppelauslösung");
    case DoubtfulLap::Why::SilentLane:
        return QStringLiteral("Bahn still");
    }
    // Reached only for a value that no case names.
    return QString();
}

QHash<int32_t, QString> LapMarks(const std::vector<Row>& heatPasses,
                                 const std::vector<DoubtfulLap>& doubtful) {
    QHash<int32_t, QString> marks;
    if (doubtful.empty())
        return marks;
    // Which counted contact a doubtful one belongs to: itself when it
    // counted, else the lane's counted contact before it.
    QHash<int32_t, int32_t> lineOf;
    std::vector<const Row*> rows;
    for (const Row& r : heatPasses)
        rows.push_back(&r);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row* a, const Row* b) { return a->seq < b->seq; });
    std::map<int32_t, int32_t> lastCounted; // track -> seq
    for (const Row* r : rows) {
        if (PassCounts(r->kind))
            lastCounted[r->track] = r->seq;
        const auto it = lastCounted.find(r->track);
        // A contact before the lane's first counted one maps to 0, and its findings are dropped
        // below.
        lineOf.insert(r->seq, it == lastCounted.end() ? 0 : it->second);
    }
    for (const DoubtfulLap& d : doubtful) {
        const int32_t line = lineOf.value(d.passSeq, 0);
        if (line == 0)
            continue;
        QString& text = marks[line];
        const QString reason = ReasonText(d.why);
        // A reason already on the line is not added twice; different reasons join in the order of
        // the doubtful list.
        if (text.contains(reason))
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += reason;
    }
    return marks;
}

QString MarkedLine(const QString& line, const QString& reasons) {
    return reasons.isEmpty() ? line : line + QStringLiteral("  ? ") + reasons;
}

} // namespace LapAudit
