#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// What the standings need to know of one lane; the main window fills it from
// its lane objects, tests write it directly.
struct LaneStanding {
    int Lane = 0; // 0 to 7
    bool Aktiv = false;
    QString DriverName;
    int32_t LapsTotal = 0;
    int32_t TicksTotal = 0;
    int32_t TicksBest = 0;
};

// One row of the live position list, as its four columns show it.
struct StandingsRow {
    int Lane = 0;
    QString Position;
    QString Driver;
    QString Laps;
    QString Time;
};

// One of the eight result rows of the last training run or run of heats.
struct HeatResultRow {
    int32_t StartLane = 0; // lane number 1 to 8 the driver began on
    int32_t LaneIndex = 0; // lane 0 to 7 the driver ended on
    bool Active = false;
    QString ShortName;
    QString FullName;
    QString Car;
    int32_t Color = 0; // colour value of the start lane, as in the settings record
    double Laps = 0;   // whole laps plus hundredths of segments, four decimals
    int32_t TotalTime = 0;
};

// What one rebuild of the position list asks the window to do.
struct StandingsUpdate {
    std::vector<StandingsRow> Rows;
    bool LeaderMoved = false; // move the leader marker above LeaderLane
    bool ShowLeader = false;  // ... and show it (not in training)
    bool PlayLeaderSound = false;
    bool BestMoved = false; // move the best-lap marker below BestLane and show it
};

// Live standings: the lap log, the position list with the leader and best-lap
// lanes, and the result rows of the last run. No widgets: the main window
// shows what Update() returns.
class Standings {
public:
    int32_t LeaderLane = -1; // lane last marked as leader, -1 none
    int32_t BestLane = -1;   // lane last marked with the best lap, -1 none
    QStringList LapLog;
    std::array<HeatResultRow, 8> HeatResult{};

    // "Track 2 [ABC         ]:   12.Lap   6.789 sec =   5.30 km/h"
    static QString LapLogLine(int lane, const QString& driverName, int32_t laps, int32_t ticksLap,
                              double trackLength);

    // Appends the lap log line of a lane (lane index 0 to 7).
    void LogLap(int lane, const QString& driverName, int32_t laps, int32_t ticksLap,
                double trackLength);

    // Orders the lanes in use and builds the list rows; moves the leader and
    // best-lap lanes. `leaderSoundOn` is the sound switch for a change of
    // leader; in training the leader is tracked but neither shown nor heard.
    StandingsUpdate Update(const std::vector<LaneStanding>& lanes, bool trainingActive,
                           bool leaderSoundOn);

    // Marker lanes back to none, as at the start of every heat and training run.
    void ClearMarkers() {
        LeaderLane = -1;
        BestLane = -1;
    }

    // Result rows from the lanes with zero laps; full name and car are kept.
    // `colors` are the lane colours of the settings record.
    void InitHeatResult(const std::vector<LaneStanding>& lanes, const int32_t colors[8]);
};
