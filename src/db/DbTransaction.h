#pragma once

#include <QString>

class TDatabase;

// One transaction on the program's connection, as a scope: the constructor
// begins it, commit() makes its work permanent, and the destructor rolls it
// back unless it was committed, so that an exception (or an early return)
// between the two leaves nothing of the work behind. Created on the stack by
// the operation that needs several statements to count as one; GUI thread,
// like the connection.
//
// On SQLite the transaction takes the write lock when it begins (BEGIN
// IMMEDIATE): a transaction that reads before it writes then waits for
// another writer up front, rather than failing at its first write because
// what it read has changed meanwhile.
//
// Nesting: a scope opened while another is open on the same connection is a
// savepoint inside the outer transaction. Committing it keeps its work as
// part of the outer transaction (the outer one still decides whether it
// lasts); destroying it uncommitted undoes only its own work, and the outer
// transaction goes on. So an operation that uses a transaction of its own can
// be called inside a larger one without ending it early.
class DbTransaction {
public:
    // Begins the transaction (or the savepoint); throws DbError on failure,
    // also when the connection is not open.
    explicit DbTransaction(TDatabase& db);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    // Throws DbError when the engine refuses; the work is then rolled back
    // by the destructor. Throws std::logic_error when called twice or while
    // a scope opened inside this one is still open.
    void commit();

    // Numbers taken as "the highest plus one" must not be handed out twice
    // when two stations write to one database: after this call, no other
    // connection can write to `table` until the outermost transaction ends
    // (their writes, and their own call of this, wait), while reads go on.
    // On SQLite the outermost transaction holds the database's write lock
    // from its start already, so nothing more is needed there. Throws
    // DbError.
    void lockTable(const QString& table);

    // 1 for the outermost scope, 2 for a scope inside it, ...
    int level() const { return m_level; }

private:
    QString savepointName() const;
    void rollback();

    TDatabase& m_db;
    int m_level = 0;
    bool m_open = false;
};
