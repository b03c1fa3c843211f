#pragma once

#include "CorrectionBook.h"
#include "CorrectedLaps.h"
#include "LapAudit.h"
#include "TDialogBase.h"

#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// "Runden prüfen": a run's lanes heat by heat, each lane's laps with their
// times and the doubtful ones marked, and the corrections made with their
// undo. The race director picks a lane (arrows, Enter moves to its laps),
// a lap, a reason from the list or typed, and a verb: T splits the lap (at
// the moment typed in seconds of the heat, else at its midpoint), E removes
// the pass that ended it, S throws it out; in the list of corrections Z (or
// Enter) undoes the chosen one, or makes an undone one count again. Esc
// closes. The same with the mouse on the buttons.
//
// Works on a CorrectionBook: a stored run (each change recomputed and
// written at once) or the run about to be stored. GUI thread.
class TLapAuditDlg : public TDialogBase {
    Q_OBJECT

public:
    explicit TLapAuditDlg(QWidget* parent = nullptr);

    // The book to show; set before exec(). Not owned.
    void SetBook(CorrectionBook* book);
    void SetMinimumLapMs(int32_t ms) { m_minimumLapMs = ms; }
    void SetThresholds(const AuditThresholds& t) { m_thresholds = t; }
    // The name stored as "who" with each correction.
    void SetWho(const QString& who);

    // The reasons offered (German texts, translated).
    static QStringList Reasons();

    // The controls.
    QListWidget* LaneList;
    QTableWidget* LapGrid;
    QComboBox* ReasonBox;
    QLineEdit* SplitAtEdit; // seconds of the heat clock, empty = midpoint
    QLineEdit* WhoEdit;
    QPushButton* SplitBtn;
    QPushButton* RemoveBtn;
    QPushButton* ThrowOutBtn;
    QTableWidget* CorrectionGrid;
    QPushButton* UndoBtn;
    QPushButton* CloseBtn;

    void Correct(LapCorrections::Verb verb);
    void ToggleUndo();
    void Reload();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Lane {
        int32_t heat = 0;
        int32_t track = 0;
        QString shortName;
    };
    void RetranslateUi() override;
    void fillLaps();
    void fillCorrections();
    const Lane* currentLane() const;
    const CorrectedLap* currentLap() const;

    QLabel* m_reasonLabel;
    QLabel* m_splitLabel;
    QLabel* m_whoLabel;
    QLabel* m_correctionsLabel;
    CorrectionBook* m_book = nullptr;
    int32_t m_minimumLapMs = 0;
    AuditThresholds m_thresholds;
    std::vector<LapPasses::Row> m_passes;
    std::vector<LapCorrections::Row> m_corrections;
    std::vector<Lane> m_lanes;
    LaneLaps m_laps; // of the current lane
};
