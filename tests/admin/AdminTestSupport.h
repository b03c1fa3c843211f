#pragma once

#include "DbTestSupport.h"
#include "FieldReaders.h"
#include "SqlInsert.h"
#include "SqlStatement.h"

#include <QStringList>

// What the administration's tests share: rows of a tournament in every
// table, counting them, and making the engine refuse deletions.
namespace AdminTestSupport {

// One race table, one heat and a result of each driver in every table that
// carries the tournament.
inline void fillTournament(TDatabase& db, int tourID, const QStringList& drivers) {
    SqlInsert(db, "Tournaments").set("TourID", tourID).set("Name", "Cup").exec();
    SqlInsert(db, "TabNames").set("TourID", tourID).set("TabID", 1).set("Name", "Lauf").exec();
    SqlInsert(db, "Races").set("TourID", tourID).set("TabID", 1).set("RaceID", 1).exec();
    int lane = 1;
    for (const QString& d : drivers) {
        SqlInsert(db, "TDrivers").set("TourID", tourID).set("ShortName", d).exec();
        SqlInsert(db, "Drivers").set("TourID", tourID).set("TabID", 1).set("ShortName", d).exec();
        SqlInsert(db, "Finish")
            .set("TourID", tourID)
            .set("TabID", 1)
            .set("RaceID", 1)
            .set("ShortName", d)
            .exec();
        SqlInsert(db, "Tracks")
            .set("TourID", tourID)
            .set("TabID", 1)
            .set("RaceID", 1)
            .set("Track", lane++)
            .set("ShortName", d)
            .exec();
    }
}

// Rows of `table` of the tournament (and of one driver when given).
inline int countRows(const TDatabase& db, const char* table, int tourID,
                     const QString& shortName = QString()) {
    SqlStatement s(db);
    s.line("select count(*) as n from ", table, " where tourid=", tourID);
    if (!shortName.isNull())
        s.line("and shortname=", SqlParam(shortName));
    QSqlQuery q = s.exec();
    q.next();
    return q.value(0).toInt();
}

// Row counts of the tournament in every table that carries it.
inline QList<int> tournamentCounts(const TDatabase& db, int tourID) {
    QList<int> counts;
    for (const char* t :
         {"tournaments", "tabnames", "tdrivers", "drivers", "races", "finish", "tracks"})
        counts << countRows(db, t, tourID);
    return counts;
}

// "short|name|car|handicap" of every row of the global list, by short name.
inline QStringList globalListRows(const TDatabase& db) {
    QStringList rows;
    QSqlQuery q = db.exec("select * from namelist order by shortname");
    while (q.next())
        rows << FieldText(q, "shortname") + "|" + FieldText(q, "name") + "|" + FieldText(q, "car") +
                    "|" + FieldText(q, "handicap");
    return rows;
}

// Makes the engine refuse every deletion from `table`, so that work
// deleting from several tables fails part-way.
inline void refuseDeletes(EngineDatabase& r, const QString& table) {
    if (r.db.dialect().engine() == SqlDialect::Engine::SQLite) {
        r.raw(QStringLiteral("create trigger refuse_del_%1 before delete on %1 "
                             "begin select raise(abort, 'delete refused'); end")
                  .arg(table));
    } else {
        r.raw(QStringLiteral("create function refuse_del_%1() returns trigger language plpgsql "
                             "as $$ begin raise exception 'delete refused'; end $$")
                  .arg(table));
        r.raw(QStringLiteral("create trigger refuse_del_%1 before delete on %1 for each row "
                             "execute function refuse_del_%1()")
                  .arg(table));
    }
}

} // namespace AdminTestSupport
