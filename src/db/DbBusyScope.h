#pragma once

#include "TDatabase.h"

// Marks a piece of database work that may take a moment: tells the
// connection's busy indicator (the window's SQL-wait cursor) true on
// construction and false on destruction, also when the work ends by an
// exception. Does nothing when no indicator is set. A stack object of the
// operation doing the work; GUI thread.
class DbBusyScope {
public:
    explicit DbBusyScope(const TDatabase& db) : m_indicator(db.busyIndicator()) {
        if (m_indicator)
            m_indicator(true);
    }
    ~DbBusyScope() {
        if (m_indicator)
            m_indicator(false);
    }
    DbBusyScope(const DbBusyScope&) = delete;
    DbBusyScope& operator=(const DbBusyScope&) = delete;

private:
    TDatabase::BusyIndicator m_indicator;
};
