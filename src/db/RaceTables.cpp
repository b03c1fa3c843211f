/*
 * Reads and writes a tournament's race tables through SqlStatement, SqlInsert and ShortNameUpdate.
 * Each operation that changes rows runs inside db.ErrorScope, and most do their work in one
 * DbTransaction that commits only at the end of the lambda. Create, CopyTournamentPlaces and
 * AddMissingDrivers read all the rows they need and end that read before they write, because a
 * server connection drops a result still being read once another statement runs. ItemText and
 * ItemTabID work as a pair: the number ItemText writes first is the one ItemTabID reads back.
 */
#include "RaceTables.h"

#include "DateTexts.h"
#include "DbBusyScope.h"
#include "DbTransaction.h"
#include "FieldReaders.h"
#include "Places.h"
#include "SqlInsert.h"
#include "ShortNameUpdate.h"
#include "SqlStatement.h"
#include "TDatabase.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace RaceTables {

// Rows come in descending tabid order, so the first Table in the vector is the newest.
std::vector<Table> List(const TDatabase& db, int32_t tourID) {
    SqlStatement s(db);
    s.line("select * from tabnames where tourid=", tourID);
    s.line("order by tabid desc");
    QSqlQuery q = s.exec();
    std::vector<Table> out;
    while (q.next())
        out.push_back({FieldInt(q, "tabid"), FieldText(q, "name"), FieldText(q, "datum"),
                       FieldText(q, "racetime")});
    return out;
}

QString ItemText(const Table& t, int lanesInUse) {
    // %06i pads the number to six digits: TabID 3 with 4 lanes and race time 00:03:00 gives
    // "000003: " + name + date + " [4x00:03:00]", and ItemTabID reads those leading digits back.
    return QString::asprintf("%06i: ", t.TabID) + t.Name + QLatin1Char(' ') + t.DateText +
           QStringLiteral(" [%1x%2]").arg(lanesInUse).arg(t.RaceTime);
}

int32_t ItemTabID(const QString& itemText) {
    int32_t n = 0;
    for (QChar c : itemText) {
        // Digits are read up to the first non-digit, which is the colon after the number. Once n
        // is above 100000000 the loop stops, so n is at most 1000000009 and stays inside int32_t.
        // "000003: ..." gives 3, and an empty text or one that starts with a non-digit gives 0.
        if (!c.isDigit() || n > 100000000)
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

QString RaceInfoText(int lanesInUse, const QString& raceTime) {
    return QStringLiteral("%1 x %2").arg(lanesInUse).arg(raceTime);
}

namespace {
// Every tournament driver into table tabID, fresh. The rows are read
// first: a server connection loses a result still being read when another
// statement runs on it.
void copyTournamentDrivers(TDatabase& db, int32_t tourID, int32_t tabID) {
    SqlStatement s(db);
    s.line("select * from tdrivers where tourid=", tourID);
    QSqlQuery q = s.exec();
    struct Driver {
        QString shortName, name, car;
        int32_t handicap;
    };
    std::vector<Driver> drivers;
    while (q.next())
        drivers.push_back({FieldText(q, "shortname"), FieldText(q, "name"), FieldText(q, "car"),
                           FieldInt(q, "handicap")});
    q.finish();
    for (const Driver& d : drivers)
        SqlInsert(db, QStringLiteral("Drivers"))
            .set("TourID", tourID)
            .set("TabID", tabID)
            .set("ShortName", d.shortName)
            .set("Name", d.name)
            .set("Car", d.car)
            .set("Starts", 0)
            .set("Laps", 0.0)
            .set("Points", 0)
            .set("Inaktiv", false)
            .set("Place", 0)
            .set("Handicap", d.handicap)
            .set("Grp", QStringLiteral(""))
            .exec();
}
} // namespace

int32_t Create(TDatabase& db, int32_t tourID, const QString& name, const QString& dateText,
               const QString& raceTime) {
    int32_t tabID = 0;
    DbBusyScope busy(db);
    const bool done = db.ErrorScope([&] {
        // The date is converted first, before the transaction starts and before the table is
        // locked.
        const QVariant date = DateTimeValue(dateText); // refuses an impossible date
        DbTransaction transaction(db);
        // tabnames is locked before its maximum is read, so the number read here and the insert
        // that uses it belong to the same transaction.
        transaction.lockTable(QStringLiteral("tabnames"));
        SqlStatement s(db);
        s.line("select max(tabid) as top from tabnames where tourid=", tourID);
        QSqlQuery q = s.exec();
        // With tables 1, 2 and 5 the new number is 6; if table 6 is later deleted, the next Create
        // takes 6 again.
        tabID = (q.next() ? FieldInt(q, "top") : 0) + 1;
        // The result is ended before the insert runs on the same connection.
        q.finish();
        SqlInsert(db, QStringLiteral("TabNames"))
            .set("TourID", tourID)
            .set("TabID", tabID)
            .set("Name", name)
            .set("Datum", date)
            .set("RaceTime", raceTime)
            .exec();
        // This runs in the same transaction, so a failure while copying drivers also takes back
        // the new tabnames row.
        copyTournamentDrivers(db, tourID, tabID);
        transaction.commit();
    });
    // tabID can already be set when a later step fails, so it is returned only when the whole
    // scope succeeded.
    return done ? tabID : 0;
}

bool Update(TDatabase& db, int32_t tourID, int32_t tabID, const QString& name,
            const QString& dateText, const QString& raceTime) {
    // A single statement, so there is no transaction. The date is converted inside the error
    // scope, so a refused date is reported the same way as an SQL failure.
    return db.ErrorScope([&] {
        SqlStatement s(db);
        s.line("update tabnames set name=", SqlParam(name), ", datum=",
               SqlParam(DateTimeValue(dateText)), ", racetime=", SqlParam(raceTime));
        s.line("where tourid=", tourID);
        s.line("and tabid=", tabID);
        s.exec();
    });
}

bool Delete(TDatabase& db, int32_t tourID, int32_t tabID) {
    DbBusyScope busy(db);
    return db.ErrorScope([&] {
        DbTransaction transaction(db);
        // The audit's rows of its runs go with it: a later race table may
        // take the same number, and its runs must not inherit them.
        for (const char* table : {"tabnames", "drivers", "races", "finish", "tracks",
                                  "lappasses", "lapcorrections"}) {
            SqlStatement s(db);
            s.line("delete from ", table, " where tourid=", tourID, " and tabid=",
                   tabID);
            s.exec();
        }
        // This runs after the deletes, so the Finish and Drivers sums it reads no longer include
        // the table. Because it is inside the transaction, a failure here restores the table too.
        RecalcTournamentDriversInScope(db, tourID);
        transaction.commit();
    });
}

bool CopyTournamentPlaces(TDatabase& db, int32_t tourID, int32_t tabID) {
    return db.ErrorScope([&] {
        DbTransaction transaction(db);
        // Only places that differ are written: the dialog copies them at
        // every opening and change of table, and most are the same as last
        // time.
        SqlStatement have(db);
        have.line("select shortname, place from drivers where tourid=", tourID);
        have.line("and tabid=", tabID);
        // Current places are kept as QVariant, so a NULL place can be told apart from a stored 0.
        QHash<QString, QVariant> inTable;
        for (QSqlQuery h = have.exec(); h.next();)
            inTable.insert(FieldText(h, "shortname"), h.value("place"));
        SqlStatement s(db);
        s.line("select shortname, place from tdrivers where tourid=", tourID);
        QSqlQuery q = s.exec();
        ShortNameUpdate update(db, "drivers", {"place"}, {{"tourid", tourID}, {"tabid", tabID}});
        while (q.next()) {
            const QString name = FieldText(q, "shortname");
            const int32_t place = FieldInt(q, "place");
            const auto now = inTable.constFind(name);
            // Tournament drivers who are not in the table are skipped, since their update would
            // match no row. A NULL place in the table is always rewritten.
            if (now != inTable.constEnd() && (now->isNull() || now->toInt() != place))
                update.add(name, {place});
        }
        q.finish();
        update.exec();
        transaction.commit();
    });
}

bool AddMissingDrivers(TDatabase& db, int32_t tourID, int32_t tabID) {
    return db.ErrorScope([&] {
        DbTransaction transaction(db);
        SqlStatement have(db);
        have.line("select shortname from drivers where tourid=", tourID);
        have.line("and tabid=", tabID);
        // The short names are collected and the query ended before tdrivers is read.
        QSqlQuery h = have.exec();
        QSet<QString> inTable;
        while (h.next())
            inTable.insert(FieldText(h, "shortname"));
        h.finish();

        SqlStatement s(db);
        s.line("select * from tdrivers where tourid=", tourID);
        // Ordered by short name, so the missing drivers are inserted in that order.
        s.line("order by shortname");
        QSqlQuery q = s.exec();
        struct Missing {
            QString shortName, name, car;
            int32_t starts, handicap;
            double laps;
        };
        std::vector<Missing> missing;
        // Counts every tournament driver, not only the missing ones: with 12 drivers in the
        // tournament, each joining driver gets place 13.
        int32_t tournamentDrivers = 0;
        while (q.next()) {
            ++tournamentDrivers;
            const QString name = FieldText(q, "shortname");
            if (!inTable.contains(name))
                missing.push_back({name, FieldText(q, "name"), FieldText(q, "car"),
                                   FieldInt(q, "starts"), FieldInt(q, "handicap"),
                                   FieldLaps(q, "laps")});
        }
        q.finish();
        // Starts and laps come from the tournament totals, and points start at 0.
        for (const Missing& m : missing)
            SqlInsert(db, QStringLiteral("Drivers"))
                .set("TourID", tourID)
                .set("TabID", tabID)
                .set("ShortName", m.shortName)
                .set("Name", m.name)
                .set("Car", m.car)
                .set("Starts", m.starts)
                .set("Laps", m.laps)
                .set("Points", 0)
                .set("Inaktiv", false)
                .set("Place", tournamentDrivers + 1)
                .set("Handicap", m.handicap)
                .set("Grp", QStringLiteral(""))
                .exec();
        transaction.commit();
    });
}

// Descending keys put the best first: index 4 shows the most laps first, index 5 the largest
// handicap, and index 6 gives the highest place within each group.
QString DriversOrderBy(int sortIndex) {
    switch (sortIndex) {
    case 1:
        return QStringLiteral("order by name,shortname");
    case 2:
        return QStringLiteral("order by car,shortname");
    case 3:
        return QStringLiteral("order by starts,laps,handicap desc,shortname");
    case 4:
        return QStringLiteral("order by laps desc,handicap,starts,shortname");
    case 5:
        return QStringLiteral("order by handicap desc,laps,starts,shortname");
    case 6:
        return QStringLiteral("order by grp,place desc,shortname");
    case 7:
        return QStringLiteral("order by place,shortname");
    default:
        return QStringLiteral("order by shortname");
    }
}

} // namespace RaceTables
