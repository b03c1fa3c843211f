#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

// The lap-counting box on a pseudo-terminal. It streams status bytes without
// pause at the line rate (idle 0xFF; a lane's bit goes low while a car is on
// its sensor), takes control bytes and logs each with its time, and can be
// told when cars pass, fall silent, hand its bytes over in bursts as a USB
// adapter does, or be unplugged.
//
// Times are steady-clock nanoseconds (the clock the program's race timer
// reads). Byte n of the stream completes at StreamStartNs() + (n + 1) * c,
// c = one character time; a pass shows from the first byte completing at or
// after its time.
class BoxSimulator {
public:
    struct Options {
        int32_t Baud = 9600;
        double BitsPerCharacter = 11; // start, 8 data, parity, stop
        int HoldBytes = 8;            // bytes a car stays on the sensor
        int BurstMs = 0;              // 0: each byte as it completes
        bool Silent = false;
    };
    struct ControlByte {
        int64_t Ns;
        uint8_t Value;
    };
    struct Pass {
        int Lane;       // 0..7
        int64_t Ns;     // when the car reached the sensor
        int64_t ByteNs; // completion of the first byte that shows it
    };

    BoxSimulator();
    ~BoxSimulator();
    BoxSimulator(const BoxSimulator&) = delete;
    BoxSimulator& operator=(const BoxSimulator&) = delete;

    // Creates the pseudo-terminal and starts streaming.
    bool Start(const Options& options, QString* error = nullptr);
    void Stop();
    // The device to open (the value for KARTELLO_COMn).
    QString DevicePath() const { return m_devicePath; }
    double CharacterNs() const { return m_characterNs; }
    int64_t StreamStartNs() const { return m_streamStart; }
    static int64_t NowNs();

    void SetSilent(bool silent);
    bool Silent() const;
    void SetBurstMs(int ms);
    void SetHoldBytes(int bytes);
    void PassNow(int lane);
    void SchedulePass(int lane, int64_t ns);
    // Laps on lanes 0..lanes-1 at random times around `meanSeconds`
    // (uniformly within +- spreadSeconds), the first ones from `firstNs` on
    // (0: one lap from now).
    void StartRandomLaps(int lanes, double meanSeconds, double spreadSeconds, uint32_t seed,
                         int64_t firstNs = 0);
    void StopRandomLaps();
    // Random laps stop while the program has the track power switched off
    // (a control byte with the power bit clear), as real cars do; at the
    // next power-on they start from the grid, just behind the line, and
    // cross it within a second. Power counts as on
    // until the first control byte says otherwise.
    bool TrackPower() const;
    // Pulls the plug: the device disappears while the program has it open.
    void Unplug();

    std::vector<ControlByte> ControlBytes() const;
    std::vector<Pass> Passes() const;
    uint64_t BytesSent() const;
    // Character slots that have passed (sent or, while silent, skipped) and
    // write calls made: bytes per write shows the burst size.
    uint64_t SlotsElapsed() const;
    uint64_t Writes() const;
    // CPU time the box's thread has used.
    int64_t ThreadCpuNs() const;

    // Called on the box's thread.
    void SetControlByteHandler(std::function<void(const ControlByte&)> handler);
    void SetPassHandler(std::function<void(const Pass&)> handler);

private:
    void run();
    uint8_t composeByte(int64_t slot, int64_t endNs); // m_mutex held
    void startPass(int lane, int64_t ns, int64_t slot, int64_t endNs);
    void applyControlByte(const ControlByte& c); // m_mutex held
    void restartRandomLaps(int64_t from, bool fromGrid); // m_mutex held
    double nextLapGap();
    void wake();
    void closeDevice();

    mutable std::mutex m_mutex;
    Options m_options;
    QString m_devicePath;
    int m_master = -1;
    int m_slave = -1; // kept open so that the pseudo-terminal stays usable between opens
    int m_wakeFd = -1;
    std::thread m_thread;
    bool m_stop = false;
    bool m_unplugged = false;
    double m_characterNs = 0;
    int64_t m_streamStart = 0;
    uint64_t m_bytesSent = 0;
    uint64_t m_slotsElapsed = 0;
    uint64_t m_writes = 0;

    std::deque<int64_t> m_scheduled[8];
    int64_t m_holdUntil[8] = {};
    bool m_random = false;
    int m_randomLanes = 0;
    double m_meanNs = 0;
    double m_spreadNs = 0;
    int64_t m_nextRandom[8] = {};
    bool m_trackPower = true;
    std::mt19937 m_generator;

    std::vector<ControlByte> m_controlBytes;
    std::vector<Pass> m_passes;
    std::function<void(const ControlByte&)> m_onControlByte;
    std::function<void(const Pass&)> m_onPass;
};
