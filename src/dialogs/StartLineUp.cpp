/*
 * Reads the drivers of one race table for line-ups and provides plain helpers for lanes and heat
 * durations. activeDriversOf writes the shared select and filters into a caller's SqlStatement;
 * each caller then adds its own filter and order. ActiveDrivers lists every active driver,
 * NextGroup picks the group to start next and fills lanes from it, and LookUp reads a single
 * driver's details.
 */
#include "StartLineUp.h"

#include "EditValues.h"
#include "FieldReaders.h"
#include "SqlStatement.h"
#include "TDatabase.h"

namespace {
// The drivers of one race table who take part, with their tournament place.
void activeDriversOf(SqlStatement& s, int32_t tourID, int32_t tabID) {
    // Joins drivers to tdrivers on tournament and short name for the place; only drivers rows are
    // filtered by race table and inaktiv.
    s.line("select d.*,t.place");
    s.line("from drivers d inner join tdrivers t on d.tourid=t.tourid");
    s.line("where d.shortname=t.shortname");
    s.line("and d.tourid=", tourID);
    s.line("and d.tabid=", tabID);
    s.line("and d.inaktiv=", SqlParam(false));
}
} // namespace

std::vector<StartLineUp::Driver> StartLineUp::ActiveDrivers(const TDatabase& db, int32_t tourID,
                                                            int32_t tabID) {
    SqlStatement s(db);
    activeDriversOf(s, tourID, tabID);
    // Within each group, drivers come in tournament place order.
    s.line("order by d.grp,t.place");
    QSqlQuery q = s.exec();
    std::vector<Driver> drivers;
    while (q.next())
        drivers.push_back({FieldText(q, "ShortName"), FieldInt(q, "Starts"), FieldText(q, "Grp")});
    return drivers;
}

std::optional<StartLineUp::GroupFill> StartLineUp::NextGroup(const TDatabase& db, int32_t tourID,
                                                             int32_t tabID, int lanes) {
    SqlStatement g(db);
    // Takes the group whose fewest starts is lowest, ties broken by group name; the min(starts)
    // column is not read. The text is adapted to the engine by exec().
    g.line("select top 1 grp,min(starts) from drivers");
    g.line("where tourid=", tourID);
    g.line("and tabid=", tabID);
    g.line("and inaktiv=", SqlParam(false));
    g.line("group by grp");
    g.line("order by min(starts),grp");
    QSqlQuery group = g.exec();
    if (!group.next())
        return std::nullopt;
    GroupFill fill;
    fill.Group = FieldText(group, "grp");

    SqlStatement s(db);
    activeDriversOf(s, tourID, tabID);
    // A driver without a group is in the group "" and starts with the others
    // of no group.
    if (fill.Group.isEmpty())
        s.line("and (d.grp is null or d.grp='')");
    else
        s.line("and d.grp=", SqlParam(fill.Group));
    s.line("order by t.place");
    QSqlQuery q = s.exec();
    // At most `lanes` names are taken, in place order; a smaller group gives fewer names, and zero
    // lanes gives none.
    while (fill.Names.size() < lanes && q.next())
        fill.Names << FieldText(q, "ShortName");
    return fill;
}

std::optional<StartLineUp::DriverDetails>
StartLineUp::LookUp(const TDatabase& db, int32_t tourID, int32_t tabID, const QString& shortName) {
    SqlStatement s(db);
    s.line("select * from drivers where tourid=", tourID);
    s.line("and tabid=", tabID);
    s.line("and shortname=", SqlParam(shortName));
    QSqlQuery q = s.exec();
    if (!q.next())
        return std::nullopt;
    return DriverDetails{FieldText(q, "Name"), FieldText(q, "Car")};
}

bool StartLineUp::CanPlace(const Lanes& lanes, int lanesInUse, int lane, const QString& name) {
    // Rejected: a lane outside the lanes in use or outside LaneCount, and an empty name.
    if (lane < 0 || lane >= lanesInUse || lane >= LaneCount || name.isEmpty())
        return false;
    // A name left on a lane no longer in use does not count: that lane
    // does not race.
    for (int i = 0; i < lanesInUse && i < LaneCount; ++i) {
        // The target lane is checked too. With lanes {"A", ""} and two in use, placing "A" on lane
        // 1 is refused because lane 0 already has it.
        if (lanes[size_t(i)] == name)
            return false;
    }
    return true;
}

int StartLineUp::FirstFreeLane(const Lanes& lanes, int lanesInUse) {
    for (int i = 0; i < lanesInUse && i < LaneCount; ++i) {
        if (lanes[size_t(i)].isEmpty())
            return i;
    }
    // -1 when every lane in use holds a name, or when no lane is in use.
    return -1;
}

StartLineUp::Duration StartLineUp::ParseDuration(const QString& text) {
    // A sign is no part of a duration: only digits count.
    auto number = [&text](int from) {
        const QString part = text.mid(from);
        return part.isEmpty() || !part.at(0).isDigit() ? 0 : IntegerValueOfText(part);
    };
    // Hours, minutes and seconds are read at fixed offsets 0, 3 and 6 of an "hh:mm:ss" text:
    // "01:30:05" gives 1, 30, 5. A part that is missing or starts with a non-digit gives 0.
    return {number(0), number(3), number(6)};
}

StartLineUp::Duration StartLineUp::HeatDuration(const QString& text) {
    const Duration d = ParseDuration(text);
    // A duration for which isZero() holds, such as an empty text, becomes two minutes.
    return d.isZero() ? Duration{0, 2, 0} : d;
}

QString StartLineUp::DurationText(const Duration& d) {
    // Each part is padded to at least two digits with zeros; larger values print wider, so 100
    // hours gives "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(d.Hours, 2, 10, QLatin1Char('0'))
        .arg(d.Minutes, 2, 10, QLatin1Char('0'))
        .arg(d.Seconds, 2, 10, QLatin1Char('0'));
}
