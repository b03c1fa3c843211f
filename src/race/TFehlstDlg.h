#pragma once

#include <QColor>
#include <QDialog>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;

// The false-start dialog: shows which lanes moved during the start-light
// sequence and lets the operator restart the sequence ("Neustart", OK) or give
// up the start ("Abbrechen", Cancel). ENTER always means restart, ESC cancel.
// Created once and shown modally by the start-light bar, which fills the
// inputs below before every showing.
class TFehlstDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int LaneCount = 8;

    explicit TFehlstDlg(QWidget* parent = nullptr);

    // Inputs, read when the dialog is shown: bit i of FalseStartLanes = lane
    // i+1 moved; the lanes in use are the first LanesInUse; LaneAktiv[i] is the
    // lane counter's Aktiv flag.
    uint8_t FalseStartLanes = 0;
    int LanesInUse = 0;
    std::array<bool, LaneCount> LaneAktiv{};

    // Sets the inputs and shows the dialog modally; true for "Neustart".
    bool Execute(uint8_t falseStartLanes, int lanesInUse,
                 const std::array<bool, LaneCount>& laneAktiv);

    // Colours the eight indicators from the inputs (run on every showing).
    void FormShow();

    // The colour of lane `lane`'s indicator: gray for a lane not in use or
    // not active, red for a lane that moved, silver otherwise.
    static QColor IndicatorColour(int lane, uint8_t falseStartLanes, int lanesInUse, bool aktiv);
    QColor IndicatorShown(int lane) const;

    static QColor Gray() { return QColor(128, 128, 128); }
    static QColor Silver() { return QColor(192, 192, 192); }
    static QColor Red() { return QColor(255, 0, 0); }

    // Controls, named as on the form.
    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, LaneCount> LaneLabels{}; // Label2 to Label9
    std::array<QFrame*, LaneCount> Panels{};     // Panel1 to Panel8, index = lane
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};
