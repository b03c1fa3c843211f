#pragma once

#include "StartLineUp.h"
#include "TDialogBase.h"

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDatabase;
class TMAEditEx;
class TRaceDriverA;
struct TSettings;

// The line-up of the next start of an organised race ("Neuer Start"): the
// active drivers of the active race table with their starts and group, the
// lanes in use to put them on, and whether later heats restart by
// themselves after the lane change and after how many seconds.
//
// The main window creates it once and keeps it, so the line-up is offered
// again at the next start. Before the first exec() it hands over its lanes,
// settings, connection, ResetRaceDisplay and track power toggle; before
// every exec() the run sets the active table (SetActiveTable) and the
// captions of Turnier, Rennen and Zeit.
//
// Drivers reach the lanes by mouse (drag from the list onto a lane), by F8
// (the next group on lanes 1, 2, ...) or by keyboard alone: in the list a
// digit puts the current driver on that lane and Enter on the first free
// lane; in a lane field Enter puts the list's current driver there, Delete
// or Backspace empties it. A driver is on one lane at most, and a lane is
// ticked exactly when it has a name.
//
// On OK the lanes in use get DriverName, Aktiv, StartTrack, FullName and
// Car, the race display is reset with totals cleared, the settings take
// AutoRestart and AutoRestartDelay, and RunDuration() and
// RestartCountdown() hold what the run is timed with. Cancel writes nothing.
class TDlgZeit : public TDialogBase {
    Q_OBJECT

public:
    static constexpr int LaneCount = StartLineUp::LaneCount;

    explicit TDlgZeit(QWidget* parent = nullptr);

    void SetLanes(const std::array<TRaceDriverA*, LaneCount>& lanes) { m_lanes = lanes; }
    // ActiveTracks, AutoRestart and AutoRestartDelay; OK writes the last two.
    void SetSettings(TSettings* settings) { m_settings = settings; }
    void SetDatabase(TDatabase* db) { m_db = db; }
    void SetResetRaceDisplay(std::function<void(bool clearTotals)> reset) {
        m_resetRaceDisplay = std::move(reset);
    }
    void SetActiveTable(int32_t tourID, int32_t tabID) {
        m_tourID = tourID;
        m_tabID = tabID;
    }

    // Valid after the dialog closed with OK.
    StartLineUp::Duration RunDuration() const { return m_duration; }
    // The seconds before heats 2 and later start by themselves; 0 waits for
    // ENTER (Restart not ticked).
    int32_t RestartCountdown() const { return m_restartCountdown; }

    // Event handlers, public so that the operator's paths can be driven directly.
    void FormShow();
    void ClearEditClick();
    void NextGrpClick();
    void OKBtnClick();
    // Puts `name` on `lane` if the rules allow it; false (and a beep) if not.
    bool PlaceDriver(int lane, const QString& name);

    // The controls.
    QLabel* Turnier;
    QLabel* Rennen;
    QLabel* Gruppe;
    QLabel* Zeit;
    QGroupBox* GroupBox1;
    QLabel* Label9;
    QLabel* Label11;
    std::array<QLabel*, LaneCount> TrackLabel; // Label1 to Label8: "Bahn1:" ...
    std::array<QLineEdit*, LaneCount> Edit;    // Edit1 to Edit8: drivers on the lanes
    std::array<QCheckBox*, LaneCount> Aktiv;   // Aktiv1 to Aktiv8: lane takes part
    QCheckBox* Restart;
    QLabel* Label10;
    TMAEditEx* Delay;
    QGroupBox* ListeBox;
    QTreeWidget* Liste;
    QLabel* DragDrop;
    QToolButton* ClearEdit;
    QPushButton* NextGrp;
    QPushButton* OKBtn;
    QPushButton* Button2;
    QAction* ActionF8;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RetranslateUi() override;
    int lanesInUse() const;
    StartLineUp::Lanes laneTexts() const;
    QString currentDriver() const;
    // The driver a drag from the list carries, empty for anything else.
    QString draggedDriver(const class QMimeData* data) const;
    bool laneKey(int lane, int key);
    bool listKey(int key);
    bool laneDrag(int lane, QEvent* event);
    void Edit1Change(int lane);
    void Aktiv1Click(int lane);
    void fillDriverList();
    void writeLanes(int lanes);

    std::array<TRaceDriverA*, LaneCount> m_lanes{};
    TSettings* m_settings = nullptr;
    TDatabase* m_db = nullptr;
    std::function<void(bool)> m_resetRaceDisplay;
    int32_t m_tourID = 0;
    int32_t m_tabID = 0;
    StartLineUp::Duration m_duration;
    int32_t m_restartCountdown = 0;
    QString m_group; // group of the last F8 fill, empty otherwise
};
