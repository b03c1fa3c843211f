#pragma once

#include "TAmpelHost.h"

#include <QColor>
#include <array>

#include <QMetaObject>

class TAmpel;
class TFehlstDlg;
class TForm1;

// The main window's side of the start-light bar: the bar and the
// false-start dialog are created once with the main window as parent, and
// reach the window's lights, lanes, settings, power button, link and sounds
// through this host. Every status byte that adds a lane to LanesSeen wakes
// the bar's watch at once.
class MainAmpelHost : public TAmpelHost {
public:
    explicit MainAmpelHost(TForm1& form);
    ~MainAmpelHost() override;
    MainAmpelHost(const MainAmpelHost&) = delete;
    MainAmpelHost& operator=(const MainAmpelHost&) = delete;

    TAmpel* Ampel() const { return m_ampel; }
    TFehlstDlg* FehlstDlg() const { return m_fehlstDlg; }

    void SetShapeColour(int index, const QColor& colour) override;
    void SetLightColour(const QColor& colour) override;
    TRaceDriverA& Lane(int index) override;
    int LanesInUse() const override;
    bool SwitchPower() const override;
    int32_t MinLapTime() const override;
    bool SoundSwitchOn(SoundSwitch which) const override;
    void HideMarkers() override;
    void SetPowerButtonEnabled(bool enabled) override;
    void ResetRaceDisplay(bool clearTotals) override;
    void TogglePower() override;
    TAmpelPlacement Placement() const override;
    void RelaysOff(uint8_t mask) override;
    uint8_t LanesSeen() const override;
    void ClearLanesSeen() override;
    void PlaySound(const QString& file) override;
    bool ShowFalseStartDialog(uint8_t falseStartLanes) override;

private:
    TForm1& m_form;
    TAmpel* m_ampel = nullptr;
    TFehlstDlg* m_fehlstDlg = nullptr;
    QMetaObject::Connection m_lanesSeen;
    std::array<QColor, ShapeCount> m_colours{}; // what each light shows now
};
