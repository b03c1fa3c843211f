#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The evening as data: what the track shows now (mode, heat, clock, lanes),
// the run's order over its heats, the active race table's standings with the
// group that starts next, and the last events. It knows nothing of windows
// or sockets: the run's feed writes it, the board window and the web page
// read it.
//
// Every change that alters what a view shows gets the next sequence number
// and is announced as one JSON object; Snapshot() gives the whole state with
// the number of the last change, so that a view that takes a snapshot and
// then applies the changes numbered above it is never behind and never
// applies one twice. Setting what is already there announces nothing.
//
// Owned by the main window beside the run; GUI thread only.
class LiveRace : public QObject {
    Q_OBJECT
public:
    enum class Mode { Idle, Training, StartLights, Heat, LastTen, Rollout, Pause, Segments };

    struct Race {
        Mode mode = Mode::Idle;
        int lights = 0;    // red pairs lit while the start lights count down
        int heat = 0;      // 1 .. heats in a run, 0 otherwise
        int heats = 0;
        int timeLeft = -1; // whole seconds left in the heat or timed training, -1 none
        int elapsed = 0;   // whole seconds driven
        QString title;     // the race information line
        // The track record of the mode running (heats or training): ms (0
        // none), its driver and lane 1 .. 8.
        int32_t record = 0;
        QString recordDriver;
        int recordLane = 0;
        bool operator==(const Race& o) const;
        bool operator!=(const Race& o) const { return !(*this == o); }
    };

    struct Lane {
        int lane = 0;      // 1 .. 8
        bool active = false;
        QString colour;    // "#rrggbb", as the lane's colour bar
        QString driver;    // short name
        QString name;      // full name
        int laps = 0;
        int32_t last = 0;  // ms, 0 none
        int32_t best = 0;  // ms, 0 none
        int32_t total = 0; // ms
        int position = 0;  // 1 .. , 0 inactive
        int gapLaps = 0;   // laps behind the leader
        int32_t gapMs = 0; // time behind the leader on equal laps
        bool newBest = false; // the last lap was the lane's best so far
        QString doubt;        // why the lap audit doubts the last lap ("zu kurz", ...), empty none
        int32_t record = 0;   // the lane's record in ms, 0 none
        QString recordDriver; // who holds it
        bool operator==(const Lane& o) const;
        bool operator!=(const Lane& o) const { return !(*this == o); }
    };

    struct TableRow {
        int place = 0;
        QString driver;
        QString name;
        int starts = 0;
        double laps = 0;
        int points = 0;
        QString group;
        bool active = true;
        bool operator==(const TableRow& o) const;
    };

    struct Table {
        QString name;
        std::vector<TableRow> rows;
        QString nextGroup;       // letter, empty when none is due
        QStringList nextDrivers; // short names of that group
        bool operator==(const Table& o) const;
        bool operator!=(const Table& o) const { return !(*this == o); }
    };

    struct Event {
        enum class Kind { BestLap, FalseStart, HeatEnd };
        Kind kind = Kind::BestLap;
        int lane = 0;        // 1 .. 8 (best lap)
        QString driver;      // best lap
        int32_t ms = 0;      // best lap time
        QList<int> lanes;    // false start: lanes 1 .. 8 that moved
        int heat = 0;        // heat end
    };

    static constexpr int MaxEvents = 10;

    explicit LiveRace(QObject* parent = nullptr);

    const Race& race() const { return m_race; }
    const std::vector<Lane>& lanes() const { return m_lanes; }
    const std::vector<QStringList>& order() const { return m_order; }
    const Table& table() const { return m_table; }
    qint64 seq() const { return m_seq; }

    void SetRace(const Race& race);
    // The lanes in use; a lane whose data differs is announced alone, a
    // different number of lanes as the whole list.
    void SetLanes(const std::vector<Lane>& lanes);
    // Short names per lane (index = lane - 1) for each heat of the run.
    void SetOrder(const std::vector<QStringList>& order);
    void SetTable(const Table& table);
    void AddEvent(const Event& event);

    // {"seq", "race", "lanes", "order", "table", "events"}
    QJsonObject Snapshot() const;
    static QJsonObject ToJson(const Race& race);
    static QJsonObject ToJson(const Lane& lane);
    static QJsonObject ToJson(const Table& table);
    static QJsonObject ToJson(const Event& event);
    static QString ModeName(Mode mode);

signals:
    // {"seq": n, "kind": "race"|"lane"|"lanes"|"order"|"table"|"event", "data": ...}
    void Changed(const QJsonObject& change);

private:
    void announce(const QString& kind, const QJsonValue& data);

    qint64 m_seq = 0;
    Race m_race;
    std::vector<Lane> m_lanes;
    std::vector<QStringList> m_order;
    Table m_table;
    QJsonArray m_events;
};
