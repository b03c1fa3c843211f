#pragma once

#include <QString>
#include <cstdint>

// What the link-state panel of the main window shows: a caption, a
// background colour and whether the hint "Aktivieren mit Doppelklick" is on.
// The caption is fixed when the state is entered, so a language switch
// leaves it as it is.
struct TInterfaceInfo {
    enum class State {
        Initial,    // before the first check; also when no COM port is set ("Interface ?")
        NoAnswer,   // nothing heard in ten wake-up attempts, or a second of silence
        Ok,         // more than 600 bytes a second, or checked during a race
        LowRate,    // 600 bytes a second or fewer
        Inactive,   // let go of the box
        Simulation, // passes come from the simulation
    };

    static constexpr uint32_t Silver = 0xFFC0C0C0; // ARGB, as QRgb
    static constexpr uint32_t Red = 0xFFFF0000;
    static constexpr uint32_t Yellow = 0xFFFFFF00;

    State Status = State::Initial;
    QString Caption = InitialText();
    bool HasColour = false; // false: the panel keeps its initial colour
    uint32_t Colour = 0;
    bool Hint = false;

    // The panel's hint text, in the active language.
    static QString HintText();
    // What the panel says before anything is known about the link.
    static QString InitialText();
};
