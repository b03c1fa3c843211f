#pragma once

#include "SqlDialect.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

struct SchemaColumn {
    const char* name;
    ColumnType type;
    int length; // varchar and char only
    bool notNull;
};

struct SchemaIndex {
    const char* name;
    const char* columns; // comma-separated, as written in the statement
};

struct SchemaTable {
    const char* name;
    std::vector<SchemaColumn> columns;
    const char* keyName;
    const char* keyColumns;
    std::vector<SchemaIndex> indices;
};

// The eight tables of the competition database, the track records and the
// lap audit's two, in the order the start-up check creates them, and the
// statements that create them. The program never alters an existing table,
// so this is the whole schema.
class DatabaseSchema {
public:
    static const std::vector<SchemaTable>& tables();
    // The table of that name (any case), or nullptr.
    static const SchemaTable* table(const QString& name);

    // The CREATE TABLE statement as its lines, one column per line.
    static QStringList createTableLines(const SchemaTable& table, const SqlDialect& dialect);
    // The CREATE INDEX statements, each sent on its own.
    static QStringList createIndexStatements(const SchemaTable& table);

    // Whether a database holding `tables` is one of this program's, before
    // anything is created in it: empty when it is (or holds no table yet);
    // else, in the active language, what shows that it is not: a table of
    // a schema name that lacks one of the schema's columns (`columnsOf`
    // gives a table's columns as the engine spells them), or tables of
    // which none is the program's.
    static QString ForeignReason(const QStringList& tables,
                                 const std::function<QStringList(const QString&)>& columnsOf);

    // The declared type of a column (names in any case); empty for a column
    // that is not part of the schema (expressions, aliases).
    static std::optional<ColumnType> columnType(const QString& table, const QString& column);
};
