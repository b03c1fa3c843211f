#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <cstdint>

class TRaceDriverA;

// Where the start-light bar is laid over the main window: the window's outer
// frame on the screen, the height of its client area and the light panel's
// rectangle in client coordinates.
struct TAmpelPlacement {
    QRect WindowFrame;
    int ClientHeight = 0;
    QRect LightPanel;
};

// Everything the start-light bar needs from the rest of the program: the main
// window's ten light shapes, lane counters, settings, power button and race
// display, the link's relays and LanesSeen, the sound player and the
// false-start dialog. The main window implements it; tests use a recorder.
class TAmpelHost {
public:
    static constexpr int ShapeCount = 10;
    static constexpr int LaneCount = 8;

    // The event switches of the settings the bar consults (S1 to S8).
    enum class SoundSwitch : int {
        StartEngine = 3, // "Engine.wav" when the bar appears
        FalseStart = 4,  // "Brake.wav" on a false start
        StartSignal = 5, // "Blip.wav" per red pair and "Start.wav"
        Cancel = 8,      // "Brake.wav" when the operator gives up the start
    };

    virtual ~TAmpelHost() = default;

    // One light shape: 0 to 4 the top row left to right (Shape1 to Shape5),
    // 5 to 9 the bottom row (Shape6 to Shape10).
    virtual void SetShapeColour(int index, const QColor& colour) = 0;
    // All ten shapes in one colour (the link's SetLightColour).
    virtual void SetLightColour(const QColor& colour) = 0;

    // The lane counter of lane `index` (0 to 7).
    virtual TRaceDriverA& Lane(int index) = 0;
    // Settings: lanes in use (1 to 8), SwitchPower, MinLapTime (the lanes'
    // minimum lap time in seconds) and the sound event switches.
    virtual int LanesInUse() const = 0;
    virtual bool SwitchPower() const = 0;
    virtual int32_t MinLapTime() const = 0;
    virtual bool SoundSwitchOn(SoundSwitch which) const = 0;

    // Main window: hide the leader and best-lap markers; enable or disable
    // the power button (F4 and the menu item only work while it is
    // enabled); reset the race display; toggle track power as the menu item
    // "Fahrstrom an" does; where the bar goes.
    virtual void HideMarkers() = 0;
    virtual void SetPowerButtonEnabled(bool enabled) = 0;
    virtual void ResetRaceDisplay(bool clearTotals) = 0;
    virtual void TogglePower() = 0;
    virtual TAmpelPlacement Placement() const = 0;

    // Link: switch relays off (mask of relay bits; 8 = track power, which also
    // turns the lights red), and the lanes seen since the last clear. The host
    // calls TAmpel::LanesSeenChanged whenever LanesSeen gains a bit.
    virtual void RelaysOff(uint8_t mask) = 0;
    virtual uint8_t LanesSeen() const = 0;
    virtual void ClearLanesSeen() = 0;

    // Plays one file of the sound folder; the bar has checked the switch.
    virtual void PlaySound(const QString& file) = 0;

    // Shows the false-start dialog modally for the lanes that moved (bit i =
    // lane i+1); true for "Neustart", false for "Abbrechen".
    virtual bool ShowFalseStartDialog(uint8_t falseStartLanes) = 0;
};
