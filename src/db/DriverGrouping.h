#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <vector>

class TDatabase;

// Splitting the drivers of a race table into groups that start together:
// a letter "A", "B", ... in Drivers.Grp of every active driver, in the
// seeding order the operator chose, and no group for inactive drivers. Free
// functions on the program's connection, called by the race table dialog
// on the GUI thread.
namespace DriverGrouping {

// How the drivers are seeded; group "A" takes the first of them.
enum class Order {
    PlaceThenHandicap, // descending tournament place (leaders last), then handicap descending
    Handicap,          // descending handicap, then laps, starts, short name
    LapsThenHandicap,  // ascending laps in this race table, then handicap descending
};

// The group letter of each row in seeding order (a null QChar for an
// inactive row). Groups hold at most `maxSize` active drivers; when the
// drivers left after a full group are one more than a full group, they are
// split into two nearly equal groups, the larger first, instead of a full
// group and a lone driver (never the first group). Past "Z" the letters go
// on with the characters that follow it. A size below 1 counts as 1.
std::vector<QChar> Letters(const std::vector<bool>& active, int maxSize);

// Groups the drivers of race table tabID of tournament tourID in one
// transaction; a failure is reported through the connection's error
// reporter and leaves every group as it was. Returns whether it ran to its
// end.
bool FormGroups(TDatabase& db, int32_t tourID, int32_t tabID, Order order, int maxSize);

// The ORDER BY line that lists the drivers of a table in the seeding order
// of `order`, so that a grid shows the groups as FormGroups handed them out
// (the short name breaks ties, as in the seeding).
QString SeedingOrderBy(Order order);

} // namespace DriverGrouping
