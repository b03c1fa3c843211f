#pragma once

#include "FieldReaders.h"
#include "SqlInsert.h"
#include "SqlStatement.h"
#include "TDatabase.h"

#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <exception>
#include <typeindex>
#include <vector>

// Names of the schema objects of an SQLite file ("table" or "index"), in
// creation order; SQLite's own automatic indices left out.
inline QStringList sqliteObjects(const TDatabase& db, const char* type) {
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("select name from sqlite_master where type=? "
                             "and name not like 'sqlite_%' order by rowid"));
    q.addBindValue(QString::fromLatin1(type));
    if (!q.exec())
        return {QStringLiteral("<query failed>")};
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// A database file in a fresh temporary working directory, with every statement
// and every reported error recorded.
struct RecordingDatabase {
    QTemporaryDir dir;
    TDatabase db;
    QStringList statements;
    QStringList errors; // what() of every reported error
    std::vector<std::type_index> errorTypes;

    RecordingDatabase() {
        db.setStatementObserver([this](const QString& s) { statements << s; });
        db.setErrorReporter([this](const std::exception& e) {
            errors << QString::fromStdString(e.what());
            errorTypes.push_back(std::type_index(typeid(e)));
        });
    }
    void open() { db.open(dir.path()); }
    // The first line of every recorded statement.
    QStringList heads() const {
        QStringList result;
        for (const QString& s : statements)
            result << s.section(QLatin1Char('\n'), 0, 0).trimmed();
        return result;
    }
    // Runs SQL directly on the connection, bypassing the recorder.
    void raw(const QString& sql) {
        QSqlQuery q(db.database());
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
};

// Stores one Finish row per laps value (runs 1, 2, ...) of driver "Max" in one
// transaction (only to keep the tests quick; the program uses none).
inline void writeFinishLaps(TDatabase& db, int tourId, const std::vector<double>& laps) {
    QVERIFY(db.database().transaction());
    for (size_t i = 0; i < laps.size(); ++i) {
        SqlInsert(db, "Finish")
            .set("TourID", tourId)
            .set("TabID", 1)
            .set("RaceID", int(i) + 1)
            .set("ShortName", "Max")
            .set("Laps", laps[i])
            .exec();
    }
    QVERIFY(db.database().commit());
}

// Count and laps sum of driver "Max", read as the totals recomputation does.
inline std::pair<int, double> finishTotals(TDatabase& db, int tourId) {
    SqlStatement s(db);
    s.line("select count(raceid) as scount,sum(laps) as lsum  from finish");
    s.line("where tourid=", tourId);
    s.line("and shortname=", SqlParam("Max"));
    QSqlQuery q = s.exec();
    if (!q.next())
        return {-1, 0.0};
    return {FieldInt(q, "scount"), FieldLaps(q, "lsum")};
}
