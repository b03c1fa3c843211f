#pragma once

#include <QObject>
#include <cstdint>
#include <vector>

class HresCounter;

// The one millisecond timer of the program: measures a training run or heat
// and stamps every sensor pass. Paused time is not counted.
class THresTimer : public QObject {
    Q_OBJECT
public:
    explicit THresTimer(QObject* parent = nullptr, HresCounter* counter = nullptr);

    // Swap the counter (tests); resets the timer.
    void setCounter(HresCounter* counter);
    HresCounter* counter() const { return m_counter; }

    void Reset();
    void Start();
    void Stop();
    void Pause();
    void Continue();

    int32_t GetTicks() const;
    double GetSecs() const;
    void Get(int32_t& hours, int32_t& minutes, int32_t& seconds, int32_t* fraction = nullptr) const;

    // What GetTicks() read, or would have read, when the counter showed
    // `count`: paused intervals before that instant are excluded, an instant
    // inside a pause reads the value the pause froze. Used to stamp passes
    // with the moment their byte arrived rather than the moment it was
    // handled. Returns 0 when the timer is not running; an instant before
    // the start gives a negative reading.
    int32_t TicksAt(int64_t count) const;

    uint32_t Resolution() const { return m_resolution; }
    void SetResolution(uint32_t value);

    bool Supported() const { return m_supported; }
    bool Running() const { return m_running; }
    bool Paused() const { return m_paused; }
    int64_t Frequency() const { return m_frequency; }
    int64_t StartCount() const { return m_startCount; }
    int64_t PauseCount() const { return m_pauseCount; }

signals:
    void OnStart(THresTimer* sender);
    void OnPause(THresTimer* sender);
    void OnContinue(THresTimer* sender);
    void OnStop(THresTimer* sender);

private:
    int32_t ticksFor(int64_t elapsedCounts) const;

    HresCounter* m_counter;
    bool m_supported = false;
    bool m_running = false;
    bool m_paused = false;
    uint32_t m_resolution = 1000;
    int64_t m_frequency = 0;
    int64_t m_startCount = 0;
    int64_t m_pauseCount = 0;

    // Since the last Start: the original start count and every finished pause
    // interval, so that TicksAt() can answer for instants before a Continue.
    int64_t m_originalStart = 0;
    std::vector<std::pair<int64_t, int64_t>> m_pauses;
};
