/*
 * Holds the competition database's layout as data: each table with its columns (name, type,
 * length, NOT NULL), primary-key constraint and extra indices, built once and handed out by
 * reference. From that list it looks up tables and column types without regard to case. It writes
 * the lines of a create table statement and the create index statements, leaving type names to the
 * SQL dialect. It also judges whether a database's tables belong to this program by comparing
 * their columns.
 */
#include "DatabaseSchema.h"

#include <QCoreApplication>
#include <QSet>

namespace {
using T = ColumnType;

// Table order here is the order in which callers such as the database copy walk the tables. Each
// column entry is name, type, length and NOT NULL, with length 0 for types that take none.
std::vector<SchemaTable> buildTables() {
    std::vector<SchemaTable> t;
    // Key columns are declared NOT NULL and named again, comma-separated, in keyColumns, here just
    // "ShortName".
    t.push_back({"NameList",
                 {{"ShortName", T::VarChar, 12, true},
                  {"Name", T::VarChar, 30, false},
                  {"Car", T::VarChar, 20, false},
                  {"Handicap", T::Int, 0, false}},
                 "PK_Namelist",
                 "ShortName",
                 {}});
    t.push_back({"Tournaments",
                 {{"TourID", T::Int, 0, true},
                  {"Name", T::VarChar, 40, false},
                  {"Comment", T::Memo, 0, false}},
                 "PK_TOURNAMENTS",
                 "TourID",
                 {}});
    t.push_back({"TabNames",
                 {{"TourID", T::Int, 0, true},
                  {"TabID", T::Int, 0, true},
                  {"Name", T::VarChar, 40, false},
                  {"Datum", T::DateTime, 0, false},
                  {"RaceTime", T::Char, 8, false}},
                 "PK_TABNAMES",
                 "TourID,TabID",
                 {}});
    // Index columns are a comma list placed verbatim into the create index statement.
    t.push_back({"TDrivers",
                 {{"TourID", T::Int, 0, true},
                  {"ShortName", T::VarChar, 12, true},
                  {"Name", T::VarChar, 30, false},
                  {"Car", T::VarChar, 20, false},
                  {"Races", T::Int, 0, false},
                  {"Starts", T::Int, 0, false},
                  {"Laps", T::Currency, 0, false},
                  {"Points", T::Int, 0, false},
                  {"Inaktiv", T::Bit, 0, false},
                  {"Place", T::Int, 0, false},
                  {"Handicap", T::Int, 0, false}},
                 "PK_TDRIVERS",
                 "TourID,ShortName",
                 {{"TDrivers_Laps", "TourID,Laps,Races"}}});
    // Drivers carries two indices, and createIndexStatements emits one statement for each.
    t.push_back(
        {"Drivers",
         {{"TourID", T::Int, 0, true},
          {"TabID", T::Int, 0, true},
          {"ShortName", T::VarChar, 12, true},
          {"Name", T::VarChar, 30, false},
          {"Car", T::VarChar, 20, false},
          {"Starts", T::Int, 0, false},
          {"Laps", T::Currency, 0, false},
          {"Points", T::Int, 0, false},
          {"Inaktiv", T::Bit, 0, false},
          {"Place", T::Int, 0, false},
          {"Handicap", T::Int, 0, false},
          {"Grp", T::Char, 1, false}},
         "PK_DRIVERS",
         "TourID,TabID,ShortName",
         {{"Drivers_Laps", "TourID,TabID,Laps,Starts"}, {"Drivers_Grp", "TourID,TabID,Grp"}}});
    // Name1 to Name8 are eight fixed slots of 12 characters, the same length as ShortName
    // elsewhere.
    t.push_back({"Races",
                 {{"TourID", T::Int, 0, true},
                  {"TabID", T::Int, 0, true},
                  {"RaceID", T::Int, 0, true},
                  {"Datum", T::DateTime, 0, false},
                  {"RaceTime", T::Char, 8, false},
                  {"Name1", T::VarChar, 12, false},
                  {"Name2", T::VarChar, 12, false},
                  {"Name3", T::VarChar, 12, false},
                  {"Name4", T::VarChar, 12, false},
                  {"Name5", T::VarChar, 12, false},
                  {"Name6", T::VarChar, 12, false},
                  {"Name7", T::VarChar, 12, false},
                  {"Name8", T::VarChar, 12, false}},
                 "PK_RACES",
                 "TourID,TabID,RaceID",
                 {}});
    t.push_back({"Finish",
                 {{"TourID", T::Int, 0, true},
                  {"TabID", T::Int, 0, true},
                  {"RaceID", T::Int, 0, true},
                  {"ShortName", T::VarChar, 12, true},
                  {"Name", T::VarChar, 30, false},
                  {"Car", T::VarChar, 20, false},
                  {"Laps", T::Currency, 0, false},
                  {"Points", T::Int, 0, false},
                  {"Inaktiv", T::Bit, 0, false},
                  {"Place", T::Int, 0, false}},
                 "PK_FINISH",
                 "TourID,TabID,RaceID,ShortName",
                 {}});
    // Tracks is keyed by five columns, as LapPasses is; Laps here is Int, whereas TDrivers,
    // Drivers and Finish keep Laps as Currency.
    t.push_back({"Tracks",
                 {{"TourID", T::Int, 0, true},
                  {"TabID", T::Int, 0, true},
                  {"RaceID", T::Int, 0, true},
                  {"Track", T::Int, 0, true},
                  {"ShortName", T::VarChar, 12, true},
                  {"Name", T::VarChar, 40, false},
                  {"Car", T::VarChar, 20, false},
                  {"Laps", T::Int, 0, false},
                  {"BestTime", T::Char, 12, false},
                  {"BestSpeed", T::Float, 0, false},
                  {"AVSpeed", T::Float, 0, false},
                  {"Points", T::Int, 0, false}},
                 "PK_TRACKS",
                 "TourID,TabID,RaceID,Track,ShortName",
                 {{"Tracks_Laps", "TourID,TabID,RaceID,Laps"},
                  {"Tracks_Names", "TourID,TabID,ShortName,RaceID"}}});
    // Beyond the competition tables: the history of track records, one row
    // for every lap that beat its lane's record (TrackRecords.h). Kept as
    // history, not as the best alone, so that a lap taken back later gives
    // the record before it back.
    t.push_back({"TrackRecords",
                 {{"RecordID", T::Int, 0, true},
                  {"Mode", T::Int, 0, true},
                  {"LapLength", T::Int, 0, true},
                  {"Track", T::Int, 0, true},
                  {"LapTime", T::Int, 0, true},
                  {"ShortName", T::VarChar, 12, false},
                  {"Name", T::VarChar, 30, false},
                  {"Car", T::VarChar, 20, false},
                  {"Datum", T::DateTime, 0, false},
                  {"TourID", T::Int, 0, false},
                  {"TabID", T::Int, 0, false},
                  {"RaceID", T::Int, 0, false},
                  {"Heat", T::Int, 0, false},
                  {"TabName", T::VarChar, 40, false},
                  {"Struck", T::Bit, 0, false}},
                 "PK_TRACKRECORDS",
                 "RecordID",
                 {{"TrackRecords_Best", "Mode,LapLength,Track,LapTime"}}});
    // The lap audit: every sensor contact of a heat with what the program
    // made of it (LapPasses.h), and the race director's corrections of a
    // lane's laps, each a row of its own that an undo marks rather than
    // deletes, so the history of a result stays readable.
    t.push_back({"LapPasses",
                 {{"TourID", T::Int, 0, true},
                  {"TabID", T::Int, 0, true},
                  {"RaceID", T::Int, 0, true},
                  {"Heat", T::Int, 0, true},
                  {"Seq", T::Int, 0, true},
                  {"Track", T::Int, 0, false},
                  {"ShortName", T::VarChar, 12, false},
                  {"Ticks", T::Int, 0, false},
                  {"Kind", T::Int, 0, false},
                  {"LapTime", T::Int, 0, false}},
                 "PK_LAPPASSES",
                 "TourID,TabID,RaceID,Heat,Seq",
                 {}});
    // Only CorrID is NOT NULL, so the run columns may be null; the LapCorrections_Run index covers
    // TourID, TabID and RaceID.
    t.push_back({"LapCorrections",
                 {{"CorrID", T::Int, 0, true},
                  {"TourID", T::Int, 0, false},
                  {"TabID", T::Int, 0, false},
                  {"RaceID", T::Int, 0, false},
                  {"Heat", T::Int, 0, false},
                  {"Track", T::Int, 0, false},
                  {"ShortName", T::VarChar, 12, false},
                  {"Verb", T::Int, 0, false},
                  {"PassSeq", T::Int, 0, false},
                  {"SplitAt", T::Int, 0, false},
                  {"Reason", T::VarChar, 60, false},
                  {"Who", T::VarChar, 30, false},
                  {"Datum", T::DateTime, 0, false},
                  {"Undone", T::Bit, 0, false}},
                 "PK_LAPCORRECTIONS",
                 "CorrID",
                 {{"LapCorrections_Run", "TourID,TabID,RaceID"}}});
    // Returned once by value; tables() keeps the only copy.
    return t;
}
} // namespace

const std::vector<SchemaTable>& DatabaseSchema::tables() {
    // Built on first use and kept for the program's life, so the pointers that table() returns
    // stay valid.
    static const std::vector<SchemaTable> all = buildTables();
    return all;
}

const SchemaTable* DatabaseSchema::table(const QString& name) {
    for (const SchemaTable& t : tables()) {
        // Matching ignores case, so "namelist" and "NAMELIST" both find NameList; an unknown name
        // gives nullptr.
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QStringList DatabaseSchema::createTableLines(const SchemaTable& table, const SqlDialect& dialect) {
    QStringList lines;
    lines << QStringLiteral("create table %1 (").arg(QLatin1String(table.name));
    // Every column line ends in a comma because the CONSTRAINT line always follows and closes the
    // parenthesis.
    for (const SchemaColumn& c : table.columns) {
        // A negative field width left-aligns and pads to 12 characters, so "TourID" is followed by
        // six spaces and the columns line up; a longer name is not cut.
        lines << QStringLiteral("%1 %2 %3,")
                     .arg(QLatin1String(c.name), -12)
                     .arg(dialect.typeName(c.type, c.length), -12)
                     .arg(c.notNull ? QLatin1String("NOT NULL") : QLatin1String("NULL"));
    }
    // Example: "CONSTRAINT PK_TOURNAMENTS PRIMARY KEY (TourID))", where the second parenthesis
    // closes the create table. The lines are returned unjoined.
    lines << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2))")
                 .arg(QLatin1String(table.keyName), QLatin1String(table.keyColumns));
    return lines;
}

QStringList DatabaseSchema::createIndexStatements(const SchemaTable& table) {
    QStringList statements;
    // Tables without indices, such as NameList, give an empty list; TDrivers gives "create index
    // TDrivers_Laps on TDrivers (TourID,Laps,Races)".
    for (const SchemaIndex& i : table.indices) {
        statements << QStringLiteral("create index %1 on %2 (%3)")
                          .arg(QLatin1String(i.name), QLatin1String(table.name),
                               QLatin1String(i.columns));
    }
    return statements;
}

std::optional<ColumnType> DatabaseSchema::columnType(const QString& table, const QString& column) {
    const SchemaTable* t = DatabaseSchema::table(table);
    if (!t)
        return std::nullopt;
    // Column names match without regard to case; an unknown table or column gives nullopt.
    for (const SchemaColumn& c : t->columns) {
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.type;
    }
    return std::nullopt;
}

QString DatabaseSchema::ForeignReason(const QStringList& tables,
                                      const std::function<QStringList(const QString&)>& columnsOf) {
    // anyOwn records whether at least one name is a schema table; foreign names are skipped here
    // and only matter when none is known.
    bool anyOwn = false;
    for (const QString& name : tables) {
        const SchemaTable* own = table(name);
        if (!own)
            continue;
        anyOwn = true;
        QSet<QString> present;
        // Names are upper-cased on both sides so the engine's spelling of a column name does not
        // matter; columns the schema does not know are ignored.
        for (const QString& column : columnsOf(name))
            present.insert(column.toUpper());
        QStringList missing;
        for (const SchemaColumn& c : own->columns) {
            if (!present.contains(QString::fromLatin1(c.name).toUpper()))
                missing << QLatin1String(c.name);
        }
        // Stops at the first known table, in the order given, that lacks columns, and names all
        // its missing ones; a Tracks table without BestSpeed and AVSpeed lists both.
        if (!missing.isEmpty()) {
            return QCoreApplication::translate("DatabaseSchema",
                                               "Der Tabelle %1 fehlen die Spalten %2.")
                .arg(name, missing.join(QStringLiteral(", ")));
        }
    }
    if (!anyOwn && !tables.isEmpty()) {
        // At most five names are shown, so seven foreign tables give the first five followed by
        // "…".
        QStringList shown = tables.mid(0, 5);
        if (tables.size() > shown.size())
            shown << QStringLiteral("…");
        return QCoreApplication::translate("DatabaseSchema",
                                           "Sie enthält nur fremde Tabellen (%1).")
            .arg(shown.join(QStringLiteral(", ")));
    }
    // Empty when the list is empty or every known table has all its columns, even if foreign
    // tables sit beside them.
    return QString();
}
