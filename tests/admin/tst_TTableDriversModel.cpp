/*
 * Tests TTableDriversModel against a freshly emptied database for each test. init opens the
 * database for the engine given to the constructor, inserts three drivers (Ann and Bob in table 1,
 * Cleo in table 2), binds the model to table 1 in order 0 and selects. The tests edit cells
 * through setData and check refusals through both the Refused signal and refusal(). They also
 * check each column's flags, the text shown under a German default locale, row order, and what
 * post() writes. The stored and storedBool helpers read rows back with plain SQL, so the checks do
 * not depend on what the model caches.
 */
#include "AdminTestSupport.h"
#include "DbError.h"
#include "FieldReaders.h"
#include "RaceTables.h"
#include "TTableDriversModel.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace AdminTestSupport;

// The drivers of a race table without a window: the rules of the three
// edited columns, what the other five show, the orders, and post() by the
// rows it leaves; on both engines.
class tst_TTableDriversModel : public QObject {
    Q_OBJECT
public:
    // The engine is kept so that init can open the matching empty database for every test
    // function.
    explicit tst_TTableDriversModel(TestEngine engine) : m_engine(engine) {}

private slots:
    // The German locale is why laps read "12,05" and why the handicap "2,5" is treated as a
    // non-integer rather than as text.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Restores the C locale so the German default does not leak into whatever runs after this test
    // object.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    void init();
    void cleanup();

    void rules_data();
    void rules();
    void onlyHandicapGroupAndInactiveAreEdited();
    void shownValues();
    void onlyTheTableInTheChosenOrder();
    void postWritesTheRowAndKeepsThePlaces();
    void refusedPostStoresNothing();

private:
    void addDriver(int tab, const QString& name, int handicap, double laps, const QString& grp,
                   bool inaktiv = false);
    QString stored(const QString& name, const char* column);
    bool storedBool(const QString& name, const char* column);
    TestEngine m_engine;
    // Owns the connection used by both the model and the helpers, and collects database errors in
    // errors, which postWritesTheRowAndKeepsThePlaces expects to be empty.
    std::unique_ptr<EngineDatabase> m_r;
    std::unique_ptr<TTableDriversModel> m_model;
};

// Runs before every test function, so each one starts from the same three rows with no pending
// edit.
void tst_TTableDriversModel::init() {
    m_r = std::make_unique<EngineDatabase>();
    const QString why = m_r->openEmpty(m_engine);
    // openEmpty returns an empty string on success; any other text is the reason for skipping the
    // test.
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    // Only Ann and Bob belong to table 1; Cleo in table 2 must never appear while table 1 is
    // chosen.
    addDriver(1, "Ann", 2, 12.05, "A");
    // Bob is inactive and has no group, which gives the shown and refused-post checks a checked
    // box and an empty group to look at.
    addDriver(1, "Bob", 0, 30, "", true);
    addDriver(2, "Cleo", 1, 1, "B");
    m_model = std::make_unique<TTableDriversModel>(m_r->db);
    // The second argument picks the TabID: switching it to 2 later shows only Cleo.
    m_model->setRaceTable(1, 1);
    // With order 0, Ann is row 0 and Bob is row 1; every test relies on those row numbers.
    m_model->setOrderBy(RaceTables::DriversOrderBy(0));
    QVERIFY(m_model->select());
}

void tst_TTableDriversModel::cleanup() {
    // The model is dropped before the database because it holds m_r->db.
    m_model.reset();
    m_r.reset();
}

void tst_TTableDriversModel::addDriver(int tab, const QString& name, int handicap, double laps,
                                       const QString& grp, bool inaktiv) {
    // Points, Place and Starts are fixed; only the columns the tests inspect vary per driver.
    SqlInsert(m_r->db, "Drivers")
        .set("TourID", 1)
        .set("TabID", tab)
        .set("ShortName", name)
        .set("Name", name + " Name")
        .set("Car", "Car")
        .set("Starts", 3)
        .set("Laps", laps)
        .set("Points", 0)
        .set("Inaktiv", inaktiv)
        .set("Place", 0)
        .set("Handicap", handicap)
        .set("Grp", grp)
        .exec();
}

QString tst_TTableDriversModel::stored(const QString& name, const char* column) {
    QSqlQuery q = m_r->db.exec("select * from drivers where shortname=?", {name});
    return q.next() ? FieldText(q, QLatin1String(column)) : QStringLiteral("<none>");
}

bool tst_TTableDriversModel::storedBool(const QString& name, const char* column) {
    QSqlQuery q = m_r->db.exec("select * from drivers where shortname=?", {name});
    // A missing row reads as false, the same as an unset flag.
    return q.next() && FieldBool(q, QLatin1String(column));
}

void tst_TTableDriversModel::rules_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("kept"); // invalid: refused
    QTest::addColumn<QString>("why");   // part of the refusal
    using M = TTableDriversModel;
    // A leading blank is accepted ("-3" is kept as -3), an empty handicap becomes 0, and a group
    // letter is upper-cased, so "d" is kept as "D".
    QTest::newRow("handicap") << int(M::Handicap) << QVariant(" -3") << QVariant(-3) << "";
    QTest::newRow("handicap number") << int(M::Handicap) << QVariant(7) << QVariant(7) << "";
    QTest::newRow("handicap empty") << int(M::Handicap) << QVariant("") << QVariant(0) << "";
    QTest::newRow("handicap 2,5") << int(M::Handicap) << QVariant("2,5") << QVariant()
                                  << "keine ganze Zahl";
    QTest::newRow("group upper") << int(M::Grp) << QVariant("C") << QVariant("C") << "";
    QTest::newRow("group lower") << int(M::Grp) << QVariant("d") << QVariant("D") << "";
    // A lone blank clears the group; two letters, a digit or an umlaut are refused with the same
    // text.
    QTest::newRow("group none") << int(M::Grp) << QVariant(" ") << QVariant("") << "";
    QTest::newRow("group two") << int(M::Grp) << QVariant("AB") << QVariant()
                               << "kein einzelner Buchstabe";
    QTest::newRow("group digit") << int(M::Grp) << QVariant("1") << QVariant()
                                 << "kein einzelner Buchstabe";
    QTest::newRow("group umlaut") << int(M::Grp) << QVariant("ä") << QVariant()
                                  << "kein einzelner Buchstabe";
    QTest::newRow("inactive") << int(M::Inaktiv) << QVariant(true) << QVariant(true) << "";
}

void tst_TTableDriversModel::rules() {
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QVariant, kept);
    QFETCH(QString, why);
    // The spy is attached before setData so that it catches the one Refused emission a rejected
    // value must cause.
    QSignalSpy refused(m_model.get(), &TTableDriversModel::Refused);
    const QModelIndex cell =
        m_model->index(0, m_model->modelColumn(TTableDriversModel::Column(column)));
    const QVariant before = cell.data(Qt::EditRole);
    const bool ok = m_model->setData(cell, value);
    // An invalid kept value marks a row in which setData must return false.
    QCOMPARE(ok, kept.isValid());
    if (ok) {
        QCOMPARE(refused.count(), 0);
        QCOMPARE(cell.data(Qt::EditRole), kept);
    } else {
        QCOMPARE(refused.count(), 1);
        // A refusal must include the expected fragment, carry exactly refusal() as the signal
        // argument, and leave the cell as it was.
        QVERIFY2(m_model->refusal().contains(why), qPrintable(m_model->refusal()));
        QCOMPARE(refused.first().first().toString(), m_model->refusal());
        QCOMPARE(cell.data(Qt::EditRole), before);
    }
}

void tst_TTableDriversModel::onlyHandicapGroupAndInactiveAreEdited() {
    QAbstractItemModelTester tester(m_model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A model column that no Column value maps to has grid false; it must not be editable either,
    // but it is not probed with setData.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        bool grid = false;
        bool edited = false;
        for (int k = 0; k < TTableDriversModel::ColumnCount; ++k) {
            if (m_model->modelColumn(TTableDriversModel::Column(k)) == c) {
                grid = true;
                // The editable flag must agree with the static isEditable for every mapped column,
                // so flags and the column list cannot drift apart.
                edited = TTableDriversModel::isEditable(TTableDriversModel::Column(k));
            }
        }
        const QModelIndex cell = m_model->index(0, c);
        QCOMPARE(bool(m_model->flags(cell) & Qt::ItemIsEditable), edited);
        if (!edited && grid)
            QVERIFY(!m_model->setData(cell, "X"));
    }
    const QModelIndex starts = m_model->index(0, m_model->modelColumn(TTableDriversModel::Starts));
    QVERIFY(!m_model->setData(starts, 9));
    // A refused edit must not leave the model with a pending row.
    QVERIFY(!m_model->isDirty());
    // The inactive flag is a check box.
    const QModelIndex inaktiv =
        m_model->index(0, m_model->modelColumn(TTableDriversModel::Inaktiv));
    QVERIFY(m_model->flags(inaktiv) & Qt::ItemIsUserCheckable);
    QCOMPARE(inaktiv.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(m_model->setData(inaktiv, int(Qt::Checked), Qt::CheckStateRole));
    QCOMPARE(inaktiv.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The check-state role is honoured only on Inaktiv; Starts refuses it just as it refuses plain
    // values.
    QVERIFY(!m_model->setData(starts, int(Qt::Checked), Qt::CheckStateRole));
}

void tst_TTableDriversModel::shownValues() {
    using M = TTableDriversModel;
    // Returns the display role, the text a grid would paint.
    auto shown = [this](int row, M::Column c) {
        return m_model->index(row, m_model->modelColumn(c)).data();
    };
    QCOMPARE(shown(0, M::ShortName).toString(), QString("Ann"));
    QCOMPARE(shown(0, M::Laps).toString(), QString("12,05")); // "#0.00"
    // A whole number of laps still shows two decimals: 30 becomes "30,00".
    QCOMPARE(shown(1, M::Laps).toString(), QString("30,00"));
    QCOMPARE(shown(0, M::Grp).toString(), QString("A"));
    // The inactive column paints no text, only its check state, which is Checked for Bob.
    QCOMPARE(shown(1, M::Inaktiv), QVariant());
    QCOMPARE(m_model->index(1, m_model->modelColumn(M::Inaktiv)).data(Qt::CheckStateRole).toInt(),
             int(Qt::Checked));
    const int align =
        m_model->index(0, m_model->modelColumn(M::Grp)).data(Qt::TextAlignmentRole).toInt();
    // The vertical bits are masked off, so only the horizontal centring of the group is checked.
    QCOMPARE(align & int(Qt::AlignHorizontal_Mask), int(Qt::AlignHCenter));
    QStringList captions;
    for (int k = 0; k < M::ColumnCount; ++k)
        captions
            << m_model->headerData(m_model->modelColumn(M::Column(k)), Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList{"Fahrer", "Name", "Fahrzeug", "Starts", "Runden", "Handicap",
                                    "Grp", "Inaktiv"}));
}

void tst_TTableDriversModel::onlyTheTableInTheChosenOrder() {
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(m_model->rowOf("Bob"), 1);
    // Cleo is in table 2, so rowOf finds no row and returns -1.
    QCOMPARE(m_model->rowOf("Cleo"), -1);
    m_model->setOrderBy(RaceTables::DriversOrderBy(4)); // laps descending
    QVERIFY(m_model->select());
    // Bob's 30 laps are more than Ann's 12.05, so descending laps moves him to row 0.
    QCOMPARE(m_model->rowOf("Bob"), 0);
    m_model->setRaceTable(1, 2);
    // Changing the table takes effect only after another select().
    QVERIFY(m_model->select());
    QCOMPARE(m_model->rowCount(), 1);
    QCOMPARE(m_model->rowOf("Cleo"), 0);
}

void tst_TTableDriversModel::postWritesTheRowAndKeepsThePlaces() {
    using M = TTableDriversModel;
    // Handicap accepts the text "5", and the group "c" is stored upper-cased as checked below.
    QVERIFY(m_model->setData(m_model->index(0, m_model->modelColumn(M::Handicap)), "5"));
    QVERIFY(m_model->setData(m_model->index(0, m_model->modelColumn(M::Grp)), "c"));
    QVERIFY(m_model->setData(m_model->index(0, m_model->modelColumn(M::Inaktiv)), int(Qt::Checked),
                             Qt::CheckStateRole));
    // One row at a time: another row waits until this one is posted.
    const QModelIndex bob = m_model->index(1, m_model->modelColumn(M::Inaktiv));
    QVERIFY(!(m_model->flags(bob) & Qt::ItemIsEditable));
    // A grid closing a cell editor does not write the row yet.
    QVERIFY(m_model->submit());
    // Neither submit nor revert drops the pending edits: the table still holds handicap 2 and the
    // model stays dirty until post().
    m_model->revert();
    QCOMPARE(stored("Ann", "handicap"), QString("2"));
    QVERIFY(m_model->isDirty());
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    // post() writes the pending row without a model reset, and afterwards isDirty is false.
    m_model->post();
    QCOMPARE(reset.count(), 0); // the rows stay, and the grid's current row with them
    QVERIFY(!m_model->isDirty());
    QCOMPARE(stored("Ann", "handicap"), QString("5"));
    QCOMPARE(stored("Ann", "grp"), QString("C"));
    QVERIFY(storedBool("Ann", "inaktiv"));
    // Once Ann's row is posted, Bob's inactive cell becomes editable again.
    QVERIFY(m_model->setData(bob, int(Qt::Unchecked), Qt::CheckStateRole));
    m_model->post();
    QVERIFY(!storedBool("Bob", "inaktiv"));
    // Only the edited rows are written; Cleo's row in the other table keeps "B".
    QCOMPARE(stored("Cleo", "grp"), QString("B"));
    QCOMPARE(m_model->rowOf("Ann"), 0);
    QCOMPARE(m_model->index(0, m_model->modelColumn(M::Grp)).data().toString(), QString("C"));
    m_model->post(); // nothing pending: nothing written
    QCOMPARE(m_r->errors, QStringList{});
}

void tst_TTableDriversModel::refusedPostStoresNothing() {
    using M = TTableDriversModel;
    // refuseUpdates makes the update of Bob's row fail, so post() has to throw DbError.
    refuseUpdates(*m_r, "drivers", "Bob");
    QVERIFY(m_model->setData(m_model->index(1, m_model->modelColumn(M::Handicap)), 9));
    QVERIFY(m_model->setData(m_model->index(1, m_model->modelColumn(M::Grp)), "D"));
    QVERIFY_THROWS_EXCEPTION(DbError, m_model->post());
    // After the failure neither the group nor the handicap reaches the table.
    QCOMPARE(stored("Bob", "grp"), QString());
    QCOMPARE(stored("Bob", "handicap"), QString("0"));
    // The grid shows what the table holds.
    QVERIFY(!m_model->isDirty());
    QCOMPARE(m_model->index(1, m_model->modelColumn(M::Grp)).data().toString(), QString());
    QCOMPARE(m_model->index(1, m_model->modelColumn(M::Handicap)).data().toString(), QString("0"));
}

KARTELLO_ENGINE_TEST_MAIN(tst_TTableDriversModel)
#include "tst_TTableDriversModel.moc"
