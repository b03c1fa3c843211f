#pragma once

#include "DbTestSupport.h"

#include <QAtomicInt>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <functional>

// Two stations writing to one PostgreSQL schema at the same moment, each a
// thread with a connection of its own, interleaved on purpose: station A
// runs its work until its connection is about to send a statement beginning
// with `pauseAt` (by then it has chosen its number); there it lets station B
// start and waits until B has either finished or is held by a lock that A
// keeps. Then both go on side by side. Without a guard B reads the same
// highest number as A and writes it too; with one, B waits for A's commit.
//
// The waiting looks at the server's lock table, not at the clock, so the
// order is the same on a slow machine and a fast one.
class TwoStations {
public:
    using Work = std::function<void(TDatabase& db)>;

    TwoStations(const QString& schema, QString pauseAt)
        : m_schema(schema), m_pauseAt(std::move(pauseAt)) {}

    // Runs both and returns when both have ended. Errors the stations met
    // (thrown or reported through the connection) are in errors().
    void run(const Work& workA, const Work& workB) {
        std::unique_ptr<QThread> a(QThread::create([&] { stationA(workA); }));
        std::unique_ptr<QThread> b(QThread::create([&] { stationB(workB); }));
        b->start();
        a->start();
        a->wait();
        b->wait();
    }

    QStringList errors() const {
        QMutexLocker lock(&m_mutex);
        return m_errors;
    }
    bool interleaved() const { return m_paused.loadRelaxed() != 0; }

private:
    bool open(TDatabase& db, const QString& station) {
        db.setErrorReporter([this, station](const std::exception& e) { fail(station, e.what()); });
        try {
            db.openServer("QPSQL", qEnvironmentVariable("KARTELLO_TEST_PGHOST"),
                          qEnvironmentVariableIntValue("KARTELLO_TEST_PGPORT"),
                          qEnvironmentVariable("KARTELLO_TEST_PGDATABASE", "postgres"),
                          qEnvironmentVariable("KARTELLO_TEST_PGUSER"),
                          qEnvironmentVariable("KARTELLO_TEST_PGPASSWORD"));
            db.exec("set search_path to " + m_schema);
        } catch (const std::exception& e) {
            fail(station, e.what());
            return false;
        }
        return true;
    }

    void fail(const QString& station, const char* what) {
        QMutexLocker lock(&m_mutex);
        m_errors << station + QStringLiteral(": ") + QString::fromUtf8(what);
    }

    void stationA(const Work& work) {
        TDatabase db;
        if (open(db, "A")) {
            db.setStatementObserver([&](const QString& statement) {
                if (m_paused.loadRelaxed() ||
                    !statement.trimmed().startsWith(m_pauseAt, Qt::CaseInsensitive))
                    return;
                m_paused.storeRelaxed(1);
                m_startB.release();
                while (!m_doneB.loadAcquire() && !bWaitsForALock(db))
                    QThread::yieldCurrentThread();
            });
            try {
                work(db);
            } catch (const std::exception& e) {
                fail("A", e.what());
            }
        }
        if (!m_paused.loadRelaxed())
            m_startB.release(); // A never got to the point: B still runs
    }

    void stationB(const Work& work) {
        TDatabase db;
        if (open(db, "B")) {
            QSqlQuery pid = db.exec("select pg_backend_pid()");
            m_pidB.storeRelease(pid.next() ? pid.value(0).toInt() : 0);
            m_startB.acquire();
            try {
                work(db);
            } catch (const std::exception& e) {
                fail("B", e.what());
            }
        } else {
            m_startB.acquire();
        }
        m_doneB.storeRelease(1);
    }

    // Asked on A's own connection (the statement is not seen by the observer).
    bool bWaitsForALock(TDatabase& db) const {
        QSqlQuery q(db.database());
        q.prepare("select count(*) from pg_locks where pid=? and not granted");
        q.addBindValue(m_pidB.loadAcquire());
        return q.exec() && q.next() && q.value(0).toInt() > 0;
    }

    QString m_schema;
    QString m_pauseAt;
    QSemaphore m_startB;
    QAtomicInt m_paused;
    QAtomicInt m_doneB;
    QAtomicInt m_pidB;
    mutable QMutex m_mutex;
    QStringList m_errors;
};
