#pragma once

#include <QString>

// The column types the schema is written in (the types of the original
// database): int, varchar(n), char(n), memo, datetime, currency, float, bit.
enum class ColumnType { Int, VarChar, Char, Memo, DateTime, Currency, Float, Bit };

// Everything that differs between the engines the program can run on, in one
// place: the names of the column types and the few statement forms that are
// not portable. The rest of the program writes plain SQL and lets this class
// adapt it.
class SqlDialect {
public:
    enum class Engine { SQLite, PostgreSQL };

    explicit SqlDialect(Engine engine = Engine::SQLite) : m_engine(engine) {}
    // The dialect of a Qt SQL driver name ("QSQLITE", "QPSQL"); unknown
    // drivers get SQLite's, the most forgiving.
    static SqlDialect forDriver(const QString& driverName);

    Engine engine() const { return m_engine; }

    // The engine's name of a schema type; `length` is used by VarChar and Char.
    //   int      INTEGER          both
    //   varchar  varchar(n)       both
    //   char     char(n) / varchar(n) (values come back unpadded on both)
    //   memo     TEXT             both
    //   datetime TIMESTAMP        both (SQLite keeps ISO text)
    //   currency NUMERIC(19,4)    both (SQLite stores a double: round on reading)
    //   float    REAL / DOUBLE PRECISION
    //   bit      BOOLEAN          both (SQLite stores 0 and 1)
    QString typeName(ColumnType type, int length = 0) const;

    // Adapts a statement to the engine: a leading "select top n" becomes
    // "select ... limit n" (standard since SQLite and PostgreSQL both lack TOP).
    QString mapStatement(const QString& text) const;

    // The query that lists the tables the connection's statements see, or
    // empty when the driver's own list is right. PostgreSQL's driver lists
    // every schema (others with their schema name); only the schema the
    // statements work in counts.
    QString tableNamesQuery() const;

private:
    Engine m_engine;
};
