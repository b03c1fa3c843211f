/*
 * Reads the record lists the table reports print, one query per report, each returning every
 * matching row in a fixed order. The keys are tournament, race table and, for the lists of one
 * run, run id. SqlStatement builds and runs the query. LapsText formats a lap count the same way
 * for those reports.
 */
#include "TableResults.h"

#include "SqlStatement.h"
#include "TDatabase.h"

#include <QLocale>
#include <QSqlQuery>

namespace {
// Records are copied out one by one; an empty result gives an empty list.
TableResults::Rows readAll(QSqlQuery q) {
    TableResults::Rows rows;
    while (q.next())
        rows.push_back(q.record());
    return rows;
}
} // namespace

TableResults::Rows TableResults::Runs(const TDatabase& db, int32_t tourID, int32_t tabID) {
    SqlStatement s(db);
    s.line("select * from races");
    s.line("where tourid=", tourID);
    s.line("and tabid=", tabID);
    s.line("order by raceid");
    return readAll(s.exec());
}

TableResults::Rows TableResults::Places(const TDatabase& db, int32_t tourID, int32_t tabID,
                                        int32_t raceID) {
    SqlStatement s(db);
    s.line("select f.* from finish f");
    // The inner join drops finish rows that have no matching drivers row and rows of drivers
    // marked inactive; a null inaktiv counts as active. Equal places are ordered by short name.
    s.line("inner join drivers d on d.tourid=f.tourid and d.tabid=f.tabid "
           "and d.shortname=f.shortname");
    s.line("where f.tourid=", tourID);
    s.line("and f.tabid=", tabID);
    s.line("and f.raceid=", raceID);
    s.line("and (d.inaktiv is null or d.inaktiv=", SqlParam(false), ")");
    s.line("order by f.place,f.shortname");
    return readAll(s.exec());
}

TableResults::Rows TableResults::LaneResults(const TDatabase& db, int32_t tourID, int32_t tabID,
                                             int32_t raceID, const QString& shortName) {
    SqlStatement s(db);
    s.line("select * from tracks");
    s.line("where tourid=", tourID);
    s.line("and tabid=", tabID);
    s.line("and raceid=", raceID);
    s.line("and shortname=", SqlParam(shortName));
    s.line("order by track");
    return readAll(s.exec());
}

TableResults::Rows TableResults::RaceStandings(const TDatabase& db, int32_t tourID,
                                               int32_t tabID) {
    SqlStatement s(db);
    s.line("select * from drivers");
    s.line("where tourid=", tourID);
    s.line("and tabid=", tabID);
    s.line("and (inaktiv is null or inaktiv=", SqlParam(false), ")");
    // Most laps first, then fewer starts, then short name, which fixes the order among equal
    // drivers.
    s.line("order by laps desc,starts,shortname");
    return readAll(s.exec());
}

TableResults::Rows TableResults::TournamentStandings(const TDatabase& db, int32_t tourID) {
    SqlStatement s(db);
    s.line("select * from tdrivers");
    s.line("where tourid=", tourID);
    s.line("order by place,shortname");
    return readAll(s.exec());
}

// Two decimals in the current locale, without group separators: 1234.5 becomes "1234.50" in an
// English locale and "1234,50" in a German one.
QString TableResults::LapsText(double laps) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(laps, 'f', 2);
}
