#pragma once

#include "LapCorrections.h"
#include "LapPasses.h"

#include <cstdint>
#include <vector>

class TDatabase;

// Where the correction dialog finds a run's pass log and corrections and
// where it puts new ones: a stored run (each change written at once with its
// recomputation) or a run not yet stored (kept here, written by the run with
// its result). GUI thread.
class CorrectionBook {
public:
    virtual ~CorrectionBook() = default;
    virtual std::vector<LapPasses::Row> Passes() const = 0;
    // Every correction, undone ones too, in the order made.
    virtual std::vector<LapCorrections::Row> Corrections() const = 0;
    // False when it could not be kept (the failure was reported).
    virtual bool Add(const LapCorrections::Row& correction) = 0;
    virtual bool SetUndone(int32_t corrID, bool undone) = 0;
};

// A stored run: failures go to the connection's error reporter.
class StoredRunBook : public CorrectionBook {
public:
    StoredRunBook(TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID,
                  double trackLength);
    std::vector<LapPasses::Row> Passes() const override;
    std::vector<LapCorrections::Row> Corrections() const override;
    bool Add(const LapCorrections::Row& correction) override;
    bool SetUndone(int32_t corrID, bool undone) override;

private:
    TDatabase& m_db;
    int32_t m_tourID;
    int32_t m_tabID;
    int32_t m_raceID;
    double m_trackLength;
};

// A run before its result is stored: the log so far and the corrections
// made on it, numbered 1, 2, ... here (the database numbers them anew).
class PendingRunBook : public CorrectionBook {
public:
    explicit PendingRunBook(std::vector<LapPasses::Row> passes = {});
    void SetPasses(std::vector<LapPasses::Row> passes) { m_passes = std::move(passes); }
    std::vector<LapPasses::Row> Passes() const override { return m_passes; }
    std::vector<LapCorrections::Row> Corrections() const override { return m_corrections; }
    bool Add(const LapCorrections::Row& correction) override;
    bool SetUndone(int32_t corrID, bool undone) override;
    void Clear();

private:
    std::vector<LapPasses::Row> m_passes;
    std::vector<LapCorrections::Row> m_corrections;
};
