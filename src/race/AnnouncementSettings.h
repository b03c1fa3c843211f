#pragma once

#include <QString>
#include <array>

// The switches of the spoken announcements, one per kind, kept in
// Kartello.ini (group "Announcements") beside the 144-byte settings file,
// which has no room for them. Read at start-up, edited in the settings
// dialog beside the sound switches, written back when that dialog closes
// with OK. A plain value on the GUI thread.
struct AnnouncementSettings {
    enum class Kind : int {
        Start = 0,      // "Achtung!" as the lights begin, "Start!" at the go
        BestLap,        // a new best lap of the heat
        Record,         // a new lane or track record
        LeaderChange,   // a new leader in a heat
        LastTenSeconds, // "noch zehn Sekunden"
        HeatEnd,        // the end of a heat with its leader
        FalseStart,     // a false start with its lanes
        Winner,         // the winner of the run
    };
    static constexpr int KindCount = 8;

    std::array<bool, KindCount> On{true, true, true, true, true, true, true, true};

    bool IsOn(Kind kind) const { return On[size_t(kind)]; }
    void Set(Kind kind, bool on) { On[size_t(kind)] = on; }

    // The key of a switch in the ini file ("Start", "BestLap", ...).
    static QString Key(Kind kind);

    // A missing file or key leaves the switch on.
    void Load(const QString& iniPath);
    // Writes the switches and keeps everything else in the file as it was.
    // False when the file cannot be written.
    bool Save(const QString& iniPath) const;
};
