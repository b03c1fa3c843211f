/*
 * Checks the field readers on one RecordingDatabase that initTestCase fills once under a German
 * default locale. It holds a full and an all-NULL Drivers row, Races rows with date and time, date
 * only, time only and no date, and one Tracks row. Each data row runs its query through
 * SqlStatement, steps to the first row and reaches one reader through read(). That way a single
 * table of expected QVariants covers conversions between types, NULLs, aggregates and dates. Error
 * rows run the reader inside ErrorScope and check the recorded message and whether a DbError or a
 * ConvertError was thrown.
 */
#include "ConvertError.h"
#include "DateTexts.h"
#include "DbError.h"
#include "DbTestSupport.h"
#include "FieldReaders.h"
#include "SqlInsert.h"
#include "SqlStatement.h"

#include <QLocale>
#include <QTest>

namespace {
// Selects the reader under test; Q_DECLARE_METATYPE below lets it serve as a QTest data column.
enum Reader { Text, Int, Float, Bool, Stamp, Laps };
}
Q_DECLARE_METATYPE(Reader)

// The readers on rows written through the program's own statements, German
// number and date formats.
class tst_FieldReaders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Restores the C locale so the German default set in initTestCase doesn't outlast this test
    // object.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    void readers_data();
    void readers();
    void errorsReachTheCaller_data();
    void errorsReachTheCaller();
    void notOnARowReadsAsNull();

private:
    QVariant read(Reader reader, const QSqlQuery& q, const QString& column);
    // Shared by every slot: rows are written once and the tests only read, apart from clearing the
    // recorded error lists.
    RecordingDatabase m_r;
};

void tst_FieldReaders::initTestCase() {
    // Expected texts such as 12,05 and 14.03.2004 follow this locale, which is set before any row
    // is written.
    QLocale::setDefault(QLocale("de_DE"));
    m_r.open();
    m_r.db.CheckDatabase();
    // One row of values and one of NULLs in the tables with every type.
    SqlInsert(m_r.db, "Drivers")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("ShortName", "Max")
        .set("Name", "Max Mustermann")
        .set("Starts", 3)
        .set("Laps", 12.05)
        .set("Inaktiv", true)
        .set("Handicap", -2)
        .set("Grp", "A")
        .exec();
    // Only the keys are set, so every other column of this row is NULL for the NULL cases.
    SqlInsert(m_r.db, "Drivers").set("TourID", 1).set("TabID", 1).set("ShortName", "Null").exec();
    SqlInsert(m_r.db, "Races")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("RaceID", 1)
        .set("Datum", DateTimeValue("14.03.2004 14:05"))
        .set("RaceTime", "00:03:00")
        .exec();
    // A date without a time, read back as midnight; race 3 holds only a time and race 4 no date at
    // all.
    SqlInsert(m_r.db, "Races")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("RaceID", 2)
        .set("Datum", DateTimeValue("14.03.2004"))
        .exec();
    SqlInsert(m_r.db, "Races")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("RaceID", 3)
        .set("Datum", DateTimeValue("14:05"))
        .exec();
    SqlInsert(m_r.db, "Races").set("TourID", 1).set("TabID", 1).set("RaceID", 4).exec();
    SqlInsert(m_r.db, "Tracks")
        .set("TourID", 1)
        .set("TabID", 1)
        .set("RaceID", 1)
        .set("Track", 2)
        .set("ShortName", "Max")
        .set("BestSpeed", 21.5)
        .set("BestTime", "01:23.456")
        .exec();
}

// Wraps each reader's result in a QVariant so one data column can hold expectations of every type.
QVariant tst_FieldReaders::read(Reader reader, const QSqlQuery& q, const QString& column) {
    switch (reader) {
    case Text:
        return FieldText(q, column);
    case Int:
        return FieldInt(q, column);
    case Float:
        return FieldFloat(q, column);
    case Bool:
        return FieldBool(q, column);
    case Stamp:
        return FieldDateTimeText(q, column);
    case Laps:
        return FieldLaps(q, column);
    }
    return QVariant();
}

void tst_FieldReaders::readers_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("column");
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QVariant>("expected");
    const QString max = "select * from drivers where shortname='Max'";
    const QString nul = "select * from drivers where shortname='Null'";
    QTest::newRow("text") << max << "Name" << Text << QVariant("Max Mustermann");
    // Column lookup ignores case.
    QTest::newRow("column name in any case") << max << "NAME" << Text << QVariant("Max Mustermann");
    QTest::newRow("char") << max << "Grp" << Text << QVariant("A");
    QTest::newRow("int") << max << "Handicap" << Int << QVariant(-2);
    QTest::newRow("int as text") << max << "Handicap" << Text << QVariant("-2");
    // Reading a float column as text gives the German decimal comma.
    QTest::newRow("laps as text") << max << "Laps" << Text << QVariant("12,05");
    QTest::newRow("laps as float") << max << "Laps" << Float << QVariant(12.05);
    QTest::newRow("laps as int") << max << "Laps" << Int << QVariant(12);
    QTest::newRow("bit") << max << "Inaktiv" << Bool << QVariant(true);
    QTest::newRow("bit as int") << max << "Inaktiv" << Int << QVariant(1);
    // A bit column reads as 1 through Int and as True through Text.
    QTest::newRow("bit as text") << max << "Inaktiv" << Text << QVariant("True");
    QTest::newRow("float") << "select * from tracks"
                           << "BestSpeed" << Float << QVariant(21.5);
    QTest::newRow("float as text") << "select * from tracks"
                                   << "BestSpeed" << Text << QVariant("21,5");
    QTest::newRow("number text as int") << "select RaceTime, '42' as n from races where raceid=1"
                                        << "n" << Int << QVariant(42);
    // Two Drivers rows exist, so count(*) is 2.
    QTest::newRow("aggregate") << "select count(*) as scount, sum(laps) as lsum from drivers"
                               << "scount" << Int << QVariant(2);
    // A full stop is a decimal point like the comma, never a grouping.
    QTest::newRow("text with comma") << "select '1,5' as n"
                                     << "n" << Float << QVariant(1.5);
    QTest::newRow("text with full stop") << "select '1.5' as n"
                                         << "n" << Float << QVariant(1.5);
    QTest::newRow("full stop before three digits") << "select '1.500' as n"
                                                   << "n" << Float << QVariant(1.5);
    // Only the full row has laps, and sum skips the NULL row, so the sum is 12.05.
    QTest::newRow("laps sum") << "select count(*) as scount, sum(laps) as lsum from drivers"
                              << "lsum" << Laps << QVariant(12.05);

    // NULLs read as the type's empty value rather than an invalid QVariant: empty text, 0, 0.0 or
    // false.
    QTest::newRow("NULL text") << nul << "Name" << Text << QVariant("");
    QTest::newRow("NULL int") << nul << "Handicap" << Int << QVariant(0);
    QTest::newRow("NULL float") << nul << "Laps" << Float << QVariant(0.0);
    QTest::newRow("NULL bool") << nul << "Inaktiv" << Bool << QVariant(false);
    QTest::newRow("NULL date") << "select * from races where raceid=4"
                               << "Datum" << Stamp << QVariant("");
    // No Finish rows are written in this test, so the sum is NULL and FieldLaps gives 0.0.
    QTest::newRow("NULL sum") << "select sum(laps) as lsum from finish"
                              << "lsum" << Laps << QVariant(0.0);

    const QString race = "select * from races where raceid=";
    // Stored from 14:05 and read back with seconds.
    QTest::newRow("date with time") << race + "1"
                                    << "Datum" << Stamp << QVariant("14.03.2004 14:05:00");
    QTest::newRow("date with time as text") << race + "1"
                                            << "Datum" << Text << QVariant("14.03.2004 14:05:00");
    // Midnight drops the time part entirely.
    QTest::newRow("midnight") << race + "2"
                              << "Datum" << Stamp << QVariant("14.03.2004");
    QTest::newRow("midnight as text") << race + "2"
                                      << "Datum" << Text << QVariant("14.03.2004");
    // A time alone leaves no date part in the text.
    QTest::newRow("less than a day") << race + "3"
                                     << "Datum" << Stamp << QVariant("14:05:00");
    // Date text in a plain char column is parsed too and gets seconds added.
    QTest::newRow("date text in a char column") << "select '14.03.2004 09:30' as d"
                                                << "d" << Stamp << QVariant("14.03.2004 09:30:00");
}

void tst_FieldReaders::readers() {
    QFETCH(QString, query);
    QFETCH(QString, column);
    QFETCH(Reader, reader);
    QFETCH(QVariant, expected);
    QSqlQuery q = SqlStatement(m_r.db).line(query).exec();
    // Without this step the readers would see no row and give NULL values, as notOnARowReadsAsNull
    // shows.
    QVERIFY(q.next());
    const QVariant got = read(reader, q, column);
    QCOMPARE(got, expected);
    // The record overloads read the same.
    if (reader == Text)
        QCOMPARE(FieldText(q.record(), column), expected.toString());
}

void tst_FieldReaders::errorsReachTheCaller_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("column");
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<bool>("databaseError");
    QTest::addColumn<QString>("message");
    const QString max = "select * from drivers where shortname='Max'";
    // databaseError picks the expected exception type: DbError for a missing column, ConvertError
    // for text that won't convert.
    QTest::newRow("unknown column")
        << max << "Nope" << Int << true << "Das Feld 'Nope' fehlt in der Abfrage.";
    // The missing column is reported even when the row's values are NULL, so the lookup comes
    // before the NULL check.
    QTest::newRow("unknown column, NULL row")
        << "select * from drivers where shortname='Null'"
        << "Nope" << Text << true << "Das Feld 'Nope' fehlt in der Abfrage.";
    QTest::newRow("text as int") << max << "Name" << Int << false
                                 << "'Max Mustermann' ist keine gültige ganze Zahl.";
    QTest::newRow("text as float")
        << max << "Grp" << Float << false << "'A' ist keine gültige Zahl.";
    // inf and nan are refused even though they name special doubles.
    QTest::newRow("infinity as float")
        << "select 'inf' as n"
        << "n" << Float << false << "'inf' ist keine gültige Zahl.";
    QTest::newRow("nan as float") << "select 'nan' as n"
                                  << "n" << Float << false
                                  << "'nan' ist keine gültige Zahl.";
    // A full stop and a comma together are refused rather than read as grouping.
    QTest::newRow("grouped thousands as float")
        << "select '1.500,5' as n"
        << "n" << Float << false << "'1.500,5' ist keine gültige Zahl.";
    // The Bool reader reports the same message as the Int reader.
    QTest::newRow("text as bool") << max << "Grp" << Bool << false
                                  << "'A' ist keine gültige ganze Zahl.";
    QTest::newRow("text as date") << max << "Name" << Stamp << false
                                  << "'Max Mustermann' ist kein gültiges Datum mit Uhrzeit.";
    // 3000000000 is above the 32-bit maximum of 2147483647 and is refused rather than wrapped.
    QTest::newRow("too big for 32 bits")
        << "select 3000000000 as n"
        << "n" << Int << false << "'3000000000' ist keine gültige ganze Zahl.";
}

void tst_FieldReaders::errorsReachTheCaller() {
    QFETCH(QString, query);
    QFETCH(QString, column);
    QFETCH(Reader, reader);
    QFETCH(bool, databaseError);
    QFETCH(QString, message);
    QSqlQuery q = SqlStatement(m_r.db).line(query).exec();
    QVERIFY(q.next());
    // The recorded errors are shared across rows and are cleared, so exactly this row's one
    // message is compared.
    m_r.errors.clear();
    m_r.errorTypes.clear();
    // ErrorScope runs the lambda, catches what it throws and returns false. QFAIL is reached only
    // if the reader returns normally.
    const bool finished = m_r.db.ErrorScope([&] {
        read(reader, q, column);
        QFAIL("no error");
    });
    QVERIFY(!finished);
    QCOMPARE(m_r.errors, QStringList(message));
    // Compares the dynamic type recorded for the first error, so a ConvertError can't pass for a
    // DbError.
    const std::type_index type(databaseError ? typeid(DbError) : typeid(ConvertError));
    QVERIFY(m_r.errorTypes.front() == type);
}

void tst_FieldReaders::notOnARowReadsAsNull() {
    QSqlQuery q =
        SqlStatement(m_r.db).line("select * from drivers where shortname='Nobody'").exec();
    QVERIFY(!q.next());
    // Off any row, known columns read as 0 and as null text.
    QCOMPARE(FieldInt(q, "Starts"), 0);
    QCOMPARE(FieldText(q, "Name"), QString());
    // An unknown column still throws DbError, so the column check doesn't depend on a current row.
    QVERIFY_THROWS_EXCEPTION(DbError, FieldInt(q, "Nope"));
}

QTEST_GUILESS_MAIN(tst_FieldReaders)
#include "tst_FieldReaders.moc"
