#pragma once

#include "TDialogBase.h"

#include <array>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class TMAEditEx;
class TRaceDriverA;
struct TSettings;

// The segments of the unfinished last lap of a run: per active lane in use,
// how many track segments (00 to 99) the car got past the line, typed lane
// after lane (Enter or cursor down to the next field). "Lauf Ungültig"
// declares the whole run invalid after a question.
//
// The main window creates it once and keeps it; before the first exec() it
// hands over its lanes (their Aktiv) and settings (ActiveTracks and the lane
// colours). exec() returns Accepted with LaneSegments() filled (0 for a lane
// not in use or not active), or Rejected when the run is to be discarded.
// Esc and the window's close button ask the same question as the button: a
// run is never thrown away by a slip of the hand. GUI thread.
class TSegmentDlg : public TDialogBase {
    Q_OBJECT

public:
    static constexpr int LaneCount = 8;

    explicit TSegmentDlg(QWidget* parent = nullptr);

    void SetLanes(const std::array<TRaceDriverA*, LaneCount>& lanes) { m_lanes = lanes; }
    void SetSettings(const TSettings* settings) { m_settings = settings; }

    // "Runden prüfen" before the result is stored: the button shows only
    // while a handler is set (the heat run sets one when it has a pass log).
    void SetAuditHandler(std::function<void()> audit);

    // Valid after the dialog closed with OK.
    const std::array<int32_t, LaneCount>& LaneSegments() const { return m_segments; }

    void FormShow();
    void OKBtnClick();
    void CancelBtnClick();

    // The controls.
    std::array<QLabel*, LaneCount> TrackLabel; // Label1 to Label8
    std::array<QFrame*, LaneCount> C;          // C0 to C7: lane colours
    std::array<TMAEditEx*, LaneCount> S;       // S0 to S7: segments
    QPushButton* AuditBtn;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void RetranslateUi() override;
    bool laneTakesPart(int lane) const;
    bool askDiscard();

    std::array<TRaceDriverA*, LaneCount> m_lanes{};
    const TSettings* m_settings = nullptr;
    std::array<int32_t, LaneCount> m_segments{};
    std::function<void()> m_audit;
};
