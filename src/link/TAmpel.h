#pragma once

#include "TAmpelHost.h"

#include <QColor>
#include <QDialog>
#include <QRect>
#include <cstdint>

class QAction;
class QEventLoop;
class QLabel;
class QTimer;

// The start-light bar: a borderless bar laid over the main window below its
// lights, shown modally before every heat. It waits for ENTER (or counts down
// to an automatic start), switches track power off when the settings ask for
// it, lights the five red pairs one per second and closes with OK; the heat
// then switches power on and the lights go green. A car crossing its sensor
// in the meantime is a false start: the false-start dialog decides between a
// restart (the bar waits again) and giving up (the bar closes with Cancel).
//
// Countdown: CountdownSeconds counts down once a second. When the value after
// a tick is 5 or less, the countdown ends and the light sequence begins, so
// the start comes six seconds later. A countdown of 1 to 5 seconds therefore
// starts the sequence at its first tick: the lanes are reset, power goes off
// and the sensors are watched like after ENTER, instead of the bar running
// out its time and closing unwatched. ENTER (or a click) during a countdown
// starts the sequence at once and ends the countdown; while the operator is
// asked whether to give up the start, the countdown holds.
//
// While the sequence runs, StartClick waits in a local event loop that wakes
// for the timer, keys and LanesSeenChanged; it never spins.
class TAmpel : public QDialog {
    Q_OBJECT
public:
    explicit TAmpel(TAmpelHost& host, QWidget* parent = nullptr);
    ~TAmpel() override;

    // Seconds until the automatic start; 0 waits for ENTER. Set before every
    // showing.
    int32_t CountdownSeconds = 0;
    // The lanes that moved during the sequence (bit i = lane i+1); read by
    // the false-start dialog.
    uint8_t FalseStartLanes = 0;

    int LightIndex() const { return m_lightIndex; } // red pairs lit so far
    bool LightsRunning() const { return m_lightsRunning; }

    // Prepares the waiting state; runs on every showing and after a false
    // start that is to be restarted.
    void FormShow();
    // Begins the light sequence and watches the lanes until it ends.
    void StartClick();
    // The one-second step: countdown, then one red pair per tick, then OK.
    void TimerTimer();
    // ENTER and ESC (Qt key codes).
    void FormKeyDown(int key);
    // F4: track power toggle of the main window.
    void ActionF4Execute();
    // The host calls this whenever LanesSeen gains a bit, so that a watching
    // sequence sees a false start at once.
    void LanesSeenChanged();

    // The bar's place over the main window (height 34); an empty placement
    // keeps the bar's own size.
    static QRect BarGeometry(const TAmpelPlacement& placement);
    // The lowest `lanesInUse` bits set.
    static uint8_t LaneMask(int lanesInUse);

    static QColor Red() { return QColor(255, 0, 0); }
    static QColor Gray() { return QColor(128, 128, 128); }

    // Controls, named as on the form.
    QLabel* Start = nullptr;     // fills the bar; a click starts the sequence
    QLabel* CountDown = nullptr; // seconds left, at the right edge
    QTimer* Timer = nullptr;     // 1000 ms, countdown and light steps
    QAction* ActionF4 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Caption { StartInfo, Abbruch };

    void watch(uint8_t laneMask);
    void falseStart(uint8_t laneMask);
    void askCancel();
    void interrupt();
    void playIf(TAmpelHost::SoundSwitch which, const QString& file);
    void setCaption(Caption caption);
    void showCountdown();
    void wake();

    TAmpelHost& m_host;
    int m_lightIndex = 0;
    bool m_lightsRunning = false;
    Caption m_caption = Caption::StartInfo;
    QEventLoop* m_watchLoop = nullptr; // the innermost waiting StartClick
};
