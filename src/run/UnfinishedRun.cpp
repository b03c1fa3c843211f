/*
 * Finds runs that have Tracks rows but no Finish rows and summarises each one for the operator. A
 * first query lists the matching Races rows with their eight name columns and the race table's
 * title. Then a query per run reads its Tracks rows to fill in each driver's full name, car and
 * highest lap count, and to count the heats stored.
 */
#include "UnfinishedRun.h"

#include "TDatabase.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

QString UnfinishedRun::Description() const {
    // The four arguments fill %1 to %4 in order: title, tournament, run id and heats stored.
    return QCoreApplication::translate(
               "UnfinishedRun", "Rennen \"%1\" (Turnier %2), Start %3: %4 Läufe gespeichert")
        .arg(tableName)
        .arg(tourID)
        .arg(raceID)
        .arg(heatsStored);
}

std::vector<UnfinishedRun> FindUnfinishedRuns(const TDatabase& db, int32_t tourID,
                                              int32_t tabID) {
    // The left join keeps a run whose race table has no TabNames row; its title is then empty.
    QString sql = QStringLiteral(
        "select r.tourid, r.tabid, r.raceid, r.racetime, r.name1, r.name2, r.name3, r.name4, "
        "r.name5, r.name6, r.name7, r.name8, n.name from races r "
        "left join tabnames n on n.tourid = r.tourid and n.tabid = r.tabid "
        "where exists (select 1 from tracks t where t.tourid = r.tourid and t.tabid = r.tabid "
        "and t.raceid = r.raceid) "
        "and not exists (select 1 from finish f where f.tourid = r.tourid and f.tabid = r.tabid "
        "and f.raceid = r.raceid)");
    QVariantList values;
    // With tabID 0 the tourID argument is ignored and every unfinished run in the database is
    // returned.
    if (tabID != 0) {
        sql += QStringLiteral(" and r.tourid = ? and r.tabid = ?");
        values << tourID << tabID;
    }
    sql += QStringLiteral(" order by r.tourid, r.tabid, r.raceid");
    std::vector<UnfinishedRun> runs;
    QSqlQuery q = db.exec(sql, values);
    while (q.next()) {
        UnfinishedRun run;
        run.tourID = q.value(0).toInt();
        run.tabID = q.value(1).toInt();
        run.raceID = q.value(2).toInt();
        run.raceTime = q.value(3).toString();
        // Name columns 4 to 11 are lanes 0 to 7. A lane with an empty name is left out, so drivers
        // keeps lane order, and each driver starts with its short name only.
        for (int lane = 0; lane < 8; ++lane) {
            const QString name = q.value(4 + lane).toString();
            if (!name.isEmpty())
                run.drivers.push_back({lane, name, QString(), QString(), 0});
        }
        run.tableName = q.value(12).toString();
        runs.push_back(run);
    }
    for (UnfinishedRun& run : runs) {
        // Each heat stores a row per driver, with the laps counted so far
        // in the run (they carry over from heat to heat).
        int rowCount = 0;
        QSqlQuery t = db.exec(QStringLiteral("select shortname, name, car, laps from tracks "
                                             "where tourid = ? and tabid = ? and raceid = ?"),
                              {run.tourID, run.tabID, run.raceID});
        while (t.next()) {
            ++rowCount;
            const QString shortName = t.value(0).toString();
            // A Tracks row whose short name matches no name column is still counted but fills in
            // nothing.
            for (UnfinishedRun::Driver& d : run.drivers) {
                if (d.shortName != shortName)
                    continue;
                d.fullName = t.value(1).toString();
                d.car = t.value(2).toString();
                // Laps carry over from heat to heat, so the maximum is the total of the latest
                // heat stored.
                d.laps = std::max(d.laps, t.value(3).toInt());
            }
        }
        // Heats are rows divided by drivers, so three drivers and six Tracks rows give 2. Integer
        // division drops a heat that was only partly stored.
        run.heatsStored = run.drivers.empty() ? 0 : rowCount / int(run.drivers.size());
    }
    return runs;
}
