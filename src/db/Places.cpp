#include "Places.h"

#include "DbBusyScope.h"
#include "DbTransaction.h"
#include "FieldReaders.h"
#include "ShortNameUpdate.h"
#include "SqlStatement.h"
#include "TDatabase.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <functional>
#include <tuple>
#include <vector>

namespace {
// Sort keys of one row, each signed so that the smaller value ranks first.
using SortKeys = std::array<double, 3>;

struct Ranked {
    SortKeys keys;
    QString shortName;
    int32_t place = 0; // the place stored now
};

// The short names of the query's rows in place order. Sorted here rather
// than by ORDER BY: the engines disagree on where NULLs go and on how text
// collates, and SQLite's laps doubles must be compared rounded.
std::vector<Ranked> placeOrder(QSqlQuery query,
                               const std::function<SortKeys(const QSqlQuery&)>& keysOf) {
    std::vector<Ranked> rows;
    while (query.next())
        rows.push_back({keysOf(query), FieldText(query, "shortname"), FieldInt(query, "place")});
    std::sort(rows.begin(), rows.end(), [](const Ranked& a, const Ranked& b) {
        return std::tie(a.keys, a.shortName) < std::tie(b.keys, b.shortName);
    });
    return rows;
}

// Numbers the rows 1, 2, ... in one transaction; `write` is given the rows
// whose place changes, short name and new place, to write in one go. After a
// run most rows keep their place, and on a server every statement is a round
// trip.
void numberPlacesInScope(TDatabase& db, const std::function<std::vector<Ranked>()>& order,
                         const std::function<ShortNameUpdate()>& writer) {
    DbTransaction transaction(db);
    ShortNameUpdate update = writer();
    int32_t place = 1;
    for (const Ranked& row : order()) {
        if (row.place != place)
            update.add(row.shortName, {place});
        ++place;
    }
    update.exec();
    transaction.commit();
}

bool numberPlaces(TDatabase& db, const std::function<std::vector<Ranked>()>& order,
                  const std::function<ShortNameUpdate()>& writer) {
    DbBusyScope busy(db);
    return db.ErrorScope([&] { numberPlacesInScope(db, order, writer); });
}

// Count and laps sum of the driver's Finish rows in the tournament, or in
// one race table when tabID > 0.
std::pair<int32_t, double> finishTotals(const TDatabase& db, int32_t tourID, int32_t tabID,
                                        const QString& shortName) {
    SqlStatement s(db);
    if (tabID > 0) {
        s.line("select count(raceid) as scount,sum(laps) as lsum from finish");
        s.line("where tourid=", tourID);
        s.line("and tabid=", tabID);
    } else {
        s.line("select count(raceid) as scount,sum(laps) as lsum  from finish");
        s.line("where tourid=", tourID);
    }
    s.line("and shortname=", SqlParam(shortName));
    QSqlQuery q = s.exec();
    if (!q.next())
        return {0, 0.0};
    return {FieldInt(q, "scount"), FieldLaps(q, "lsum")};
}
} // namespace

bool RankTableDrivers(TDatabase& db, int32_t activeTourID, int32_t tabID) {
    if (tabID <= 0)
        return true;
    return numberPlaces(
        db,
        [&] {
            SqlStatement s(db);
            s.line("select shortname,laps,starts,place from drivers");
            s.line("where tourid=", activeTourID);
            s.line("and tabid=", tabID);
            s.line("and (inaktiv is null or inaktiv=", SqlParam(false), ")");
            return placeOrder(s.exec(), [](const QSqlQuery& q) {
                return SortKeys{-FieldLaps(q, "laps"), double(FieldInt(q, "starts")), 0.0};
            });
        },
        [&] {
            return ShortNameUpdate(db, "drivers", {"place"},
                                   {{"tourid", activeTourID}, {"tabid", tabID}});
        });
}

namespace {
std::vector<Ranked> runOrder(const TDatabase& db, int32_t activeTourID, int32_t tabID,
                             int32_t raceID) {
    SqlStatement s(db);
    s.line("select f.shortname as shortname,f.laps as laps,f.place as place from finish f");
    s.line("inner join drivers d on d.tourid=f.tourid and d.tabid=f.tabid "
           "and d.shortname=f.shortname");
    s.line("where f.tourid=", activeTourID);
    s.line("and f.tabid=", tabID);
    s.line("and f.raceid=", raceID);
    s.line("and (d.inaktiv is null or d.inaktiv=", SqlParam(false), ")");
    return placeOrder(s.exec(),
                      [](const QSqlQuery& q) { return SortKeys{-FieldLaps(q, "laps"), 0.0, 0.0}; });
}

ShortNameUpdate runPlaceWriter(TDatabase& db, int32_t activeTourID, int32_t tabID,
                               int32_t raceID) {
    return ShortNameUpdate(db, "finish", {"place"},
                           {{"tourid", activeTourID}, {"tabid", tabID}, {"raceid", raceID}});
}
} // namespace

bool RankRun(TDatabase& db, int32_t activeTourID, int32_t tabID, int32_t raceID) {
    if (tabID <= 0)
        return true;
    return numberPlaces(
        db, [&] { return runOrder(db, activeTourID, tabID, raceID); },
        [&] { return runPlaceWriter(db, activeTourID, tabID, raceID); });
}

void RankRunInScope(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID) {
    if (tabID <= 0)
        return;
    numberPlacesInScope(
        db, [&] { return runOrder(db, tourID, tabID, raceID); },
        [&] { return runPlaceWriter(db, tourID, tabID, raceID); });
}

bool RankTournament(TDatabase& db, int32_t activeTourID) {
    if (activeTourID <= 0)
        return true;
    return numberPlaces(
        db,
        [&] {
            SqlStatement s(db);
            s.line("select shortname,points,laps,handicap,place from tdrivers");
            s.line("where tourid=", activeTourID);
            return placeOrder(s.exec(), [](const QSqlQuery& q) {
                return SortKeys{-double(FieldInt(q, "points")), -FieldLaps(q, "laps"),
                                double(FieldInt(q, "handicap"))};
            });
        },
        [&] { return ShortNameUpdate(db, "tdrivers", {"place"}, {{"tourid", activeTourID}}); });
}

namespace {
void recalcTableTotals(TDatabase& db, int32_t tourID, int32_t tabID, const QString& shortName) {
    const auto [starts, laps] = finishTotals(db, tourID, tabID, shortName);
    SqlStatement u(db);
    u.line("update drivers set ");
    u.line("starts=", starts, ",");
    u.line("laps=", SqlLaps(laps), " ");
    u.line("where tourid=", tourID, " ");
    u.line("and tabid=", tabID, " ");
    u.line("and shortname=", SqlParam(shortName));
    u.exec();
}
} // namespace

void RecalcTableDriverInScope(TDatabase& db, int32_t tourID, int32_t tabID,
                              const QString& shortName) {
    recalcTableTotals(db, tourID, tabID, shortName);
    RecalcTournamentDriverInScope(db, tourID, shortName);
}

bool RecalcTableDriver(TDatabase& db, int32_t tourID, int32_t tabID, const QString& shortName) {
    DbBusyScope busy(db);
    bool tableDone = false;
    bool tournamentDone = false;
    // One transaction, so one disk sync; each half is a savepoint of it, so
    // that the tournament totals are written even when the table's part
    // fails (they do not depend on the race-table row).
    const bool committed = db.ErrorScope([&] {
        DbTransaction transaction(db);
        tableDone = db.ErrorScope([&] {
            DbTransaction part(db);
            recalcTableTotals(db, tourID, tabID, shortName);
            part.commit();
        });
        tournamentDone = RecalcTournamentDriver(db, tourID, shortName);
        transaction.commit();
    });
    return committed && tableDone && tournamentDone;
}

bool RecalcTournamentDriver(TDatabase& db, int32_t tourID, const QString& shortName) {
    return db.ErrorScope([&] {
        DbTransaction transaction(db);
        RecalcTournamentDriverInScope(db, tourID, shortName);
        transaction.commit();
    });
}

void RecalcTournamentDriverInScope(TDatabase& db, int32_t tourID, const QString& shortName) {
    const auto [starts, laps] = finishTotals(db, tourID, 0, shortName);
    SqlStatement p(db);
    p.line("select sum(points) as psum  from drivers");
    p.line("where tourid=", tourID);
    p.line("and shortname=", SqlParam(shortName));
    QSqlQuery q = p.exec();
    const int32_t points = q.next() ? FieldInt(q, "psum") : 0;
    q.finish();

    SqlStatement u(db);
    u.line("update tdrivers set ");
    u.line("starts=", starts, ",");
    u.line("laps=", SqlLaps(laps), ",");
    u.line("points=", points, " ");
    u.line("where tourid=", tourID, " ");
    u.line("and shortname=", SqlParam(shortName));
    u.exec();
}

void RecalcTournamentDriversInScope(TDatabase& db, int32_t tourID) {
    struct Totals {
        int32_t starts = 0;
        double laps = 0;
        int32_t points = 0;
    };
    // Every driver's sums in three reads, instead of three statements a
    // driver: deleting a race table touches every driver of the tournament.
    QHash<QString, Totals> sums;
    SqlStatement f(db);
    f.line("select shortname,count(raceid) as scount,sum(laps) as lsum from finish");
    f.line("where tourid=", tourID);
    f.line("group by shortname");
    for (QSqlQuery q = f.exec(); q.next();) {
        Totals& t = sums[FieldText(q, "shortname")];
        t.starts = FieldInt(q, "scount");
        t.laps = FieldLaps(q, "lsum");
    }
    SqlStatement p(db);
    p.line("select shortname,sum(points) as psum from drivers");
    p.line("where tourid=", tourID);
    p.line("group by shortname");
    for (QSqlQuery q = p.exec(); q.next();)
        sums[FieldText(q, "shortname")].points = FieldInt(q, "psum");

    ShortNameUpdate update(db, "tdrivers", {"starts", "laps", "points"}, {{"tourid", tourID}});
    SqlStatement s(db);
    s.line("select shortname,starts,laps,points from tdrivers where tourid=", tourID);
    QSqlQuery q = s.exec();
    while (q.next()) {
        const QString name = FieldText(q, "shortname");
        const Totals t = sums.value(name);
        // A NULL total is rewritten as 0, as the driver-by-driver way does.
        if (q.value("starts").isNull() || q.value("laps").isNull() || q.value("points").isNull() ||
            FieldInt(q, "starts") != t.starts || FieldLaps(q, "laps") != RoundLaps(t.laps) ||
            FieldInt(q, "points") != t.points)
            update.add(name, {t.starts, ShortNameUpdate::Laps{t.laps}, t.points});
    }
    q.finish();
    update.exec();
}
