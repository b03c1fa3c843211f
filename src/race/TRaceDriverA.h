#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

#include "LaneDisplay.h"
#include "PassKind.h"

// The lap counter of one lane: takes every sensor pass of the lane, decides
// whether it completes a lap, and keeps laps, last, best and total time. It
// tells its display (if one is bound) what to show; a pass that does not
// count touches no display, because a car standing on a sensor produces
// hundreds of passes per second.
class TRaceDriverA {
public:
    TRaceDriverA() = default;
    TRaceDriverA(const TRaceDriverA&) = delete;
    TRaceDriverA& operator=(const TRaceDriverA&) = delete;
    ~TRaceDriverA();

    // One sensor pass of this lane at `ticks` ms of the race timer, and what
    // the lane made of it for the pass log: None for a byte of a contact
    // already seen (or no contact of this lane at all), Refused, Armed, or a
    // counted lap (Timed, or Untimed after a pause or heat change). The lane
    // does not know of a roll-out: the run names such laps.
    PassKind AddLap(int32_t ticks);
    // Bytes of one contact: the box repeats a lane's bit for every byte
    // while the car is over the sensor, about a millisecond apart. A byte
    // this close to the lane's previous one continues that contact; a car
    // that bounces off the sensor or a second trigger comes tens of
    // milliseconds later at the least. A few missed bytes are allowed for.
    static constexpr int32_t SameContactMs = 5;
    // Prepare for a new heat or training run with a minimum lap time of
    // `timeoutSeconds`; `clearTotals` also forgets the run's totals.
    void Reset(int32_t timeoutSeconds, bool clearTotals);

    // Binds a display (null unbinds) and shows on it what the lane last told
    // any display, colours and layout included.
    void SetDisplay(LaneDisplay* display);
    LaneDisplay* Display() const { return m_display; }

    int32_t Laps() const { return m_laps; }
    void SetLaps(int32_t value);
    int32_t LapsTotal() const { return m_lapsTotal; }
    void SetLapsTotal(int32_t value);
    int32_t StartTrack() const { return m_startTrack; }
    void SetStartTrack(int32_t value) { m_startTrack = value; }
    int32_t Place() const { return m_place; }
    void SetPlace(int32_t value) { m_place = value; }
    QString DriverName() const { return m_driverName; }
    void SetDriverName(const QString& value);
    QString FullName() const { return m_fullName; }
    void SetFullName(const QString& value) { m_fullName = value; }
    QString Car() const { return m_car; }
    void SetCar(const QString& value) { m_car = value; }
    QString TrackName() const { return m_trackName; }
    void SetTrackName(const QString& value);
    // Setting the last lap also lowers the best lap (0 resets it).
    int32_t TicksLap() const { return m_ticksLap; }
    void SetTicksLap(int32_t value);
    int32_t TicksBest() const { return m_ticksBest; }
    void SetTicksBest(int32_t value);
    int32_t TicksTotal() const { return m_ticksTotal; }
    void SetTicksTotal(int32_t value) { m_ticksTotal = value; }
    int32_t Timeout() const { return m_timeout; }
    void SetTimeout(int32_t value) { m_timeout = value; }
    bool ViewTotal() const { return m_viewTotal; }
    void SetViewTotal(bool value);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    bool Aktiv() const { return m_aktiv; }
    void SetAktiv(bool value) { m_aktiv = value; }
    bool Profi() const { return m_profi; }
    void SetProfi(bool value) { m_profi = value; }
    QColor ColorTrack() const { return m_colorTrack; }
    void SetColorTrack(const QColor& value);
    QColor ColorDriver() const { return m_colorDriver; }
    void SetColorDriver(const QColor& value);
    QColor ColorLaps() const { return m_colorLaps; }
    void SetColorLaps(const QColor& value);
    QColor ColorTime1() const { return m_colorTime1; }
    void SetColorTime1(const QColor& value);
    QColor ColorTime2() const { return m_colorTime2; }
    void SetColorTime2(const QColor& value);

    // A lap figure: at least four digits with leading zeros.
    static QString LapFigure(int32_t laps);
    // The big figure of an inactive lane after a reset.
    static QString InactiveFigure() { return QStringLiteral("- - - -"); }
    // A lane left without a driver by the rotation between heats shows the
    // inactive figure, as it did in the first heat, not a count of 0000.
    void ShowInactiveFigure();
    // The text a field shows now.
    QString Shown(LaneDisplay::Field field) const { return m_shown[int(field)]; }

    // State read and written directly by the race loops.
    int32_t TicksLapStart = 0; // when the current lap began; 0 after a reset
    int32_t TicksLastPass = 0; // last pass seen, counted or not; valid with HasPassed
    bool HasPassed = false;    // a pass was seen since the reset (0 ms is a real time)
    bool Started = false;      // the arming pass after a reset has been seen
    bool NewLap = false;       // a counted lap the race loop has not handled yet
    bool CarryOver = false;    // later heat of a run: keep Laps/Started, next lap untimed
    bool Resumed = false;      // a pause just ended: next lap untimed
    bool LastLapTimed = false; // the last counted lap has a time (not after a pause or heat change)

private:
    void show(LaneDisplay::Field field, const QString& text);
    void showColor(LaneDisplay::Field field, const QColor& color) const;
    void showTrackLabel(int32_t figure);

    LaneDisplay* m_display = nullptr;
    // The text of each field as last shown, indexed by LaneDisplay::Field,
    // so that a display bound later shows the same (a reset's "- - - -", an
    // untimed lap's "0:00.000").
    QString m_shown[6] = {QString(),
                          QStringLiteral("Driver1"),
                          QStringLiteral("0000"),
                          QStringLiteral("Bahn 1"),
                          QStringLiteral("0:00.000"),
                          QStringLiteral("0:00.000")};

    int32_t m_laps = 0;
    int32_t m_lapsTotal = 0;
    int32_t m_startTrack = 0;
    int32_t m_place = 0;
    QString m_driverName = QStringLiteral("Driver1");
    QString m_fullName;
    QString m_car;
    QString m_trackName = QStringLiteral("Bahn 1");
    int32_t m_ticksLap = 0;
    int32_t m_ticksBest = 0;
    int32_t m_ticksTotal = 0;
    int32_t m_timeout = 1000;
    bool m_viewTotal = false;
    bool m_autoSize = true;
    bool m_aktiv = true;
    bool m_profi = false;
    QColor m_colorTrack = QColor(255, 255, 0);
    QColor m_colorDriver = QColor(0, 0, 0);
    QColor m_colorLaps = QColor(0, 255, 0);
    QColor m_colorTime1 = QColor(0, 0, 0);
    QColor m_colorTime2 = QColor(128, 0, 0);
};
