#pragma once

#include "DbTestSupport.h"
#include "SqlInsert.h"
#include "SqlStatement.h"
#include "TDatabase.h"

#include <QString>
#include <QTest>
#include <stdexcept>

// A competition database for lining up runs, with the whole schema, on the
// engine the test class runs on (Engine(): a file in a temporary folder, or
// a schema of its own on the test server): tournament 1, race table 1.
//
//   group A: Anna, Ben, Cleo (least starts 2)
//   group B: Dora .. Ida, six active drivers with 1 start each, and the
//            inactive Jan with 0 starts;
//            tournament places by points: Ida, Hugo, Gus, Finn, Emil, Dora
//   group C: O'Neil (an apostrophe in the short name), 5 starts
//   race table 2 holds Otto of group B with 0 starts, who must not count.
//
// The stored tournament places are stale (reversed), so that only a
// renumbering gives the order by points.
struct LineUpFixture {
    static constexpr int TourID = 1;
    static constexpr int TabID = 1;

    // The engine of the fixtures made from now on; the test classes that run
    // on both engines set it before each test.
    static TestEngine& Engine() {
        static TestEngine engine = TestEngine::SQLite;
        return engine;
    }

    // Makes `engine` the fixtures' engine; empty text when a database can be
    // opened on it, else why not (the caller skips).
    static QString Use(TestEngine engine) {
        Engine() = engine;
        QString why = engineMissing(engine);
        if (why.isEmpty())
            why = EngineDatabase().openEmpty(engine);
        return why;
    }

    EngineDatabase r;
    TDatabase& db = r.db;

    LineUpFixture() {
        const QString why = r.openEmpty(Engine());
        if (!why.isEmpty())
            throw std::runtime_error(why.toStdString());
        Seed(db);
    }

    // Writes the drivers above into a database with the schema.
    static void Seed(TDatabase& db) {
        struct Row {
            const char* shortName;
            const char* group;
            int starts;
            int points;
            bool inactive;
            int tabID;
        };
        const Row rows[] = {
            {"Anna", "A", 2, 95, false, 1},  {"Ben", "A", 2, 15, false, 1},
            {"Cleo", "A", 3, 5, false, 1},   {"Dora", "B", 1, 40, false, 1},
            {"Emil", "B", 1, 50, false, 1},  {"Finn", "B", 1, 60, false, 1},
            {"Gus", "B", 1, 70, false, 1},   {"Hugo", "B", 1, 80, false, 1},
            {"Ida", "B", 1, 90, false, 1},   {"Jan", "B", 0, 99, true, 1},
            {"O'Neil", "C", 5, 10, false, 1}, {"Otto", "B", 0, 1, false, 2},
        };
        int stalePlace = 20;
        for (const Row& r : rows) {
            const QString name = QString::fromUtf8(r.shortName);
            if (r.tabID == 1) {
                SqlInsert(db, QStringLiteral("TDrivers"))
                    .set("TourID", TourID)
                    .set("ShortName", name)
                    .set("Name", name + QStringLiteral(" Full"))
                    .set("Points", r.points)
                    .set("Place", stalePlace--)
                    .exec();
            }
            SqlInsert(db, QStringLiteral("Drivers"))
                .set("TourID", TourID)
                .set("TabID", r.tabID)
                .set("ShortName", name)
                .set("Name", name + QStringLiteral(" Full"))
                .set("Car", name + QStringLiteral("'s car"))
                .set("Starts", r.starts)
                .set("Inaktiv", r.inactive)
                .set("Grp", QString::fromUtf8(r.group))
                .exec();
        }
        // Otto is in the tournament too (for the join), with no points.
        SqlInsert(db, QStringLiteral("TDrivers"))
            .set("TourID", TourID)
            .set("ShortName", QStringLiteral("Otto"))
            .set("Points", 0)
            .exec();
    }

    void setStarts(const QString& shortName, int starts) {
        SqlStatement s(db);
        s.line("update drivers set starts=", starts);
        s.line("where shortname=", SqlParam(shortName));
        s.exec();
    }
};
