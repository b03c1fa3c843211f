/*
 * Stores and reads the LapPasses rows of a run. StoreHeat replaces one heat's rows by deleting
 * them and inserting the new ones in one DbTransaction. Run and Heat both go through select, which
 * orders by Heat and Seq and narrows to one heat only when heat is above 0. RemoveRun deletes a
 * whole run's log.
 */
#include "LapPasses.h"

#include "DbTransaction.h"
#include "FieldReaders.h"
#include "SqlInsert.h"
#include "SqlStatement.h"
#include "TDatabase.h"

#include <QSqlQuery>

namespace LapPasses {
namespace {

Row readRow(const QSqlQuery& q) {
    Row r;
    r.tourID = FieldInt(q, "TourID");
    r.tabID = FieldInt(q, "TabID");
    r.raceID = FieldInt(q, "RaceID");
    r.heat = FieldInt(q, "Heat");
    r.seq = FieldInt(q, "Seq");
    r.track = FieldInt(q, "Track");
    r.shortName = FieldText(q, "ShortName");
    r.ticks = FieldInt(q, "Ticks");
    // Cast without a check: a Kind number outside the enum is kept as it is.
    r.kind = PassKind(FieldInt(q, "Kind"));
    r.lapTime = FieldInt(q, "LapTime");
    return r;
}

std::vector<Row> select(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                        int32_t heat) {
    SqlStatement s(db);
    s.line("select * from LapPasses");
    s.line("where TourID=", tourID);
    s.line("and TabID=", tabID);
    s.line("and RaceID=", raceID);
    // A heat of 0 or below selects every heat of the run, which Run relies on.
    if (heat > 0)
        s.line("and Heat=", heat);
    s.line("order by Heat, Seq");
    QSqlQuery q = s.exec();
    std::vector<Row> out;
    while (q.next())
        out.push_back(readRow(q));
    return out;
}
} // namespace

void StoreHeat(TDatabase& db, const std::vector<Row>& rows) {
    // An empty list deletes nothing, so a heat stored before is kept.
    if (rows.empty())
        return;
    // The delete keys come from the first row alone; rows with other keys are inserted without
    // clearing their heat first.
    const Row& first = rows.front();
    DbTransaction transaction(db);
    SqlStatement clear(db);
    clear.line("delete from LapPasses");
    clear.line("where TourID=", first.tourID);
    clear.line("and TabID=", first.tabID);
    clear.line("and RaceID=", first.raceID);
    clear.line("and Heat=", first.heat);
    clear.exec();
    for (const Row& r : rows) {
        SqlInsert(db, "LapPasses")
            .set("TourID", r.tourID)
            .set("TabID", r.tabID)
            .set("RaceID", r.raceID)
            .set("Heat", r.heat)
            .set("Seq", r.seq)
            .set("Track", r.track)
            .set("ShortName", r.shortName)
            .set("Ticks", r.ticks)
            .set("Kind", int32_t(r.kind))
            .set("LapTime", r.lapTime)
            .exec();
    }
    transaction.commit();
}

std::vector<Row> Run(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID) {
    return select(db, tourID, tabID, raceID, 0);
}

std::vector<Row> Heat(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                      int32_t heat) {
    return select(db, tourID, tabID, raceID, heat);
}

void RemoveRun(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID) {
    SqlStatement s(db);
    s.line("delete from LapPasses");
    s.line("where TourID=", tourID);
    s.line("and TabID=", tabID);
    s.line("and RaceID=", raceID);
    s.exec();
}

} // namespace LapPasses
