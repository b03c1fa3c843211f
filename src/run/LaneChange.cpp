/*
 * Computes the lane rotation between heats and applies it to the lane objects, and at the end of a
 * run ranks the lanes. Rotate first copies the state of every lane in use and only then writes
 * each copy to its target lane, since a target may be a lane that has not yet been read.
 * BuildHeatResult fills one result row per lane, sorts the rows, and hands the places back to the
 * lane objects through each row's lane index.
 */
#include "LaneChange.h"

#include "TRaceDriverA.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace LaneChange {

std::array<int, 8> Targets(int lanesInUse) {
    // Lanes beyond n keep themselves as target.
    const int n = qBound(1, lanesInUse, 8);
    std::array<int, 8> target{};
    std::array<bool, 8> taken{};
    for (int q = 0; q < 8; ++q)
        target[size_t(q)] = q;
    // The even lanes first: lane 1's rule looks at their targets.
    for (int q = 0; q < n; q += 2) {
        // Trace for n = 4: lane 0 goes to 2; lane 2 would go to 4, which is out of range, so it
        // goes to 3.
        int t = q + 2;
        if (t >= n)
            t = q + 1;
        if (t >= n)
            t = q - 1;
        if (t < 0)
            t = q; // one lane: the driver stays
        target[size_t(q)] = t;
        taken[size_t(t)] = true;
    }
    for (int q = 1; q < n; q += 2) {
        int t = q - 2;
        // For n = 5 the highest odd lane below n is 3, but lane 4 already goes there, so lane 1
        // goes to 0. For n = 4 it would be 3, taken by lane 2, so again 0.
        if (q == 1) {
            // The highest odd lane below n, unless an even lane already goes
            // there; then lane 0.
            t = (n - 1) % 2 == 1 ? n - 1 : n - 2;
            if (taken[size_t(t)])
                t = 0;
        }
        target[size_t(q)] = t;
        taken[size_t(t)] = true;
    }
    return target;
}

namespace {
struct DriverState {
    QString DriverName, FullName, Car;
    int32_t StartTrack = 0, Laps = 0, LapsTotal = 0, TicksLapStart = 0, TicksLap = 0,
            TicksBest = 0, TicksTotal = 0;
    bool Aktiv = false, Started = false;
};
} // namespace

void Rotate(const Lanes& lanes, int lanesInUse) {
    const int n = qBound(1, lanesInUse, 8);
    std::array<DriverState, 8> copy;
    for (int i = 0; i < n; ++i) {
        // Every lane in use is read before any is written; each of the first n pointers must point
        // to a lane object.
        const TRaceDriverA& l = *lanes[size_t(i)];
        copy[size_t(i)] = {l.DriverName(), l.FullName(),   l.Car(),
                           l.StartTrack(), l.Laps(),       l.LapsTotal(),
                           l.TicksLapStart, l.TicksLap(),  l.TicksBest(),
                           l.TicksTotal(), l.Aktiv(),      l.Started};
    }
    const std::array<int, 8> target = Targets(n);
    for (int q = 0; q < n; ++q) {
        const DriverState& d = copy[size_t(q)];
        TRaceDriverA& l = *lanes[size_t(target[size_t(q)])];
        // In this order, through the setters where the display follows.
        l.SetDriverName(d.DriverName);
        l.SetFullName(d.FullName);
        l.SetCar(d.Car);
        l.SetStartTrack(d.StartTrack);
        l.SetLaps(d.Laps);
        l.SetLapsTotal(d.LapsTotal);
        l.TicksLapStart = d.TicksLapStart;
        l.SetTicksLap(d.TicksLap); // may lower the lane's best; the next line sets it
        l.SetTicksBest(d.TicksBest);
        l.SetTicksTotal(d.TicksTotal);
        l.SetAktiv(d.Aktiv);
        l.Started = d.Started;
        l.ShowInactiveFigure();
    }
}

void BuildHeatResult(const Lanes& lanes, int lanesInUse, const std::array<int32_t, 8>& segments,
                     const std::array<int32_t, 8>& colours, std::array<HeatResultRow, 8>& rows) {
    const int n = qBound(1, lanesInUse, 8);
    for (int i = 0; i < n; ++i) {
        const TRaceDriverA& l = *lanes[size_t(i)];
        HeatResultRow& r = rows[size_t(i)];
        r.Active = l.Aktiv();
        r.StartLane = l.StartTrack() + 1;
        r.ShortName = l.DriverName();
        r.FullName = l.FullName();
        r.Car = l.Car();
        // The colour follows the start lane, not the lane the driver is on now.
        r.Color = colours[size_t(qBound(0, l.StartTrack(), 7))];
        // Whole laps plus segments as hundredths: 12 laps and 5 segments give 12.05. Segments are
        // clamped to 0 to 99.
        r.Laps = l.LapsTotal() + qBound(0, segments[size_t(i)], 99) / 100.0;
        // Remembers the lane, so that after sorting the place goes back to the right lane object.
        r.LaneIndex = i;
        r.TotalTime = l.TicksTotal();
    }
    // Laps compared in whole hundredths, so that 12.05 read back as
    // 12.049999 does not lose to 12.05.
    auto hundredths = [](double laps) { return std::llround(laps * 100.0); };
    // Only the first n rows are sorted; rows of lanes not in use are left as they were.
    std::stable_sort(rows.begin(), rows.begin() + n,
                     [&](const HeatResultRow& a, const HeatResultRow& b) {
                         const long long la = hundredths(a.Laps), lb = hundredths(b.Laps);
                         if (la != lb)
                             return la > lb;
                         return a.TotalTime < b.TotalTime;
                     });
    int32_t place = 0;
    // Only active rows take a place number: active, inactive, active get places 1 and 2.
    for (int k = 0; k < n; ++k) {
        const HeatResultRow& r = rows[size_t(k)];
        if (r.Active)
            lanes[size_t(r.LaneIndex)]->SetPlace(++place);
    }
}

} // namespace LaneChange
