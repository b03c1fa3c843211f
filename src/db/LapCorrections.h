#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TDatabase;

// The race director's corrections of a lane's laps in the database: table
// LapCorrections, one row for every correction made, never deleted. An undo
// marks its row Undone (and a redo clears the mark), so that the history of a
// run's result stays readable. The laps themselves are derived from the
// heat's pass log (LapPasses) and the rows not undone; this file only keeps
// the rows. Free functions on the GUI thread; errors throw DbError.
namespace LapCorrections {

// What a correction does to the lap that ends with the pass it names. The
// numbers are stored, never renumber them.
enum class Verb : int32_t {
    Split = 1,   // a pass was missed: the too-long lap becomes two
    Remove = 2,  // the pass never happened: the laps on either side become one
    ThrowOut = 3 // the lap happened but does not count (a penalty)
};

struct Row {
    int32_t corrID = 0; // given by Store
    int32_t tourID = 0;
    int32_t tabID = 0;
    int32_t raceID = 0;
    int32_t heat = 0;
    int32_t track = 0; // lane 1 to 8
    QString shortName;
    Verb verb = Verb::Split;
    int32_t passSeq = 0; // LapPasses.Seq of the pass the correction acts on
    int32_t splitAt = 0; // Split: ms of the heat clock of the missed pass, 0 = midpoint
    QString reason;
    QString who;
    QDateTime datum;
    bool undone = false;
};

// Appends the row, numbered after the highest CorrID present; returns the
// number. Inside the caller's transaction when there is one.
int32_t Store(TDatabase& db, Row row);
// Marks a row undone (or takes the mark back).
void SetUndone(TDatabase& db, int32_t corrID, bool undone);
// The rows of a run, undone ones too, in CorrID order.
std::vector<Row> Run(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID);
// One row; corrID 0 in the result when there is none.
Row Find(const TDatabase& db, int32_t corrID);
// Removes the rows of a run (the run was discarded or deleted).
void RemoveRun(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID);

// The rows that are in force: not undone.
std::vector<Row> InForce(const std::vector<Row>& rows);

// The verb as lists and reports name it ("geteilt", translated).
QString VerbText(Verb verb);
// One line for a report's foot: heat, lane, driver, verb with the moment of
// the pass on the heat clock (`passTicks`, negative: unknown), reason, who
// and when.
QString FootLine(const Row& row, int32_t passTicks);
// The short names with a correction in force in the run.
QStringList CorrectedDrivers(const std::vector<Row>& rows);

} // namespace LapCorrections
