#pragma once

#include "RunRecord.h"

#include <QString>
#include <cstdint>

class TDatabase;

// Writes what a run produces into the database: after every heat one
// Tracks row per raced lane and the heat's pass log (the first heat written
// also creates the run's Races row and its RaceID), at the end one Finish row per driver and the
// run's start and laps added to the driver's totals in Drivers and TDrivers;
// and removes the rows of a run that did not finish. Free functions, called
// by the heat run on the GUI thread.
//
// Every write runs in one transaction: a heat is stored whole or not at all,
// and so is a run's result. Failures are reported through the connection's
// error reporter; the functions then return as described.

// A run's result of one driver: whole laps plus the segments of the
// unfinished lap as hundredths (12 laps and 7 segments give 12.07).
// Segments outside 0 to 99 are taken as the nearest bound.
double LapsValue(int32_t lapsTotal, int32_t segments);
// Speed of the best lap in km/h; 0 when the best lap is shorter than a second
// (or there is none).
double BestLapSpeed(double trackLength, int32_t ticksBest);
// Average speed over the counted laps of the heat in km/h, the distance taken
// in whole metres; 0 when the best lap is shorter than a second.
double AverageSpeed(double trackLength, int32_t laps, int32_t ticksBest, int32_t ticksLapStart);

// Stores the heat just finished. raceID 0: the run has no Races row yet; one
// is made with the race table's highest RaceID + 1 (1 for the first run) and
// dateTimeText (short date, a blank, "hh:mm") as its date. Returns the run's
// RaceID: 0 when no tournament or race table is active, and after a failure
// the raceID passed in (0 for a new run, whose Races row then does not exist).
int32_t RecordHeat(TDatabase& db, const RunRecord& run, int32_t raceID,
                   const QString& dateTimeText);
// Stores the result of the run raceID: the Finish rows with the lanes' places
// and the totals. Nothing when no tournament or race table is active or
// raceID is 0.
void RecordRunResult(TDatabase& db, const RunRecord& run, int32_t raceID);
// The end of a run: RecordHeat of the last heat and RecordRunResult in one
// transaction, so that a failure part-way stores nothing of either (the
// heats stored before stay). The lanes' places must be set before. Returns
// the run's RaceID when all was stored, 0 otherwise.
int32_t RecordRunEnd(TDatabase& db, const RunRecord& run, int32_t raceID,
                     const QString& dateTimeText);
// As RecordHeat and RecordRunEnd, but a failure is thrown (DbError) instead
// of reported, for a caller that lets the operator try again. Nothing is
// stored then, as above. Return 0 when no tournament or race table is active.
int32_t WriteHeat(TDatabase& db, const RunRecord& run, int32_t raceID,
                  const QString& dateTimeText);
int32_t WriteRunEnd(TDatabase& db, const RunRecord& run, int32_t raceID,
                    const QString& dateTimeText);
// Removes the Races and Tracks rows and the pass log of a run that did not
// finish, together.
// Nothing when no race table is active or raceID is 0.
void DiscardRun(TDatabase& db, const RunRecord& run, int32_t raceID);
