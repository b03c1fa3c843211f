#include "SqlTableModels.h"

#include "DbError.h"
#include "DbTransaction.h"
#include "TDatabase.h"

#include <QSqlError>
#include <QSqlTableModel>

QString EngineTableName(const TDatabase& db, const QString& name) {
    for (const QString& t : db.tableNames()) {
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    return name;
}

void PostModel(TDatabase& db, QSqlTableModel& model) {
    QSqlError error;
    {
        DbTransaction transaction(db);
        if (model.submitAll()) {
            transaction.commit();
            return;
        }
        error = model.lastError();
    }
    // The model counts the rows written before the failure as stored, but
    // the rollback has undone them: show what the table really holds.
    model.select();
    throw DbError(error);
}
