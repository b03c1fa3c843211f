#include "TRaceDriverA.h"

#include "TimeTexts.h"

#include <limits>

using Field = LaneDisplay::Field;

namespace {
// The gap of a first pass: larger than any minimum lap time.
constexpr int64_t NoPreviousPass = 1410065407;
const QString TrackLabelGap = QStringLiteral("   ");

int32_t clampToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
} // namespace

TRaceDriverA::~TRaceDriverA() {
    SetDisplay(nullptr);
}

QString TRaceDriverA::LapFigure(int32_t laps) {
    return QString::asprintf("%04d", laps);
}

PassKind TRaceDriverA::AddLap(int32_t ticks) {
    if (!m_aktiv)
        return PassKind::None;
    // A stamp behind the last pass or the lap's start (a frozen roll-out
    // time lagging the precise stamps, a device faster than the line) cannot
    // be a lap, and must not pull the minimum lap time's window back either:
    // a lane's time never runs backwards, whatever the source of the pass.
    // It cannot be placed on the lane's clock, so it is no contact either.
    if (HasPassed && ticks < TicksLastPass)
        return PassKind::None;
    if (Started && ticks < TicksLapStart)
        return PassKind::None;
    // The last pass moves on even when this one is rejected, so a car that
    // stands on the sensor keeps pushing the window forward. A pass at 0 ms
    // is a pass like any other: only the flag says whether there was one.
    const int64_t gap = HasPassed ? int64_t(ticks) - TicksLastPass : NoPreviousPass;
    TicksLastPass = ticks;
    HasPassed = true;
    if (gap <= m_timeout)
        return gap <= SameContactMs ? PassKind::None : PassKind::Refused;
    if (!Started) {
        // The first pass after a reset only arms the lane: the cars start
        // behind the line.
        Started = true;
        return PassKind::Armed;
    }
    NewLap = true;
    const int32_t lapTime = clampToInt32(int64_t(ticks) - TicksLapStart);
    TicksLapStart = ticks;
    SetLaps(m_laps + 1);
    SetLapsTotal(m_lapsTotal + 1);
    LastLapTimed = !(CarryOver || Resumed);
    if (CarryOver || Resumed) {
        // The lap ran across a heat change or a pause: it counts, but its
        // time means nothing.
        show(Field::LastLap, LapTimeText(0));
        CarryOver = false;
        Resumed = false;
    } else {
        SetTicksLap(lapTime);
    }
    m_ticksTotal = clampToInt32(int64_t(m_ticksTotal) + lapTime);
    return LastLapTimed ? PassKind::Timed : PassKind::Untimed;
}

void TRaceDriverA::Reset(int32_t timeoutSeconds, bool clearTotals) {
    // A reset that clears the totals starts the lane afresh even when the
    // heat run left CarryOver set; keeping Started then would count the very
    // first pass of the next run as a lap.
    if (clearTotals)
        CarryOver = false;
    const bool restart = !CarryOver;
    if (restart) {
        SetLaps(0);
        Started = false;
    }
    TicksLapStart = 0;
    TicksLastPass = 0;
    HasPassed = false;
    SetTicksLap(0);
    SetTicksBest(0);
    NewLap = false;
    // A pause of the previous heat must not leave the next one's first lap
    // untimed.
    Resumed = false;
    m_timeout = clampToInt32(int64_t(timeoutSeconds) * 1000);
    if (clearTotals) {
        SetLapsTotal(0);
        m_ticksTotal = 0;
    }
    if (restart)
        show(Field::BigFigure, m_aktiv ? LapFigure(0) : InactiveFigure());
}

void TRaceDriverA::ShowInactiveFigure() {
    if (!m_aktiv)
        show(Field::BigFigure, InactiveFigure());
}

void TRaceDriverA::SetDisplay(LaneDisplay* display) {
    if (display == m_display)
        return;
    if (m_display)
        m_display->m_lane = nullptr;
    if (display && display->m_lane)
        display->m_lane->m_display = nullptr;
    m_display = display;
    if (!m_display)
        return;
    m_display->m_lane = this;
    m_display->ShowLayout(m_viewTotal, m_autoSize);
    showColor(Field::ColourBar, m_colorTrack);
    showColor(Field::Driver, m_colorDriver);
    showColor(Field::BigFigure, m_colorLaps);
    showColor(Field::LastLap, m_colorTime1);
    showColor(Field::BestLap, m_colorTime2);
    for (Field f :
         {Field::Driver, Field::BigFigure, Field::TrackLabel, Field::LastLap, Field::BestLap})
        m_display->ShowText(f, m_shown[static_cast<int>(f)]);
}

// Which count goes where: the big figure shows LapsTotal with Profi, Laps
// without; with ViewTotal the track label carries the other one.
void TRaceDriverA::SetLaps(int32_t value) {
    m_laps = value;
    if (!m_profi)
        show(Field::BigFigure, LapFigure(m_laps));
    else if (m_viewTotal)
        showTrackLabel(m_laps);
}

void TRaceDriverA::SetLapsTotal(int32_t value) {
    m_lapsTotal = value;
    if (m_profi)
        show(Field::BigFigure, LapFigure(m_lapsTotal));
    else if (m_viewTotal)
        showTrackLabel(m_lapsTotal);
}

void TRaceDriverA::SetTrackName(const QString& value) {
    m_trackName = value;
    showTrackLabel(m_profi ? m_laps : m_lapsTotal);
}

void TRaceDriverA::SetViewTotal(bool value) {
    m_viewTotal = value;
    if (m_display)
        m_display->ShowLayout(m_viewTotal, m_autoSize);
    SetTrackName(m_trackName);
}

void TRaceDriverA::SetAutoSize(bool value) {
    m_autoSize = value;
    if (m_display)
        m_display->ShowLayout(m_viewTotal, m_autoSize);
}

void TRaceDriverA::SetDriverName(const QString& value) {
    m_driverName = value;
    show(Field::Driver, m_driverName);
}

void TRaceDriverA::SetTicksLap(int32_t value) {
    m_ticksLap = value;
    show(Field::LastLap, LapTimeText(m_ticksLap));
    if (value < m_ticksBest || m_ticksBest == 0)
        SetTicksBest(value);
}

void TRaceDriverA::SetTicksBest(int32_t value) {
    m_ticksBest = value;
    show(Field::BestLap, LapTimeText(m_ticksBest));
}

void TRaceDriverA::SetColorTrack(const QColor& value) {
    m_colorTrack = value;
    showColor(Field::ColourBar, value);
}

void TRaceDriverA::SetColorDriver(const QColor& value) {
    m_colorDriver = value;
    showColor(Field::Driver, value);
}

void TRaceDriverA::SetColorLaps(const QColor& value) {
    m_colorLaps = value;
    showColor(Field::BigFigure, value);
}

void TRaceDriverA::SetColorTime1(const QColor& value) {
    m_colorTime1 = value;
    showColor(Field::LastLap, value);
}

void TRaceDriverA::SetColorTime2(const QColor& value) {
    m_colorTime2 = value;
    showColor(Field::BestLap, value);
}

void TRaceDriverA::show(Field field, const QString& text) {
    m_shown[static_cast<int>(field)] = text;
    if (m_display)
        m_display->ShowText(field, text);
}

void TRaceDriverA::showColor(Field field, const QColor& color) const {
    if (m_display)
        m_display->ShowColor(field, color);
}

void TRaceDriverA::showTrackLabel(int32_t figure) {
    show(Field::TrackLabel,
         m_viewTotal ? m_trackName + TrackLabelGap + LapFigure(figure) : m_trackName);
}
