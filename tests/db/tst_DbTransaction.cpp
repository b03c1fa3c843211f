/*
 * Checks how a DbTransaction scope on the test case's connection decides what stays in NameList.
 * Each test writes rows through addName and ends its scopes by commit, plain destruction, a thrown
 * exception or a statement the engine refuses, then reads transactionDepth() and the sorted
 * names(). Nested scopes must count their level and roll back only their own work while the outer
 * scope keeps taking statements. Most tests end by opening a new transaction to show that the
 * ended scope left the connection usable.
 */
#include "DbError.h"
#include "DbTestSupport.h"
#include "DbTransaction.h"
#include "SqlInsert.h"
#include "TDatabase.h"

#include <QTest>
#include <stdexcept>

// The transaction scope on SQLite and on PostgreSQL: what survives which end
// of a scope, nested scopes, and refusals by the engine.
class tst_DbTransaction : public EngineTestCase {
    Q_OBJECT
public:
    using EngineTestCase::EngineTestCase;

private slots:
    void endOfScopeDecidesWhatStays_data();
    void endOfScopeDecidesWhatStays();
    void innerScopeEndsWithoutEndingTheOuter_data();
    void innerScopeEndsWithoutEndingTheOuter();
    void refusedCommitThrowsAndLeavesNothing();
    void closedConnectionCannotBegin();
    void misuseIsRefused();

private:
    // A second call with a name already present is how the fail cases make the engine refuse a
    // statement.
    void addName(const QString& name) { SqlInsert(db(), "NameList").set("ShortName", name).exec(); }
    QStringList names() {
        QStringList result;
        QSqlQuery q = db().exec("select shortname from namelist order by shortname");
        while (q.next())
            result << q.value(0).toString();
        return result;
    }
};

void tst_DbTransaction::endOfScopeDecidesWhatStays_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("committed") << "commit" << QStringList{"A", "B"};
    QTest::newRow("destroyed without commit") << "drop" << QStringList{};
    QTest::newRow("left by an exception") << "throw" << QStringList{};
    // PostgreSQL refuses every further statement of a failed transaction:
    // the scope must still end it cleanly.
    QTest::newRow("failing statement") << "fail" << QStringList{};
}

void tst_DbTransaction::endOfScopeDecidesWhatStays() {
    QFETCH(QString, ending);
    QFETCH(QStringList, kept);
    try {
        // The scope is declared inside the try, so on throw and fail its destructor runs during
        // unwinding, before the catch, and must end the transaction by itself.
        DbTransaction t(db());
        QCOMPARE(db().transactionDepth(), 1);
        addName("A");
        addName("B");
        // Inserting A again makes the engine refuse the statement, which must surface as an
        // exception caught below.
        if (ending == "fail")
            addName("A");
        if (ending == "throw")
            throw std::runtime_error("work failed");
        if (ending == "commit")
            t.commit();
    } catch (const std::runtime_error&) {
        QVERIFY(ending == "throw" || ending == "fail");
    }
    // Zero after every ending shows that the scope's end closed the transaction, with or without a
    // commit.
    QCOMPARE(db().transactionDepth(), 0);
    QCOMPARE(names(), kept);

    // The connection is free for the next transaction.
    DbTransaction next(db());
    addName("C");
    next.commit();
    // Only C is added here, so committed expects A, B, C and every other ending expects just C.
    QCOMPARE(names(), kept + QStringList{"C"});
}

void tst_DbTransaction::innerScopeEndsWithoutEndingTheOuter_data() {
    QTest::addColumn<QString>("innerEnding");
    QTest::addColumn<bool>("outerCommits");
    QTest::addColumn<QStringList>("kept");
    // B survives only when both scopes commit. A and C need just the outer commit, and an outer
    // drop discards even the committed inner work.
    QTest::newRow("both committed") << "commit" << true << QStringList{"A", "B", "C"};
    QTest::newRow("inner dropped") << "drop" << true << QStringList{"A", "C"};
    QTest::newRow("inner statement failed") << "fail" << true << QStringList{"A", "C"};
    QTest::newRow("inner committed, outer dropped") << "commit" << false << QStringList{};
}

void tst_DbTransaction::innerScopeEndsWithoutEndingTheOuter() {
    QFETCH(QString, innerEnding);
    QFETCH(bool, outerCommits);
    QFETCH(QStringList, kept);
    {
        DbTransaction outer(db());
        addName("A");
        try {
            DbTransaction inner(db());
            QCOMPARE(inner.level(), 2);
            addName("B");
            if (innerEnding == "fail")
                addName("A");
            if (innerEnding == "commit")
                inner.commit();
        } catch (const DbError&) {
            QCOMPARE(innerEnding, QString("fail"));
        }
        QCOMPARE(db().transactionDepth(), 1);
        addName("C"); // the outer transaction still takes work
        if (outerCommits)
            outer.commit();
    }
    QCOMPARE(db().transactionDepth(), 0);
    QCOMPARE(names(), kept);
}

void tst_DbTransaction::refusedCommitThrowsAndLeavesNothing() {
    // A deferred constraint is checked only by the commit.
    QSqlQuery q(db().database());
    QVERIFY(q.exec("pragma foreign_keys=on") || m_engine == TestEngine::PostgreSQL);
    QVERIFY(q.exec("create table fkparent (id integer primary key)"));
    QVERIFY(q.exec("create table fkchild (id integer references fkparent(id) "
                   "deferrable initially deferred)"));
    {
        DbTransaction t(db());
        addName("A");
        // No parent row 7 exists, yet this insert passes because the check waits for the commit.
        db().exec("insert into fkchild (id) values (7)");
        // The refused commit throws DbError, and the scope's destructor must still roll back A and
        // free the connection.
        QVERIFY_THROWS_EXCEPTION(DbError, t.commit());
    }
    QCOMPARE(db().transactionDepth(), 0);
    QCOMPARE(names(), QStringList{});
    DbTransaction next(db());
    addName("B");
    next.commit();
    QCOMPARE(names(), QStringList{"B"});
}

void tst_DbTransaction::closedConnectionCannotBegin() {
    TDatabase closed;
    // A default-constructed TDatabase must refuse to begin with DbError, and the failed
    // constructor must leave the depth at 0.
    QVERIFY_THROWS_EXCEPTION(DbError, DbTransaction t(closed));
    QCOMPARE(closed.transactionDepth(), 0);
}

void tst_DbTransaction::misuseIsRefused() {
    DbTransaction outer(db());
    {
        DbTransaction inner(db());
        // An outer commit while an inner scope is open throws std::logic_error and leaves both
        // scopes usable, as the commits below show.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, outer.commit());
        inner.commit();
        // A second commit of the same scope is refused as well.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, inner.commit());
    }
    outer.commit();
    QCOMPARE(db().transactionDepth(), 0);
}

KARTELLO_ENGINE_TEST_MAIN(tst_DbTransaction)
#include "tst_DbTransaction.moc"
