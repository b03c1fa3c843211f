/*
 * Reads and writes the rows of the LapCorrections table and formats them for lists and reports.
 * Store numbers a new row under a table lock, and SetUndone flips a row's Undone flag. Run and
 * Find read rows back through readRow, and RemoveRun deletes a run's rows. InForce, VerbText,
 * FootLine and CorrectedDrivers work on rows already read and touch no database.
 */
#include "LapCorrections.h"

#include "DbTransaction.h"
#include "FieldReaders.h"
#include "SqlInsert.h"
#include "SqlStatement.h"
#include "TDatabase.h"

#include "TimeTexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlQuery>
#include <algorithm>

namespace LapCorrections {
namespace {

Row readRow(const QSqlQuery& q) {
    Row r;
    r.corrID = FieldInt(q, "CorrID");
    r.tourID = FieldInt(q, "TourID");
    r.tabID = FieldInt(q, "TabID");
    r.raceID = FieldInt(q, "RaceID");
    r.heat = FieldInt(q, "Heat");
    r.track = FieldInt(q, "Track");
    r.shortName = FieldText(q, "ShortName");
    // Cast without a check: a number outside the enum is kept, and VerbText shows it as an empty
    // string.
    r.verb = Verb(FieldInt(q, "Verb"));
    r.passSeq = FieldInt(q, "PassSeq");
    r.splitAt = FieldInt(q, "SplitAt");
    r.reason = FieldText(q, "Reason");
    r.who = FieldText(q, "Who");
    // Read as a QDateTime directly, because FieldReaders give timestamps only as text. A NULL
    // gives an invalid QDateTime, which Store writes back as NULL.
    r.datum = q.value(QStringLiteral("Datum")).toDateTime();
    r.undone = FieldBool(q, "Undone");
    return r;
}

} // namespace

int32_t Store(TDatabase& db, Row row) {
    DbTransaction transaction(db);
    // The lock keeps another writer from taking the same highest CorrID + 1 between the select and
    // the insert.
    transaction.lockTable(QStringLiteral("LapCorrections"));
    SqlStatement s(db);
    s.line("select top 1 CorrID from LapCorrections");
    s.line("order by CorrID desc");
    QSqlQuery q = s.exec();
    row.corrID = q.next() ? FieldInt(q, "CorrID") + 1 : 1;
    // Ends the select before the insert runs on the same connection.
    q.finish();
    // ShortName, Reason and Who are cut to 12, 60 and 30 characters to fit the columns.
    SqlInsert(db, "LapCorrections")
        .set("CorrID", row.corrID)
        .set("TourID", row.tourID)
        .set("TabID", row.tabID)
        .set("RaceID", row.raceID)
        .set("Heat", row.heat)
        .set("Track", row.track)
        .set("ShortName", row.shortName.left(12))
        .set("Verb", int32_t(row.verb))
        .set("PassSeq", row.passSeq)
        .set("SplitAt", row.splitAt)
        .set("Reason", row.reason.left(60))
        .set("Who", row.who.left(30))
        .set("Datum", row.datum.isValid() ? QVariant(row.datum) : QVariant())
        .set("Undone", row.undone)
        .exec();
    transaction.commit();
    return row.corrID;
}

void SetUndone(TDatabase& db, int32_t corrID, bool undone) {
    SqlStatement s(db);
    s.line("update LapCorrections set Undone=", SqlParam(undone));
    s.line("where CorrID=", corrID);
    s.exec();
}

std::vector<Row> Run(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID) {
    SqlStatement s(db);
    s.line("select * from LapCorrections");
    s.line("where TourID=", tourID);
    s.line("and TabID=", tabID);
    s.line("and RaceID=", raceID);
    s.line("order by CorrID");
    QSqlQuery q = s.exec();
    std::vector<Row> out;
    while (q.next())
        out.push_back(readRow(q));
    return out;
}

Row Find(const TDatabase& db, int32_t corrID) {
    SqlStatement s(db);
    s.line("select * from LapCorrections where CorrID=", corrID);
    QSqlQuery q = s.exec();
    // An unknown CorrID gives a default Row, so callers test corrID for 0.
    return q.next() ? readRow(q) : Row{};
}

void RemoveRun(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID) {
    SqlStatement s(db);
    s.line("delete from LapCorrections");
    s.line("where TourID=", tourID);
    s.line("and TabID=", tabID);
    s.line("and RaceID=", raceID);
    s.exec();
}

// Keeps the rows' order.
std::vector<Row> InForce(const std::vector<Row>& rows) {
    std::vector<Row> out;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out),
                 [](const Row& r) { return !r.undone; });
    return out;
}

QString VerbText(Verb verb) {
    switch (verb) {
    case Verb::Split:
        return QCoreApplication::translate("LapCorrections", "geteilt");
    case Verb::Remove:
        return QCoreApplication::translate("LapCorrections", "Durchfahrt entfernt");
    case Verb::ThrowOut:
        return QCoreApplication::translate("LapCorrections", "gestrichen");
    }
    return QString();
}

QString FootLine(const Row& row, int32_t passTicks) {
    QString what = VerbText(row.verb);
    // A negative passTicks leaves out the bracketed lap time.
    if (passTicks >= 0)
        what += QStringLiteral(" (") + LapTimeText(passTicks) + QLatin1Char(')');
    // After %1 and %2 are filled, the five-argument arg fills %3 to %7 in order: name, verb,
    // reason, who and the date in the locale's short format.
    return QCoreApplication::translate("LapCorrections", "* Lauf %1, Bahn %2, %3: %4, %5 (%6, %7)")
        .arg(row.heat)
        .arg(row.track)
        .arg(row.shortName, what, row.reason, row.who,
             QLocale().toString(row.datum, QLocale::ShortFormat));
}

// First-seen order, each name once; undone rows don't count.
QStringList CorrectedDrivers(const std::vector<Row>& rows) {
    QStringList names;
    for (const Row& r : rows)
        if (!r.undone && !names.contains(r.shortName))
            names << r.shortName;
    return names;
}

} // namespace LapCorrections
