/*
 * Checks TDriverTableModel against a fresh SQLite database for each test. init() seeds NameList
 * with one driver, short name "Max" with handicap 2, and cleanup() drops the connection. Built
 * with tournament 0, the model edits NameList; built with 3, it edits the tdrivers rows whose
 * tourid is 3. Edits stay in the model until post(), which either writes them or throws
 * ValidationError or DbError and leaves the table unchanged.
 */
#include "AdminTestSupport.h"
#include "DbError.h"
#include "FieldReaders.h"
#include "TDriverTableModel.h"
#include "ValidationError.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace AdminTestSupport;

// The editable driver lists without a window: the rules of setData, the
// presets of a tournament's new driver, and post() by the rows it leaves.
class tst_TDriverTableModel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rules_data();
    void rules();
    void editsPassTheModelTester();
    void newTournamentDriverIsPresetAndStored();
    void duplicateOfAnUnpostedRowIsRefused();
    void rowWithoutShortNameIsNotPosted();
    void refusedPostStoresNothing();

private:
    // Each row joins four fields with "|" and puts the handicap last, as "Max|||2" shows.
    QStringList globalRows() { return AdminTestSupport::globalListRows(m_r->db); }
    std::unique_ptr<EngineDatabase> m_r;
};

void tst_TDriverTableModel::init() {
    m_r = std::make_unique<EngineDatabase>();
    // openEmpty returns an error text, which is empty on success.
    QCOMPARE(m_r->openEmpty(TestEngine::SQLite), QString());
    SqlInsert(m_r->db, "NameList").set("ShortName", "Max").set("Handicap", 2).exec();
}

void tst_TDriverTableModel::cleanup() {
    m_r.reset();
}

void tst_TDriverTableModel::rules_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::addColumn<QString>("why");    // part of the refusal
    using M = TDriverTableModel;
    QTest::newRow("short name as typed") << int(M::ShortName) << "O'Neill"
                                         << "O'Neill"
                                         << "";
    // Blanks around a short name are trimmed before it is stored.
    QTest::newRow("blanks around") << int(M::ShortName) << " Zoë "
                                   << "Zoë"
                                   << "";
    QTest::newRow("12 chars") << int(M::ShortName) << "Łukasz-12345"
                              << "Łukasz-12345"
                              << "";
    // Thirteen characters pass the limit of 12. The non-ASCII first letter counts as one
    // character, as the 12-character row shows.
    QTest::newRow("13 chars") << int(M::ShortName) << "Łukasz-123456"
                              << ""
                              << "12";
    QTest::newRow("empty") << int(M::ShortName) << "  "
                           << ""
                           << "leer";
    // The seeded row already holds this short name, so the edit is refused.
    QTest::newRow("duplicate") << int(M::ShortName) << "Max"
                               << ""
                               << "schon vergeben";
    QTest::newRow("name 30") << int(M::Name) << QString(30, 'n') << QString(30, 'n') << "";
    QTest::newRow("name 31") << int(M::Name) << QString(31, 'n') << ""
                             << "30";
    QTest::newRow("car 21") << int(M::Car) << QString(21, 'c') << ""
                            << "20";
    QTest::newRow("handicap") << int(M::Handicap) << " -3"
                              << "-3"
                              << "";
    // An empty handicap is stored as 0 instead of being refused.
    QTest::newRow("handicap empty") << int(M::Handicap) << ""
                                    << "0"
                                    << "";
    // A decimal is refused, while " -3" with a blank and a sign is accepted.
    QTest::newRow("handicap text") << int(M::Handicap) << "2.5"
                                   << ""
                                   << "ganze Zahl";
}

void tst_TDriverTableModel::rules() {
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QFETCH(QString, why);
    TDriverTableModel model(m_r->db, 0);
    model.select();
    QSignalSpy refused(&model, &TDriverTableModel::Refused);
    const int row = model.rowCount();
    QVERIFY(model.insertRow(row));
    // Other columns need a short name first; a row without one makes post() throw, as
    // rowWithoutShortNameIsNotPosted shows.
    if (column != TDriverTableModel::ShortName)
        QVERIFY(model.setData(model.index(row, model.modelColumn(TDriverTableModel::ShortName)),
                              "Neu"));
    // modelColumn maps the Column enum to the model's column index, so the test does not depend on
    // the column layout.
    const QModelIndex cell = model.index(row, model.modelColumn(TDriverTableModel::Column(column)));
    const bool accepted = model.setData(cell, value);
    // An empty expected value marks a refusal. A refused setData must emit Refused exactly once
    // and leave its text in refusal().
    QCOMPARE(accepted, !stored.isEmpty());
    if (!accepted) {
        QVERIFY2(model.refusal().contains(why), qPrintable(model.refusal()));
        QCOMPARE(refused.count(), 1);
        return;
    }
    model.post();
    // Leaving out the seeded row makes the query land on the newly posted one.
    QSqlQuery q = m_r->db.exec("select * from namelist where shortname<>'Max'");
    QVERIFY(q.next());
    // The array is indexed by the Column value, so its order must follow the enum: short name,
    // name, car, handicap.
    const char* names[] = {"shortname", "name", "car", "handicap"};
    QCOMPARE(FieldText(q, names[column]), stored);
}

void tst_TDriverTableModel::editsPassTheModelTester() {
    TDriverTableModel model(m_r->db, 0);
    // The tester checks each change the model signals and reports any inconsistency as a QtTest
    // failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.select();
    QCOMPARE(model.headerData(model.modelColumn(TDriverTableModel::Car), Qt::Horizontal).toString(),
             QString("Fahrzeug"));
    // Row 1 comes after the single seeded row.
    QVERIFY(model.insertRow(1));
    QVERIFY(model.setData(model.index(1, 0), "Eva"));
    model.post();
    // Row 0 is the seeded row. After the second post() only the new row is left.
    QVERIFY(model.removeRow(0));
    model.sortBy(TDriverTableModel::Name);
    model.post();
    QCOMPARE(globalRows(), QStringList{"Eva|||"}); // a new row starts empty
}

void tst_TDriverTableModel::newTournamentDriverIsPresetAndStored() {
    // Tournament 3 is given one driver, so the model shows one row.
    fillTournament(m_r->db, 3, {"Max"});
    TDriverTableModel model(m_r->db, 3);
    model.sortBy(TDriverTableModel::Handicap, true);
    model.select();
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(model.insertRow(1));
    QVERIFY(model.setData(model.index(1, model.modelColumn(TDriverTableModel::ShortName)), "Ann"));
    model.post();
    // The new driver is stored in tdrivers with the model's tournament id, its counters preset to
    // 0 and not inactive.
    QSqlQuery q = m_r->db.exec("select * from tdrivers where shortname='Ann'");
    QVERIFY(q.next());
    QCOMPARE(FieldInt(q, "tourid"), 3);
    for (const char* c : {"races", "starts", "points", "place", "handicap"})
        QCOMPARE(FieldText(q, c), QString("0"));
    QCOMPARE(FieldBool(q, "inaktiv"), false);
    QCOMPARE(globalRows(), QStringList{"Max|||2"}); // the global list is another table
}

void tst_TDriverTableModel::duplicateOfAnUnpostedRowIsRefused() {
    TDriverTableModel model(m_r->db, 0);
    model.select();
    model.insertRow(1);
    model.insertRow(2);
    QVERIFY(model.setData(model.index(1, 0), "Eva"));
    // The duplicate check also covers rows that are not yet posted.
    QVERIFY(!model.setData(model.index(2, 0), "Eva"));
    // A row may take its own name again, so the check leaves out the row being edited.
    QVERIFY(model.setData(model.index(1, 0), "Eva")); // its own name again is fine
}

void tst_TDriverTableModel::rowWithoutShortNameIsNotPosted() {
    TDriverTableModel model(m_r->db, 0);
    model.select();
    model.insertRow(1);
    QVERIFY(model.setData(model.index(1, model.modelColumn(TDriverTableModel::Name)), "Eva"));
    // The refused post keeps the model dirty, so the typed edit is not lost.
    QVERIFY_THROWS_EXCEPTION(ValidationError, model.post());
    QVERIFY(model.isDirty());
    QCOMPARE(globalRows(), QStringList{"Max|||2"});
}

void tst_TDriverTableModel::refusedPostStoresNothing() {
    // The trigger lets "Good" through and aborts "Bad". The checks below require that neither
    // remains, so the successful first insert must not be kept either.
    m_r->raw("create trigger refuse_bad before insert on namelist when new.shortname='Bad' "
             "begin select raise(abort, 'insert refused'); end");
    TDriverTableModel model(m_r->db, 0);
    model.select();
    for (const char* name : {"Good", "Bad"}) {
        const int row = model.rowCount();
        model.insertRow(row);
        QVERIFY(model.setData(model.index(row, 0), name));
    }
    // The aborted insert surfaces as DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, model.post());
    QCOMPARE(globalRows(), QStringList{"Max|||2"});
    QCOMPARE(model.rowCount(), 1); // shows what the table holds
}

QTEST_GUILESS_MAIN(tst_TDriverTableModel)
#include "tst_TDriverTableModel.moc"
