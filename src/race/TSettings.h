#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

// All persistent options of the program: one fixed record of 144 bytes,
// stored in Kartello.cfg exactly as laid out here (little-endian, no header,
// no version). The number after each field is its byte offset; the bytes in
// between are reserved and written back as they were loaded.
//
// Life of the record: Load() at start-up (preset, read the file, repair, check
// the port), changes in memory while the program runs, Save() at the end.
struct TSettings {
    static constexpr int Size = 144;
    // RGB (192, 192, 192) as a Windows colour value.
    static constexpr int32_t Silver = 12632256;

    int32_t ComPort = -1;      //   0: serial port, 0 = COM1 ... 3 = COM4, -1 none
    uint8_t Sensitivity = 0;   //   4: sensor sensitivity 0 to 7
    bool SwitchPower = true;   //   6: the start lights switch track power off
    bool SoundActive = false;  //   8: sound output at all
    double TrackLength = 10.0; //  16: metres per lap
    int32_t Language = 0;      //  24: 0 not chosen yet, 1 German, 2 English
    int32_t ActiveTracks = 4;  //  28: lanes in use, 1 to 8
    int32_t MinLapTime = 6;    //  32: minimum lap time in seconds
    std::array<int32_t, 8> TrackColor{Silver, Silver, Silver, Silver,
                                      Silver, Silver, Silver, Silver}; // 36: Windows colours
    bool Animated = false;                                             //  68
    std::array<bool, 8> SoundEvents{true, true, true, true,
                                    true, true, true, true}; // 69: sound events S1 to S8
    bool AutoRestart = false;                                // 112: later heats start by themselves
    int32_t AutoRestartDelay = 0;                            // 116: their countdown in seconds
    int32_t WindowLeft = 0;                                  // 120
    int32_t WindowTop = 0;                                   // 124
    int32_t WindowWidth = 0;                                 // 128
    int32_t WindowHeight = 0;                                // 132
    int32_t WindowState = 0;    // 136: 0 normal, 1 minimised, 2 maximised
    bool LaneChangeOff = false; // 140: no lane change between heats

    // The defaults with `firstFreePort` as the port. SoundActive and the
    // window fields have no default and are left alone.
    void Preset(int32_t firstFreePort);

    // The 144 bytes of the record.
    QByteArray ToBytes() const;
    // Overwrites the record with `bytes`: a shorter array only its leading
    // bytes, a longer one up to 144 bytes. Nothing is checked.
    void FromBytes(const QByteArray& bytes);

    // Puts the default in place of every value the rest of the program cannot
    // work with (a damaged or foreign file). True if anything was replaced.
    bool ReplaceOutOfRange();
    // ComPort must name one of COM1 to COM4 (0 to 3) that was free at
    // start-up; otherwise it becomes `firstFreePort`. `freePorts`[0] is COM1.
    void ValidatePort(const std::array<bool, 4>& freePorts, int32_t firstFreePort);

    // Preset, read the file if it exists, repair out-of-range values, check
    // the port. True when the file was read.
    bool Load(const QString& path, const std::array<bool, 4>& freePorts, int32_t firstFreePort);
    // Writes the whole record; the old file stays intact until the new one is
    // complete. False (and nothing else) when it cannot be written.
    bool Save(const QString& path) const;

    // "Kartello.cfg" in `workingDir`.
    static QString FilePath(const QString& workingDir);

    // Windows colour values: red in bits 0-7, green 8-15, blue 16-23.
    static QColor FromWinColor(int32_t value);
    static int32_t ToWinColor(const QColor& colour);

private:
    // The record as last loaded, so that reserved bytes (and the exact value
    // of a boolean byte) survive a load and save.
    QByteArray m_image = QByteArray(Size, '\0');
};
