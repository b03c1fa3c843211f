#pragma once

#include <QString>

class QSqlTableModel;
class TDatabase;

// What the editable grids' table models share, on the program's connection
// and the GUI thread.

// The table as the engine spells it: PostgreSQL folds unquoted names to
// lower case, and a table model quotes the name it is given.
QString EngineTableName(const TDatabase& db, const QString& name);

// Writes every pending edit of `model` in one transaction. When the engine
// refuses, nothing is stored (the rows written before the failure are rolled
// back), the model reads its rows again as the table holds them, and a
// DbError says why.
void PostModel(TDatabase& db, QSqlTableModel& model);
