#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class TDatabase;

// What the line-up dialog decides without widgets: which drivers of the
// active race table can start and in which order, the group that starts
// next (F8), the rules for putting drivers on lanes, and the heat duration
// read from its "hh:mm:ss" text. Static functions on the program's
// connection and on the dialog's lane texts; GUI thread.
//
// Every value taken from a row or from the operator (short names, the group
// letter) is bound as a parameter, so a name with an apostrophe is just a
// name. Database errors are thrown (DbError) to the caller's error boundary.
class StartLineUp {
public:
    static constexpr int LaneCount = 8;
    using Lanes = std::array<QString, LaneCount>; // lane texts, lane 0 first

    // One line of the driver list.
    struct Driver {
        QString ShortName;
        int32_t Starts = 0;
        QString Group;
    };

    // The group to start next and its drivers, best tournament place first,
    // at most as many as lanes are in use.
    struct GroupFill {
        QString Group;
        QStringList Names;
    };

    // Full name and car of a driver of the race table.
    struct DriverDetails {
        QString Name;
        QString Car;
    };

    struct Duration {
        int32_t Hours = 0;
        int32_t Minutes = 0;
        int32_t Seconds = 0;
        bool isZero() const { return Hours == 0 && Minutes == 0 && Seconds == 0; }
    };

    // The active drivers of race table tabID, by group and then by
    // tournament place (renumber the places first with RankTournament).
    static std::vector<Driver> ActiveDrivers(const TDatabase& db, int32_t tourID, int32_t tabID);

    // The group whose least-started active driver has the fewest starts
    // (ties: the alphabetically first group) with its best-placed drivers,
    // at most `lanes` of them; nothing when the race table has no active
    // driver.
    static std::optional<GroupFill> NextGroup(const TDatabase& db, int32_t tourID, int32_t tabID,
                                              int lanes);

    // Name and car of a driver, nothing when the race table does not have him.
    static std::optional<DriverDetails> LookUp(const TDatabase& db, int32_t tourID, int32_t tabID,
                                               const QString& shortName);

    // A driver may go on `lane` when the lane is in use, the name is not
    // empty and no lane in use carries it yet (a driver drives on one lane
    // only; names compare exactly).
    static bool CanPlace(const Lanes& lanes, int lanesInUse, int lane, const QString& name);
    // The first lane in use without a name, or -1.
    static int FirstFreeLane(const Lanes& lanes, int lanesInUse);

    // "hh:mm:ss": the numbers at characters 1, 4 and 7, each read up to its
    // first non-digit; missing text counts as 0.
    static Duration ParseDuration(const QString& text);
    // What a run is timed with: a zero duration means two minutes.
    static Duration HeatDuration(const QString& text);
    static QString DurationText(const Duration& d);
};
