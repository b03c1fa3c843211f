/*
 * Holds the live race model (race header, lanes, heat order, table and a bounded list of events)
 * and publishes each change as a JSON message through Changed. Each message carries a kind, its
 * data and a sequence number that announce raises once per message. Setters compare against the
 * stored state and announce only when something differs. Lanes go out one message per changed
 * lane, unless the number of lanes changed, in which case the whole list is sent. Snapshot returns
 * the full state with the seq of the last message announced.
 */
#include "LiveRace.h"

#include <QJsonArray>

// Compares the same ten fields that ToJson(Race) writes, so any change that would show in the JSON
// produces a message.
bool LiveRace::Race::operator==(const Race& o) const {
    return mode == o.mode && lights == o.lights && heat == o.heat && heats == o.heats &&
           timeLeft == o.timeLeft && elapsed == o.elapsed && title == o.title &&
           record == o.record && recordDriver == o.recordDriver && recordLane == o.recordLane;
}

// Compares the same sixteen fields that ToJson(Lane) writes.
bool LiveRace::Lane::operator==(const Lane& o) const {
    return lane == o.lane && active == o.active && colour == o.colour && driver == o.driver &&
           name == o.name && laps == o.laps && last == o.last && best == o.best &&
           total == o.total && position == o.position && gapLaps == o.gapLaps &&
           gapMs == o.gapMs && newBest == o.newBest && doubt == o.doubt && record == o.record &&
           recordDriver == o.recordDriver;
}

// Compares the same eight fields that each table row in ToJson(Table) holds.
bool LiveRace::TableRow::operator==(const TableRow& o) const {
    return place == o.place && driver == o.driver && name == o.name && starts == o.starts &&
           laps == o.laps && points == o.points && group == o.group && active == o.active;
}

bool LiveRace::Table::operator==(const Table& o) const {
    return name == o.name && rows == o.rows && nextGroup == o.nextGroup &&
           nextDrivers == o.nextDrivers;
}

LiveRace::LiveRace(QObject* parent) : QObject(parent) {}

// These strings are the "mode" values in the JSON. A value outside the enum gives "idle".
QString LiveRace::ModeName(Mode mode) {
    switch (mode) {
    case Mode::Idle:
        return QStringLiteral("idle");
    case Mode::Training:
        return QStringLiteral("training");
    case Mode::StartLights:
        return QStringLiteral("startLights");
    case Mode::Heat:
        return QStringLiteral("heat");
    case Mode::LastTen:
        return QStringLiteral("lastTen");
    case Mode::Rollout:
        return QStringLiteral("rollout");
    case Mode::Pause:
        return QStringLiteral("pause");
    case Mode::Segments:
        return QStringLiteral("segments");
    }
    return QStringLiteral("idle");
}

void LiveRace::announce(const QString& kind, const QJsonValue& data) {
    // The counter is raised before the emit, so the first message carries seq 1. It is converted
    // to double, the JSON number type.
    ++m_seq;
    emit Changed(QJsonObject{{QStringLiteral("seq"), double(m_seq)},
                             {QStringLiteral("kind"), kind},
                             {QStringLiteral("data"), data}});
}

void LiveRace::SetRace(const Race& race) {
    // An unchanged race sends nothing and leaves seq as it is.
    if (race == m_race)
        return;
    m_race = race;
    announce(QStringLiteral("race"), ToJson(race));
}

void LiveRace::SetLanes(const std::vector<Lane>& lanes) {
    // A change in the lane count, for example from 4 to 6 lanes, replaces the list and sends one
    // "lanes" message with every lane.
    if (lanes.size() != m_lanes.size()) {
        m_lanes = lanes;
        QJsonArray all;
        for (const Lane& l : m_lanes)
            all.append(ToJson(l));
        announce(QStringLiteral("lanes"), all);
        return;
    }
    // Each differing index sends its own "lane" message. With two of four lanes changed, seq rises
    // by 2 and unchanged lanes send nothing.
    for (size_t i = 0; i < lanes.size(); ++i) {
        if (lanes[i] != m_lanes[i]) {
            m_lanes[i] = lanes[i];
            announce(QStringLiteral("lane"), ToJson(lanes[i]));
        }
    }
}

void LiveRace::SetOrder(const std::vector<QStringList>& order) {
    // The order is compared as a whole, and any difference resends every heat.
    if (order == m_order)
        return;
    m_order = order;
    QJsonArray heats;
    for (const QStringList& h : m_order)
        heats.append(QJsonArray::fromStringList(h));
    announce(QStringLiteral("order"), heats);
}

void LiveRace::SetTable(const Table& table) {
    if (table == m_table)
        return;
    m_table = table;
    announce(QStringLiteral("table"), ToJson(table));
}

void LiveRace::AddEvent(const Event& event) {
    QJsonObject e = ToJson(event);
    // The stored event takes the seq that announce is about to use, so the event list and its
    // message carry the same number.
    e.insert(QStringLiteral("seq"), double(m_seq + 1));
    m_events.append(e);
    // Only the newest MaxEvents events are kept, and the oldest are dropped first.
    while (m_events.size() > MaxEvents)
        m_events.removeFirst();
    announce(QStringLiteral("event"), e);
}

QJsonObject LiveRace::ToJson(const Race& r) {
    return QJsonObject{{QStringLiteral("mode"), ModeName(r.mode)},
                       {QStringLiteral("lights"), r.lights},
                       {QStringLiteral("heat"), r.heat},
                       {QStringLiteral("heats"), r.heats},
                       {QStringLiteral("timeLeft"), r.timeLeft},
                       {QStringLiteral("elapsed"), r.elapsed},
                       {QStringLiteral("title"), r.title},
                       {QStringLiteral("record"), r.record},
                       {QStringLiteral("recordDriver"), r.recordDriver},
                       {QStringLiteral("recordLane"), r.recordLane}};
}

QJsonObject LiveRace::ToJson(const Lane& l) {
    return QJsonObject{{QStringLiteral("lane"), l.lane},
                       {QStringLiteral("active"), l.active},
                       {QStringLiteral("colour"), l.colour},
                       {QStringLiteral("driver"), l.driver},
                       {QStringLiteral("name"), l.name},
                       {QStringLiteral("laps"), l.laps},
                       {QStringLiteral("last"), l.last},
                       {QStringLiteral("best"), l.best},
                       {QStringLiteral("total"), l.total},
                       {QStringLiteral("position"), l.position},
                       {QStringLiteral("gapLaps"), l.gapLaps},
                       {QStringLiteral("gapMs"), l.gapMs},
                       {QStringLiteral("newBest"), l.newBest},
                       {QStringLiteral("doubt"), l.doubt},
                       {QStringLiteral("record"), l.record},
                       {QStringLiteral("recordDriver"), l.recordDriver}};
}

QJsonObject LiveRace::ToJson(const Table& t) {
    QJsonArray rows;
    for (const TableRow& r : t.rows)
        rows.append(QJsonObject{{QStringLiteral("place"), r.place},
                                {QStringLiteral("driver"), r.driver},
                                {QStringLiteral("name"), r.name},
                                {QStringLiteral("starts"), r.starts},
                                {QStringLiteral("laps"), r.laps},
                                {QStringLiteral("points"), r.points},
                                {QStringLiteral("group"), r.group},
                                {QStringLiteral("active"), r.active}});
    return QJsonObject{{QStringLiteral("name"), t.name},
                       {QStringLiteral("rows"), rows},
                       {QStringLiteral("nextGroup"), t.nextGroup},
                       {QStringLiteral("nextDrivers"), QJsonArray::fromStringList(t.nextDrivers)}};
}

QJsonObject LiveRace::ToJson(const Event& e) {
    switch (e.kind) {
    case Event::Kind::BestLap:
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("bestLap")},
                           {QStringLiteral("lane"), e.lane},
                           {QStringLiteral("driver"), e.driver},
                           {QStringLiteral("ms"), e.ms}};
    case Event::Kind::FalseStart: {
        QJsonArray lanes;
        // The lane numbers go out in the order the event lists them.
        for (int l : e.lanes)
            lanes.append(l);
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("falseStart")},
                           {QStringLiteral("lanes"), lanes}};
    }
    case Event::Kind::HeatEnd:
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("heatEnd")},
                           {QStringLiteral("heat"), e.heat}};
    }
    // A kind outside the three handled gives an empty object.
    return {};
}

// Builds the full state from the stored copies without raising seq. Each stored event keeps the
// seq it was announced with.
QJsonObject LiveRace::Snapshot() const {
    QJsonArray lanes;
    for (const Lane& l : m_lanes)
        lanes.append(ToJson(l));
    QJsonArray heats;
    for (const QStringList& h : m_order)
        heats.append(QJsonArray::fromStringList(h));
    return QJsonObject{{QStringLiteral("seq"), double(m_seq)},
                       {QStringLiteral("race"), ToJson(m_race)},
                       {QStringLiteral("lanes"), lanes},
                       {QStringLiteral("order"), heats},
                       {QStringLiteral("table"), ToJson(m_table)},
                       {QStringLiteral("events"), m_events}};
}
