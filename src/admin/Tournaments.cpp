/*
 * Tournament operations that span several tables, each on the program's connection. Create, Delete
 * and DeleteDriver take a busy scope and a transaction that is committed only at the end, so a
 * throw from any statement leaves nothing behind. Create also locks the tournaments table before
 * it reads the highest number. The title check runs before any database work, so a refused title
 * touches nothing.
 */
#include "Tournaments.h"

#include "DbBusyScope.h"
#include "DbTransaction.h"
#include "FieldReaders.h"
#include "SqlInsert.h"
#include "SqlStatement.h"
#include "TDatabase.h"
#include "ValidationError.h"

#include <QCoreApplication>

namespace {
void checkTitle(const QString& title) {
    if (title.size() > Tournaments::TitleMax)
        throw ValidationError(
            QCoreApplication::translate("Tournaments", "Der Titel ist länger als %1 Zeichen.")
                .arg(Tournaments::TitleMax));
}
} // namespace

int32_t Tournaments::NextTourID(const TDatabase& db) {
    SqlStatement s(db);
    s.line("select max(tourid) as highest from tournaments");
    QSqlQuery q = s.exec();
    q.next();
    return FieldInt(q, "highest") + 1;
}

int32_t Tournaments::Create(TDatabase& db, const QString& title, const QString& comment,
                            bool copyGlobalList) {
    checkTitle(title);
    DbBusyScope busy(db);
    DbTransaction transaction(db);
    // The lock is taken before NextTourID reads the highest number and is held until commit, so no
    // other writer can insert a tournament between the read and the insert and get the same
    // TourID.
    transaction.lockTable(QStringLiteral("tournaments"));
    const int32_t tourID = NextTourID(db);
    SqlInsert(db, "Tournaments")
        .set("TourID", tourID)
        .set("Name", title)
        .set("Comment", comment)
        .exec();
    // Copies every namelist row in one insert-select. Races, starts, laps, points and place start
    // at 0 and inaktiv is false. A missing name or car becomes an empty text, and a missing
    // handicap becomes 0.
    if (copyGlobalList) {
        SqlStatement s(db);
        s.line("insert into tdrivers (tourid,shortname,name,car,races,starts,laps,points,"
               "inaktiv,place,handicap)");
        s.line("select ", tourID, ",shortname,coalesce(name,''),coalesce(car,''),0,0,0,0,",
               "false,0,coalesce(handicap,0)");
        s.line("from namelist");
        s.exec();
    }
    transaction.commit();
    return tourID;
}

void Tournaments::Update(TDatabase& db, int32_t tourID, const QString& title,
                         const QString& comment) {
    checkTitle(title);
    DbBusyScope busy(db);
    SqlStatement s(db);
    s.line("update tournaments set name=", SqlParam(title), ",comment=", SqlParam(comment));
    s.line("where tourid=", tourID);
    s.exec();
}

void Tournaments::Delete(TDatabase& db, int32_t tourID) {
    DbBusyScope busy(db);
    DbTransaction transaction(db);
    // The tournaments row is deleted last, after every table that holds rows of this tourid.
    for (const char* table :
         {"tabnames", "tdrivers", "drivers", "races", "finish", "tracks", "lappasses",
          "lapcorrections", "tournaments"}) {
        SqlStatement s(db);
        s.line("delete from ", table, " where tourid=", tourID);
        s.exec();
    }
    transaction.commit();
}

bool Tournaments::DriverInRaceTables(const TDatabase& db, int32_t tourID,
                                     const QString& shortName) {
    // Stops at the first table with a matching row; the tournament's own list tdrivers is not
    // asked.
    for (const char* table : {"drivers", "finish", "tracks"}) {
        SqlStatement s(db);
        s.line("select count(*) as n from ", table, " where tourid=", tourID,
               " and shortname=", SqlParam(shortName));
        QSqlQuery q = s.exec();
        if (q.next() && FieldInt(q, "n") > 0)
            return true;
    }
    return false;
}

void Tournaments::DeleteDriver(TDatabase& db, int32_t tourID, const QString& shortName) {
    DbBusyScope busy(db);
    DbTransaction transaction(db);
    for (const char* table : {"tdrivers", "drivers", "finish", "tracks"}) {
        SqlStatement s(db);
        s.line("delete from ", table, " where tourid=", tourID,
               " and shortname=", SqlParam(shortName));
        s.exec();
    }
    transaction.commit();
}
