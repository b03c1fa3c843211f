/*
 * Copies a filled season between an SQLite file database and a PostgreSQL server, in both
 * directions, through DatabaseCopy::Copy. Each copy is checked by turning every row of every
 * schema table into sorted text and comparing source with target. The test then adds a row to the
 * source and checks two things: a second copy into the filled target throws and changes nothing,
 * and a copy told to replace makes the target equal the source. The test is skipped when no
 * PostgreSQL server is at hand, both in initTestCase and when the server is opened.
 */
#include "DatabaseCopy.h"
#include "DatabaseSchema.h"
#include "DbTestSupport.h"
#include "HeatRecording.h"

#include <QLocale>
#include <QTest>
#include <algorithm>

// Copying the file database to a server and back, checked by the rows in
// the target.
class tst_DatabaseCopy : public QObject {
    Q_OBJECT
public:
    // Set before any test runs, so locale-dependent conversions use German formats; fillSeason's
    // date text is written in that form.
    tst_DatabaseCopy() { QLocale::setDefault(QLocale("de_DE")); }

private slots:
    void initTestCase() {
        const QString why = engineMissing(TestEngine::PostgreSQL);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void copiesEveryRowAndRefusesAFilledTarget_data();
    void copiesEveryRowAndRefusesAFilledTarget();
};

namespace {
// A season as the program writes it: a tournament, a race table, drivers
// with totals, and a finished run with its date, places and laps.
void fillSeason(TDatabase& db) {
    // The non-ASCII comment has to come back unchanged from the other engine for the row texts to
    // match.
    SqlInsert(db, "Tournaments").set("TourID", 1).set("Name", "Winter").set("Comment", "ä ö").exec();
    SqlInsert(db, "TabNames")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("Name", "Lauf 1")
        .set("Datum", QDateTime(QDate(2004, 3, 14), QTime(14, 5)))
        .set("RaceTime", "00:03:00")
        .exec();
    RunRecord run{1, 1, "00:03:00", 12.5, {}, {}};
    int place = 1;
    // Each name gets a Drivers row, a TDrivers row and a lane; place goes 1 then 2, so the laps
    // are 21 and 22.
    for (const char* name : {"Al", "bea"}) {
        SqlInsert(db, "Drivers")
            .set("TourID", 1)
            .set("TabID", 1)
            .set("ShortName", name)
            .set("Starts", 0)
            .set("Laps", 1.25)
            .set("Inaktiv", true)
            .exec();
        SqlInsert(db, "TDrivers").set("TourID", 1).set("ShortName", name).set("Laps", 0.5).exec();
        RecordedLane lane;
        lane.aktiv = true;
        lane.driverName = name;
        lane.laps = lane.lapsTotal = 20 + place;
        lane.segments = 7;
        lane.ticksBest = 4321;
        lane.place = place++;
        run.lanes.push_back(lane);
    }
    // A result of 0 means no run was stored, and the season would then lack its race rows.
    if (RecordRunEnd(db, run, 0, "14.03.2004 14:05") == 0)
        throw std::runtime_error("the run was not stored");
}

// Renders a value by its declared column type so that both engines yield the same text: booleans
// as true or false, dates in ISO form, and numbers with four decimals (1.25 becomes "1.2500").
// NULL is kept apart from an empty string.
QString text(const QVariant& v, ColumnType type) {
    if (v.isNull())
        return "NULL";
    switch (type) {
    case ColumnType::Bit:
        return v.toBool() ? "true" : "false";
    case ColumnType::DateTime:
        return v.toDateTime().toString(Qt::ISODate);
    case ColumnType::Currency:
    case ColumnType::Float:
        return QString::number(v.toDouble(), 'f', 4);
    default:
        return v.toString();
    }
}

// Every row of every table as text by the declared types, sorted.
QStringList contents(TDatabase& db) {
    QStringList rows;
    // The table name leads each row, so equal values in different tables stay distinct.
    for (const SchemaTable& table : DatabaseSchema::tables()) {
        QSqlQuery q = db.exec(QStringLiteral("select * from ") + table.name);
        while (q.next()) {
            QStringList values{table.name};
            for (const SchemaColumn& column : table.columns)
                values << text(q.value(column.name), column.type);
            rows << values.join('|');
        }
    }
    // Sorting removes any dependence on the order in which each engine returns rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}
} // namespace

void tst_DatabaseCopy::copiesEveryRowAndRefusesAFilledTarget_data() {
    QTest::addColumn<bool>("toServer");
    QTest::newRow("file to server") << true;
    QTest::newRow("server to file") << false;
}

void tst_DatabaseCopy::copiesEveryRowAndRefusesAFilledTarget() {
    QFETCH(bool, toServer);
    EngineDatabase file;
    EngineDatabase server;
    QCOMPARE(file.openEmpty(TestEngine::SQLite), QString());
    const QString why = server.openEmpty(TestEngine::PostgreSQL);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    TDatabase& from = toServer ? file.db : server.db;
    TDatabase& to = toServer ? server.db : file.db;
    fillSeason(from);
    // Confirms that fillSeason left no transaction open before the rows are read and copied.
    QVERIFY(from.transactionDepth() == 0);
    const QStringList season = contents(from);
    QCOMPARE(season.size(), 11); // 1 tournament, 1 table, 4 drivers, 1 race, 2 tracks, 2 finish

    // Copy returns the number of rows it wrote, here 11.
    QCOMPARE(DatabaseCopy::Copy(from, to, false), season.size());
    QCOMPARE(contents(to), season);

    // A second copy finds the target filled: refused, nothing doubled.
    SqlInsert(from, "Tournaments").set("TourID", 2).set("Name", "Sommer").exec();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, DatabaseCopy::Copy(from, to, false));
    QCOMPARE(contents(to), season);
    // Told to replace, the target becomes the source.
    QCOMPARE(DatabaseCopy::Copy(from, to, true), season.size() + 1);
    // After the replacing copy the target holds 12 rows, the new tournament included.
    QCOMPARE(contents(to), contents(from));
}

QTEST_GUILESS_MAIN(tst_DatabaseCopy)
#include "tst_DatabaseCopy.moc"
