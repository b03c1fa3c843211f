#pragma once

#include <QStringList>

class TDatabase;

// Indices that let the totals of one driver over a whole tournament be read
// without scanning every result of the tournament (Finish and Drivers by
// tournament and short name). Created at start-up when missing, next to the
// schema's own indices; existing tables are not altered. GUI thread.

// Creates the missing ones; throws DbError when the engine refuses.
void CreateStandingsIndices(const TDatabase& db);
// Their names, as created.
const QStringList& StandingsIndexNames();
