/*
 * Changes a race table's results across several tables: it removes one driver's result from a run,
 * removes a whole run, sets a driver's table points, and finds a driver's lane in a run. Each
 * writing operation opens a DbTransaction and commits only after its last statement, so a throw
 * from any step leaves before the commit. runNames() reads the eight lane names of a run. recalc()
 * reruns a driver's totals through RecalcTableDriver.
 */
#include "TableAdmin.h"

#include "DbError.h"
#include "DbTransaction.h"
#include "FieldReaders.h"
#include "LapCorrections.h"
#include "LapPasses.h"
#include "Places.h"
#include "SqlStatement.h"
#include "TDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Returns an empty list when the run does not exist, and otherwise eight names where index lane -
// 1 holds that lane's driver, with empty text for an empty lane.
QStringList runNames(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID) {
    SqlStatement s(db);
    s.line("select * from races");
    s.line("where tourid=", tourID);
    s.line("and tabid=", tabID);
    s.line("and raceid=", raceID);
    QSqlQuery q = s.exec();
    QStringList names;
    if (q.next())
        for (int lane = 1; lane <= 8; ++lane)
            names << FieldText(q, QStringLiteral("Name%1").arg(lane));
    return names;
}

void deleteResults(TDatabase& db, const char* table, int32_t tourID, int32_t tabID,
                   int32_t raceID, const QString* shortName) {
    SqlStatement s(db);
    s.line("delete from ", table, " where tourid=", tourID, " and tabid=", tabID,
           " and raceid=", raceID);
    // A null shortName deletes every row of the run, which DeleteRun() uses.
    if (shortName)
        s.line("and shortname=", SqlParam(*shortName));
    s.exec();
}

// The recomputation reports its own failure; inside a larger operation the
// failure must undo everything, so it becomes an exception here.
void recalc(TDatabase& db, int32_t tourID, int32_t tabID, const QString& shortName) {
    // The current reporter is kept so it can be put back once the recomputation has run.
    const TDatabase::ErrorReporter reporter = db.errorReporter();
    QSqlError failure;
    db.setErrorReporter([&failure](const std::exception& e) {
        const auto* dbError = dynamic_cast<const DbError*>(&e);
        // A DbError keeps its SQL error. Any other exception is wrapped with its message as the
        // driver text.
        failure = dbError ? dbError->sqlError()
                          : QSqlError(QString(), QString::fromUtf8(e.what()));
    });
    const bool ok = RecalcTableDriver(db, tourID, tabID, shortName);
    // The outer reporter is restored before any throw, so callers further up see their own
    // reporter again.
    db.setErrorReporter(reporter);
    if (!ok)
        throw DbError(failure);
}

} // namespace

void TableAdmin::DeleteDriverResult(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                                    int lane, const QString& shortName) {
    DbTransaction transaction(db);
    // Lap and finish rows go first, so the recomputation sees the table without this run's result.
    deleteResults(db, "tracks", tourID, tabID, raceID, &shortName);
    deleteResults(db, "finish", tourID, tabID, raceID, &shortName);
    recalc(db, tourID, tabID, shortName);
    SqlStatement u(db);
    // The column name is built from the lane number (lane 3 updates name3), and the lane is
    // emptied with empty text.
    u.line("update races set name", lane, "=", SqlParam(QString("")));
    u.line("where tourid=", tourID);
    u.line("and tabid=", tabID);
    u.line("and raceid=", raceID);
    u.exec();
    transaction.commit();
}

void TableAdmin::DeleteRun(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID) {
    DbTransaction transaction(db);
    // The names are read before anything is deleted, since they are needed to recompute each
    // driver afterwards.
    const QStringList names = runNames(db, tourID, tabID, raceID);
    deleteResults(db, "tracks", tourID, tabID, raceID, nullptr);
    deleteResults(db, "finish", tourID, tabID, raceID, nullptr);
    for (const QString& name : names)
        if (!name.isEmpty())
            recalc(db, tourID, tabID, name);
    // The races row is deleted after the recomputations, which run with it still present.
    deleteResults(db, "races", tourID, tabID, raceID, nullptr);
    // A later run may take the RaceID again: its log and corrections start empty.
    LapPasses::RemoveRun(db, tourID, tabID, raceID);
    LapCorrections::RemoveRun(db, tourID, tabID, raceID);
    transaction.commit();
}

int32_t TableAdmin::SetTablePoints(TDatabase& db, int32_t tourID, int32_t tabID,
                                   const QString& shortName, int32_t points) {
    DbTransaction transaction(db);
    SqlStatement s(db);
    s.line("select points from drivers");
    s.line("where tourid=", tourID);
    s.line("and tabid=", tabID);
    s.line("and shortname=", SqlParam(shortName));
    QSqlQuery q = s.exec();
    // An unknown driver changes nothing and returns 0; the transaction is not committed.
    if (!q.next())
        return 0;
    // The difference, not the new value, is carried to the tournament: stored 10 and new 15 give
    // +5.
    const int32_t change = points - FieldInt(q, "points");
    // The select is finished before the updates run on the same connection.
    q.finish();
    if (change == 0)
        return 0;
    SqlStatement u(db);
    u.line("update drivers set points=", points);
    u.line("where tourid=", tourID);
    u.line("and tabid=", tabID);
    u.line("and shortname=", SqlParam(shortName));
    u.exec();
    SqlStatement t(db);
    // coalesce treats a null tournament total as 0, so the total becomes the change itself.
    t.line("update tdrivers set points=coalesce(points,0)+", change);
    t.line("where tourid=", tourID);
    t.line("and shortname=", SqlParam(shortName));
    t.exec();
    transaction.commit();
    return change;
}

int TableAdmin::LaneOfDriver(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                             const QString& shortName) {
    const QStringList names = runNames(db, tourID, tabID, raceID);
    const int i = names.indexOf(shortName);
    // Lanes are 1-based. An empty shortName gives 0 instead of matching the first empty lane, and
    // 0 also means not in this run.
    return i < 0 || shortName.isEmpty() ? 0 : i + 1;
}
