#pragma once

#include "SqlDialect.h"

#include <QString>
#include <QStringList>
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

// The eight tables of the competition database and the track records, in the order the start-up
// check creates them, and the statements that create them. The program never
// alters an existing table, so this is the whole schema.
class DatabaseSchema {
public:
    static const std::vector<SchemaTable>& tables();
    // The table of that name (any case), or nullptr.
    static const SchemaTable* table(const QString& name);

    // The CREATE TABLE statement as its lines, one column per line.
    static QStringList createTableLines(const SchemaTable& table, const SqlDialect& dialect);
    // The CREATE INDEX statements, each sent on its own.
    static QStringList createIndexStatements(const SchemaTable& table);

    // The declared type of a column (names in any case); empty for a column
    // that is not part of the schema (expressions, aliases).
    static std::optional<ColumnType> columnType(const QString& table, const QString& column);
};
