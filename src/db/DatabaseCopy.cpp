/*
 * Copies every schema table from one open database into another inside one transaction on the
 * target. When replacing is allowed, it first empties target tables that hold rows. Rows are read
 * with an explicit column list in schema order and written with one SqlInsert per row, each value
 * converted by its declared column type.
 */
#include "DatabaseCopy.h"

#include "DatabaseSchema.h"
#include "DbTransaction.h"
#include "SqlInsert.h"
#include "TDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <stdexcept>

namespace {
QVariant carried(const QVariant& value, ColumnType type) {
    // Null stays null for any type, rather than becoming 0, false or an empty text.
    if (value.isNull())
        return value;
    switch (type) {
    case ColumnType::Int:
        return value.toInt();
    case ColumnType::Bit:
        return value.toBool();
    case ColumnType::DateTime:
        return value.toDateTime();
    case ColumnType::Currency:
    case ColumnType::Float:
        return value.toDouble();
    // VarChar, Char and Memo columns arrive here as text.
    default:
        return value.toString();
    }
}

int rowCount(const TDatabase& db, const char* table) {
    QSqlQuery q = db.exec(QStringLiteral("select count(*) from ") + QLatin1String(table));
    return q.next() ? q.value(0).toInt() : 0;
}
} // namespace

int DatabaseCopy::Copy(TDatabase& from, TDatabase& to, bool replace) {
    // Runs before the transaction opens, so whatever it does to the target lies outside it.
    to.CheckDatabase();
    DbTransaction transaction(to);
    for (const SchemaTable& table : DatabaseSchema::tables()) {
        if (rowCount(to, table.name) == 0)
            continue;
        // Without replace, the first non-empty table throws before anything has been deleted,
        // since deletion happens only on the replace path.
        if (!replace)
            throw std::runtime_error(
                QCoreApplication::translate("DatabaseCopy",
                                            "Die Ziel-Datenbank ist nicht leer (Tabelle %1); "
                                            "--replace ersetzt ihren Inhalt.")
                    .arg(QLatin1String(table.name))
                    .toStdString());
        to.exec(QStringLiteral("delete from ") + QLatin1String(table.name));
    }
    int copied = 0;
    for (const SchemaTable& table : DatabaseSchema::tables()) {
        QStringList names;
        for (const SchemaColumn& column : table.columns)
            names << QLatin1String(column.name);
        QSqlQuery rows = from.exec(QStringLiteral("select ") + names.join(QLatin1Char(',')) +
                                   QStringLiteral(" from ") + QLatin1String(table.name));
        while (rows.next()) {
            SqlInsert insert(to, QLatin1String(table.name));
            // Index i matches both the select list and table.columns, because names was built from
            // the columns in order.
            for (int i = 0; i < int(table.columns.size()); ++i)
                insert.set(names[i], carried(rows.value(i), table.columns[size_t(i)].type));
            insert.exec();
            ++copied;
        }
    }
    // copied counts rows over all tables; for example, 3 tournaments plus 40 drivers gives 43.
    transaction.commit();
    return copied;
}
