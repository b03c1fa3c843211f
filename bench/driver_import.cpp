// Times the CSV import of a club's driver list into the global list: 5,000
// drivers (and a second file of the same drivers, which are all refused as
// already there) into a list that already holds 300. Runs on SQLite in a
// temporary folder and, when KARTELLO_TEST_PGHOST names a PostgreSQL server,
// again there in a schema of its own. Prints the median of the runs and the
// statements each import issued.
//
//   bench/driver_import [repeats]

#include "DbTestSupport.h"
#include "DriverCsv.h"
#include "SqlInsert.h"
#include "TDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int Listed = 300;
constexpr int Imported = 5000;

QByteArray file() {
    QByteArray bytes("Kurzname;Name;Fahrzeug;Handicap\r\n");
    for (int i = 0; i < Imported; ++i)
        bytes += QStringLiteral("Fahrer%1;\"Vorname%1 Nachname\";\"Käfer; Bj. %2\";%3\r\n")
                     .arg(i, 4, 10, QLatin1Char('0'))
                     .arg(60 + i % 30)
                     .arg(i % 7 - 3)
                     .toUtf8();
    return bytes;
}

void fill(TDatabase& db) {
    db.database().transaction();
    for (int i = 0; i < Listed; ++i)
        SqlInsert(db, "NameList").set("ShortName", QStringLiteral("Club%1").arg(i)).exec();
    db.database().commit();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void run(TestEngine engine, const char* label, int repeats) {
    const QByteArray bytes = file();
    std::vector<double> reading, fresh, again;
    int statements = 0;
    for (int r = 0; r < repeats; ++r) {
        EngineDatabase d;
        const QString why = d.openEmpty(engine);
        if (!why.isEmpty()) {
            std::printf("%s: %s\n", label, qPrintable(why));
            return;
        }
        fill(d.db);
        d.statements.clear();
        QElapsedTimer t;
        t.start();
        const DriverCsv::Reading read = DriverCsv::Read(bytes);
        reading.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const DriverCsv::ImportReport added = DriverCsv::Import(d.db, bytes);
        fresh.push_back(t.nsecsElapsed() / 1e6);
        statements = int(d.statements.size());
        t.restart();
        const DriverCsv::ImportReport refused = DriverCsv::Import(d.db, bytes);
        again.push_back(t.nsecsElapsed() / 1e6);
        if (added.accepted != Imported || refused.rejected.size() != Imported)
            std::printf("%s: unexpected result (%d added, %d refused)\n", label, added.accepted,
                        int(refused.rejected.size()));
    }
    std::printf("%-11s %5d drivers read      %9.1f ms  (the file alone)\n", label, Imported,
                median(reading));
    std::printf("%-11s %5d drivers added     %9.1f ms  (%d statements)\n", label, Imported,
                median(fresh), statements);
    std::printf("%-11s %5d drivers refused   %9.1f ms\n", label, Imported, median(again));
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::printf("CSV import of %d drivers into a list of %d, median of %d runs\n", Imported, Listed,
                repeats);
    run(TestEngine::SQLite, "SQLite", repeats);
    const QString why = engineMissing(TestEngine::PostgreSQL);
    if (why.isEmpty())
        run(TestEngine::PostgreSQL, "PostgreSQL", repeats);
    else
        std::printf("PostgreSQL: %s\n", qPrintable(why));
    return 0;
}
