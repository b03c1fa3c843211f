#pragma once

#include <QString>

// When the lap audit calls a lap doubtful, as percentages of the driver's
// median lap in the heat and as a number of median laps without a pass.
struct AuditThresholds {
    int shortPercent = 60;  // a lap under this share of the median is too short
    int longPercent = 250;  // a lap over this share of the median is too long
    int silentMedians = 3;  // a lane this many median laps without a pass is silent
};

// The lap audit's thresholds, kept in Kartello.ini (group "Audit") beside
// the 144-byte settings file. Read at start-up, edited in the settings
// dialog, written back when that dialog closes with OK. A plain value on the
// GUI thread.
struct AuditSettings {
    AuditThresholds Thresholds;

    // What the dialog offers; a value outside is taken as the nearest bound.
    static constexpr int MinShortPercent = 10, MaxShortPercent = 99;
    static constexpr int MinLongPercent = 101, MaxLongPercent = 1000;
    static constexpr int MinSilentMedians = 2, MaxSilentMedians = 20;

    // A missing file or key keeps the default; a value out of range is
    // brought into it.
    void Load(const QString& iniPath);
    // Writes the thresholds and keeps everything else in the file as it
    // was. False when the file cannot be written.
    bool Save(const QString& iniPath) const;
};
