#include "Places.h"

#include "DbBusyScope.h"
#include "DbTransaction.h"
#include "FieldReaders.h"
#include "SqlStatement.h"
#include "TDatabase.h"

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

// Numbers the rows 1, 2, ... in one transaction; `update` writes one place.
// Only rows whose place changes are written: after a run most keep theirs,
// and on a server every write is a round trip.
bool numberPlaces(TDatabase& db, const std::function<std::vector<Ranked>()>& order,
                  const std::function<void(int32_t place, const QString& shortName)>& update) {
    DbBusyScope busy(db);
    return db.ErrorScope([&] {
        DbTransaction transaction(db);
        int32_t place = 1;
        for (const Ranked& row : order()) {
            if (row.place != place)
                update(place, row.shortName);
            ++place;
        }
        transaction.commit();
    });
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
        [&](int32_t place, const QString& name) {
            SqlStatement u(db);
            u.line("update drivers set place=", place);
            u.line("where tourid=", activeTourID);
            u.line("and tabid=", tabID);
            u.line("and shortname=", SqlParam(name));
            u.exec();
        });
}

bool RankRun(TDatabase& db, int32_t activeTourID, int32_t tabID, int32_t raceID) {
    if (tabID <= 0)
        return true;
    return numberPlaces(
        db,
        [&] {
            SqlStatement s(db);
            s.line("select f.shortname as shortname,f.laps as laps,f.place as place from finish f");
            s.line("inner join drivers d on d.tourid=f.tourid and d.tabid=f.tabid "
                   "and d.shortname=f.shortname");
            s.line("where f.tourid=", activeTourID);
            s.line("and f.tabid=", tabID);
            s.line("and f.raceid=", raceID);
            s.line("and (d.inaktiv is null or d.inaktiv=", SqlParam(false), ")");
            return placeOrder(s.exec(), [](const QSqlQuery& q) {
                return SortKeys{-FieldLaps(q, "laps"), 0.0, 0.0};
            });
        },
        [&](int32_t place, const QString& name) {
            SqlStatement u(db);
            u.line("update finish set place=", place);
            u.line("where tourid=", activeTourID);
            u.line("and tabid=", tabID);
            u.line("and raceid=", raceID);
            u.line("and shortname=", SqlParam(name));
            u.exec();
        });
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
        [&](int32_t place, const QString& name) {
            SqlStatement u(db);
            u.line("update tdrivers set place=", place);
            u.line("where tourid=", activeTourID);
            u.line("and shortname=", SqlParam(name));
            u.exec();
        });
}

bool RecalcTableDriver(TDatabase& db, int32_t tourID, int32_t tabID, const QString& shortName) {
    DbBusyScope busy(db);
    const bool tableDone = db.ErrorScope([&] {
        DbTransaction transaction(db);
        const auto [starts, laps] = finishTotals(db, tourID, tabID, shortName);
        SqlStatement u(db);
        u.line("update drivers set ");
        u.line("starts=", starts, ",");
        u.line("laps=", SqlLaps(laps), " ");
        u.line("where tourid=", tourID, " ");
        u.line("and tabid=", tabID, " ");
        u.line("and shortname=", SqlParam(shortName));
        u.exec();
        transaction.commit();
    });
    // The tournament totals do not depend on the race-table row just written.
    const bool tournamentDone = RecalcTournamentDriver(db, tourID, shortName);
    return tableDone && tournamentDone;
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
