#pragma once

#include <QFrame>
#include <QPointer>
#include <cstdint>

#include "THresTimer.h"

class QLabel;

// The race clock: hours, minutes, seconds and hundredths of the bound timer
// on black. Set() is called as often as the race loops turn, so it reads the
// timer once and rewrites only the fields whose value changed. With AutoSize
// the height follows the width; without, the clock is forced to 248 x 65.
class TRaceTime : public QFrame {
    Q_OBJECT
public:
    enum FieldIndex { Hours = 0, Minutes = 1, Seconds = 2, Hundredths = 3 };
    static constexpr int DesignWidth = 248;
    static constexpr int DesignHeight = 65;

    explicit TRaceTime(QWidget* parent = nullptr);
    // Stops the bound timer if it runs.
    ~TRaceTime() override;

    // Operate the bound timer and raise the clock's own event.
    void Start();
    void Stop();
    void Pause();
    void Continue();
    // Zero the digits and stop the timer.
    void Reset();
    // Refresh the digits from the running timer.
    void Set();
    // Show a fixed time; only while the timer is not running.
    void SetTime(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds);
    // Lays the digit fields out for the current width.
    void Resize();

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    QColor GetHMSColor() const;
    void SetHMSColor(const QColor& color);
    QColor GetHNDColor() const;
    void SetHNDColor(const QColor& color);
    THresTimer* Timer() const { return m_timer; }
    void SetTimer(THresTimer* timer) { m_timer = timer; }

    // One of the four digit fields.
    QLabel* Field(FieldIndex index) const { return m_fields[index]; }

    // The values last shown.
    int32_t STD = 0;
    int32_t MIN = 0;
    int32_t SEC = 0;
    int32_t HND = 0;

    bool hasHeightForWidth() const override { return m_autoSize; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return QSize(DesignWidth, DesignHeight); }

signals:
    void OnReset(TRaceTime* sender);
    void OnStart(TRaceTime* sender);
    void OnPause(TRaceTime* sender);
    void OnContinue(TRaceTime* sender);
    void OnStop(TRaceTime* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut(int width, int height);

    QLabel* m_fields[4];
    QPointer<THresTimer> m_timer;
    bool m_autoSize = true;
};
