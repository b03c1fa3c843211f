/*
 * Two places a correction dialog can work on. The stored run reads and writes through the database
 * inside ErrorScope, whose boolean result tells whether the call succeeded. The pending run keeps
 * the pass log and its corrections in memory until the run stores them.
 */
#include "CorrectionBook.h"

#include "RunCorrections.h"
#include "TDatabase.h"

StoredRunBook::StoredRunBook(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                             double trackLength)
    : m_db(db), m_tourID(tourID), m_tabID(tabID), m_raceID(raceID), m_trackLength(trackLength) {}

std::vector<LapPasses::Row> StoredRunBook::Passes() const {
    std::vector<LapPasses::Row> rows;
    // When the read fails, the empty vector is returned.
    m_db.ErrorScope([&] { rows = LapPasses::Run(m_db, m_tourID, m_tabID, m_raceID); });
    return rows;
}

std::vector<LapCorrections::Row> StoredRunBook::Corrections() const {
    std::vector<LapCorrections::Row> rows;
    m_db.ErrorScope([&] { rows = LapCorrections::Run(m_db, m_tourID, m_tabID, m_raceID); });
    return rows;
}

bool StoredRunBook::Add(const LapCorrections::Row& correction) {
    // The run's keys are stamped here, so callers need not set them.
    LapCorrections::Row row = correction;
    row.tourID = m_tourID;
    row.tabID = m_tabID;
    row.raceID = m_raceID;
    return m_db.ErrorScope([&] { RunCorrections::Apply(m_db, row, m_trackLength); });
}

bool StoredRunBook::SetUndone(int32_t corrID, bool undone) {
    return m_db.ErrorScope(
        [&] { RunCorrections::SetUndone(m_db, corrID, undone, m_trackLength); });
}

PendingRunBook::PendingRunBook(std::vector<LapPasses::Row> passes) : m_passes(std::move(passes)) {}

bool PendingRunBook::Add(const LapCorrections::Row& correction) {
    LapCorrections::Row row = correction;
    // Numbered by count: the third correction gets 3. Nothing is ever removed except by Clear, so
    // numbers stay unique until then.
    row.corrID = int32_t(m_corrections.size()) + 1;
    row.undone = false;
    // A correction without a time gets the current one.
    if (!row.datum.isValid())
        row.datum = QDateTime::currentDateTime();
    m_corrections.push_back(row);
    return true;
}

bool PendingRunBook::SetUndone(int32_t corrID, bool undone) {
    // An unknown corrID changes nothing and still reports success.
    for (LapCorrections::Row& r : m_corrections)
        if (r.corrID == corrID)
            r.undone = undone;
    return true;
}

// After Clear, numbering starts again at 1.
void PendingRunBook::Clear() {
    m_passes.clear();
    m_corrections.clear();
}
