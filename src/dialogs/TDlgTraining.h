#pragma once

#include "TDialogBase.h"
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TMAEditEx;
class TRaceDriverA;

// The training set-up: how long a training run lasts, how long the pause
// before an automatic restart is, and who drives on which lane.
//
// The main window creates it once and keeps it, so the entries survive
// between showings. Before the first exec() it hands over its lanes, where the
// number of lanes in use comes from, its ResetRaceDisplay and its track power
// toggle. On OK the dialog has written DriverName and Aktiv of every lane in
// use, reset the race display (totals cleared), and TrainingMinutes() and
// TrainingPauseSeconds() hold the two times.
//
// Entries the training cannot run with are refused with a beep, a notice and
// the focus back on the field: a run time above MaxTrainingMinutes (its
// milliseconds would not fit the race timer) or below 0, a pause below 0 or
// above MaxTrainingPauseSeconds. A refused entry changes nothing.
class TDlgTraining : public TDialogBase {
    Q_OBJECT

public:
    static constexpr int LaneCount = 8;
    static constexpr int32_t MaxTrainingMinutes = 35791;
    static constexpr int32_t MaxTrainingPauseSeconds = 2147483646;

    explicit TDlgTraining(QWidget* parent = nullptr);

    // The eight lanes by index; null entries are skipped.
    void SetLanes(const std::array<TRaceDriverA*, LaneCount>& lanes) { m_lanes = lanes; }
    // Asked at every showing and on OK: the number of lanes in use
    // (Settings.ActiveTracks), taken as 1 to 8. Without it all eight are used.
    void SetActiveTracksSource(std::function<int()> activeTracks) {
        m_activeTracks = std::move(activeTracks);
    }
    // The main window's ResetRaceDisplay(clearTotals).
    void SetResetRaceDisplay(std::function<void(bool clearTotals)> reset) {
        m_resetRaceDisplay = std::move(reset);
    }
    // The main window's track power toggle, run by F4.

    // Valid after the dialog closed with OK.
    int32_t TrainingMinutes() const { return m_trainingMinutes; }
    int32_t TrainingPauseSeconds() const { return m_trainingPauseSeconds; }

    // Event handlers, public so that the operator's paths can be driven directly.
    void FormShow();
    void ClearEditClick();
    void OKBtnClick();

    // The controls.
    QLabel* Typ;
    TMAEditEx* Zeit;
    QLabel* Label10;
    QLabel* Label12;
    TMAEditEx* Pause;
    QLabel* Label13;
    QGroupBox* GroupBox1;
    QLabel* Label9;
    QLabel* Label11;
    std::array<QLabel*, LaneCount> TrackLabel; // Label1 to Label8: "Bahn1:" ...
    std::array<QLineEdit*, LaneCount> Edit;    // Edit1 to Edit8: driver names
    std::array<QCheckBox*, LaneCount> Aktiv;   // Aktiv1 to Aktiv8: lane takes part
    QToolButton* ClearEdit;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RetranslateUi() override;
    int lanesInUse() const;
    void refuse(TMAEditEx* field, const QString& message);

    std::array<TRaceDriverA*, LaneCount> m_lanes{};
    std::function<int()> m_activeTracks;
    std::function<void(bool)> m_resetRaceDisplay;
    int32_t m_trainingMinutes = 0;
    int32_t m_trainingPauseSeconds = 0;
};
