#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class TDatabase;

// Appends one row: "insert into <table> (<columns>) values (?, ...)" with
// every value bound. Takes the place of appending a row to an open table and
// posting it.
//
//   SqlInsert(db, "Races").set("TourID", tourID).set("Datum", DateTimeValue(text)).exec();
//
// Laps values are set as RoundLaps(v); booleans as bool; a null QVariant
// writes NULL.
class SqlInsert {
public:
    SqlInsert(const TDatabase& db, const QString& table) : m_db(db), m_table(table) {}

    SqlInsert& set(const QString& column, const QVariant& value) {
        m_columns << column;
        m_values << value;
        return *this;
    }

    QString text() const;
    // Throws DbError.
    void exec() const;

private:
    const TDatabase& m_db;
    QString m_table;
    QStringList m_columns;
    QVariantList m_values;
};
