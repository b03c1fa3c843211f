#pragma once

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
