/*
 * Tests the start-light bar TAmpel against a RecordingHost that implements TAmpelHost and logs
 * each call in order, while the false-start dialog shown is the real TFehlstDlg. Rig wires host
 * and bar together and gives the bar's timer an unreachable interval, so ticks come only from
 * explicit TimerTimer calls. Script queues steps and runs one whenever the event dispatcher is
 * about to block, so steps keep running inside the bar's exec and any nested dialog loop. Question
 * stands in for the bar's confirmation box through MessageBoxHooks; init installs it and cleanup
 * removes it. Most tests compare the host log and the light pattern with expected lists.
 */
#include "MessageBoxes.h"
#include "TAmpel.h"
#include "TFehlstDlg.h"
#include "TRaceDriverA.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <deque>
#include <functional>
#include <limits>

namespace {

using SoundSwitch = TAmpelHost::SoundSwitch;

// Maps the three exact colours the tests expect to names; any other colour falls back to its hex
// name, which lights() shows as '?'.
QString colourName(const QColor& c) {
    if (c == QColor(255, 0, 0))
        return "red";
    if (c == QColor(128, 128, 128))
        return "gray";
    if (c == QColor(0, 255, 0))
        return "lime";
    return c.name();
}

// Stands in for the main window, the link, the sound player and the settings:
// records every call the bar makes, in order. The false-start dialog is the
// real one.
class RecordingHost : public TAmpelHost {
public:
    // Current colour of each shape, written by both the per-shape and the all-shapes setter.
    std::array<QColor, ShapeCount> shapes{};
    std::array<TRaceDriverA, LaneCount> lanes;
    int lanesInUse = 4;
    bool switchPower = true;
    int32_t minLapTime = 3;
    std::array<bool, 9> switches{}; // by switch number S1 to S8
    // Bitmask of lanes reported by the box, 0x01 for lane 1. pass() ORs into it and ClearLanesSeen
    // zeroes it.
    uint8_t seen = 0;
    bool powerButton = true;
    TAmpelPlacement placement;
    // Calls in order, as text. Tests compare whole lists, so any added, dropped or reordered call
    // breaks them.
    QStringList log;
    // Set by Rig. pass() needs it, and the false-start dialog uses it as parent.
    TAmpel* bar = nullptr;

    // Every sound switch starts on, so tests expect every sound unless they clear a switch.
    RecordingHost() { switches.fill(true); }

    void SetShapeColour(int index, const QColor& colour) override { shapes.at(index) = colour; }
    // Only the all-shapes call is logged; per-shape changes show up in lights() but not in the
    // log.
    void SetLightColour(const QColor& colour) override {
        shapes.fill(colour);
        log << "lights " + colourName(colour);
    }
    TRaceDriverA& Lane(int index) override { return lanes.at(index); }
    int LanesInUse() const override { return lanesInUse; }
    bool SwitchPower() const override { return switchPower; }
    int32_t MinLapTime() const override { return minLapTime; }
    bool SoundSwitchOn(SoundSwitch which) const override { return switches.at(int(which)); }
    void HideMarkers() override { log << "hide markers"; }
    void SetPowerButtonEnabled(bool enabled) override {
        powerButton = enabled;
        log << (enabled ? "power button on" : "power button off");
    }
    void ResetRaceDisplay(bool clearTotals) override {
        log << (clearTotals ? "reset display, clear totals" : "reset display, keep totals");
    }
    void TogglePower() override { log << "toggle power"; }
    TAmpelPlacement Placement() const override { return placement; }
    void RelaysOff(uint8_t mask) override { log << QString("relays off %1").arg(mask); }
    uint8_t LanesSeen() const override { return seen; }
    void ClearLanesSeen() override {
        seen = 0;
        log << "clear lanes seen";
    }
    void PlaySound(const QString& file) override { log << "sound " + file; }
    // Logs the lane mask as two hex digits, so 0x02 gives "false-start dialog 02". It then runs
    // the real dialog modally with each lane's Aktiv state and returns its result to the bar.
    bool ShowFalseStartDialog(uint8_t falseStartLanes) override {
        log << QString("false-start dialog %1").arg(falseStartLanes, 2, 16, QChar('0'));
        std::array<bool, LaneCount> aktiv{};
        for (int lane = 0; lane < LaneCount; ++lane)
            aktiv[lane] = lanes[lane].Aktiv();
        TFehlstDlg dialog(bar);
        return dialog.Execute(falseStartLanes, lanesInUse, aktiv);
    }

    // A status byte from the box: the link ORs it into LanesSeen and tells the bar.
    void pass(uint8_t bits) {
        seen |= bits;
        bar->LanesSeenChanged();
    }

    // The ten shapes as letters, top row | bottom row: R red, - gray, L lime.
    QString lights() const {
        QString text;
        for (int shape = 0; shape < ShapeCount; ++shape) {
            // Index 5 begins the bottom row, so "RRRRR|RRRRR" means all ten shapes are red.
            if (shape == 5)
                text += '|';
            const QString name = colourName(shapes[shape]);
            text += name == "red" ? 'R' : name == "gray" ? '-' : name == "lime" ? 'L' : '?';
        }
        return text;
    }
};

// The bar with its host. The bar's own timer gets an interval no test lives
// to see, so its ticks come only from the steps calling TimerTimer().
struct Rig {
    RecordingHost host;
    TAmpel bar{host};
    Rig() {
        // pass() dereferences this pointer, so it must be set before any step runs.
        host.bar = &bar;
        // The interval is INT_MAX milliseconds, about 24.8 days.
        bar.Timer->setInterval(std::numeric_limits<int>::max());
    }
    void tick() { bar.TimerTimer(); }
};

// Runs test steps one at a time from whichever event loop turns next. A step
// that makes the bar enter one of its loops (ENTER starts the watch loop, a
// false start runs the dialog) does not hold up the script: the next step
// runs inside that loop. When the steps are used up and a window is still
// waiting, it is closed and ranOut() reports it, so a test cannot hang.
class Script : public QObject {
public:
    // aboutToBlock fires whenever any loop is about to wait, including the nested exec loops of
    // modal dialogs. That is how steps reach inside them.
    Script() {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &Script::turn);
    }
    Script& then(std::function<void()> step) {
        m_steps.push_back(std::move(step));
        return *this;
    }
    Script& repeat(int times, const std::function<void()>& step) {
        for (int i = 0; i < times; ++i)
            then(step);
        return *this;
    }
    // Holds the script for a few turns of the loop until `condition` holds
    // (for what the window system delivers on its own, such as activation).
    Script& until(std::function<bool()> condition, int turns = 50) {
        return then(waitFor(std::move(condition), turns));
    }
    bool ranOut() const { return m_ranOut; }
    bool finished() const { return m_steps.empty(); }

private:
    // Each retry puts itself back at the front of the queue and uses one turn. After the given
    // number of failed checks, QVERIFY2 records a failure and returns from the lambda only, so the
    // script goes on with the next step.
    std::function<void()> waitFor(std::function<bool()> condition, int turns) {
        return [this, condition, turns] {
            if (condition())
                return;
            QVERIFY2(turns > 0, "condition never came true");
            m_steps.push_front(waitFor(condition, turns - 1));
        };
    }

    // aboutToBlock can fire many times before the posted zero-delay timer runs. m_posted lets only
    // one step be pending, so steps run strictly one per turn.
    void turn() {
        if (m_posted)
            return;
        m_posted = true;
        QTimer::singleShot(0, this, [this] {
            m_posted = false;
            // With no steps left, only a modal QDialog is rejected and flagged. When nothing modal
            // is up, the test's own last step must have ended exec.
            if (m_steps.empty()) {
                if (auto* waiting = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    m_ranOut = true;
                    waiting->reject();
                }
                return;
            }
            // The step is taken off the queue before it runs. A step that opens a nested loop
            // therefore leaves the remaining steps ready for that loop, and retries from until can
            // push to the front.
            const std::function<void()> step = std::move(m_steps.front());
            m_steps.pop_front();
            step();
        });
    }

    std::deque<std::function<void()>> m_steps;
    bool m_posted = false;
    bool m_ranOut = false;
};

// Answers the bar's question without a modal box.
struct Question {
    // Static so that the plain function-pointer hook can reach them; init resets all three before
    // each test.
    static inline bool answer = false;
    static inline QStringList asked;
    static inline std::function<void()> whileAsked;
    // Records the question text, lets whileAsked sample the bar's state while the question is
    // open, and returns the preset answer.
    static bool hook(const QString&, const QString& text) {
        asked << text;
        if (whileAsked)
            whileAsked();
        return answer;
    }
};

// Null when no modal widget is up or when that widget is not the false-start dialog.
TFehlstDlg* falseStartDialog() {
    return qobject_cast<TFehlstDlg*>(QApplication::activeModalWidget());
}

// One letter per lane: R for red, S for silver, G for any other colour.
QString indicatorLetters(const TFehlstDlg& dialog) {
    QString letters;
    for (int lane = 0; lane < TFehlstDlg::LaneCount; ++lane) {
        const QColor c = dialog.IndicatorShown(lane);
        letters += c == TFehlstDlg::Red() ? 'R' : c == TFehlstDlg::Silver() ? 'S' : 'G';
    }
    return letters;
}

const QString WaitingCaption = "ENTER = Startsequenz        ESC = Abbruch";
const QString RunningCaption = "ESC = Abbruch";

// Lights after each of the five ticks: one more red pair per tick, filling from the right.
const QStringList FiveRedPairs = {"----R|----R", "---RR|---RR", "--RRR|--RRR", "-RRRR|-RRRR",
                                  "RRRRR|RRRRR"};

// Calls of a sequence start, with SwitchPower set.
const QStringList StartCalls = {"hide markers", "power button off", "relays off 8", "lights gray",
                                "clear lanes seen"};

QStringList repeated(const QString& line, int times) {
    QStringList lines;
    for (int i = 0; i < times; ++i)
        lines << line;
    return lines;
}

// Translates only the two TAmpel captions and returns an empty string for everything else. isEmpty
// returns false so the translator is consulted.
class EnglishTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        if (QByteArray(context) != "TAmpel")
            return {};
        static const QHash<QByteArray, QString> english = {
            {"ENTER = Startsequenz        ESC = Abbruch",
             "ENTER = Start sequence      ESC = Cancel"},
            {"ESC = Abbruch", "ESC = Cancel"},
        };
        return english.value(source);
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class tst_Ampel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void barGeometry();
    void ticksAreWholeSeconds();
    void timeline_data();
    void timeline();
    void countdown_data();
    void countdown();
    void enterDuringCountdownStartsNow();
    void realTimerCarriesCountdownIntoLights();
    void escWhileWaiting_data();
    void escWhileWaiting();
    void escWhileRunning();
    void falseStart_data();
    void falseStart();
    void passOnLaneNotInUseIsIgnored();
    void f4TogglesPower();
    void captionsFollowLanguage();
};

// Every test starts with questions answered no, none recorded, and no sampling callback.
void tst_Ampel::init() {
    Question::answer = false;
    Question::asked.clear();
    Question::whileAsked = nullptr;
    MessageBoxHooks::setQuestionHook(&Question::hook);
}

void tst_Ampel::cleanup() {
    MessageBoxHooks::setQuestionHook(nullptr);
}

void tst_Ampel::barGeometry() {
    TAmpelPlacement placement;
    placement.WindowFrame = QRect(100, 50, 800, 600);
    placement.ClientHeight = 570; // 30 px of caption and border
    placement.LightPanel = QRect(0, 40, 400, 90);
    // x is 100 + 12 = 112. y is 50 + 40 + 90 + 30 + 6 = 216, the window top plus the panel's
    // offset and height, the caption and a gap. Width is 800 - 24 = 776, height 34.
    const QRect expected(112, 50 + 40 + 90 + 30 + 6, 776, 34);
    QCOMPARE(TAmpel::BarGeometry(placement), expected);
    QVERIFY(!TAmpel::BarGeometry(TAmpelPlacement()).isValid());

    Rig rig;
    rig.host.placement = placement;
    Script script;
    QRect shown;
    script.then([&] {
        shown = rig.bar.geometry();
        rig.bar.reject();
    });
    // The single step reads the geometry once the bar is shown, then rejects the bar to end exec.
    rig.bar.exec();
    QCOMPARE(shown, expected);
}

void tst_Ampel::timeline_data() {
    QTest::addColumn<bool>("switchPower");
    QTest::addColumn<bool>("startSignal");
    QTest::addColumn<bool>("byClick");
    QTest::newRow("ENTER") << true << true << false;
    QTest::newRow("click on the bar") << true << true << true;
    QTest::newRow("SwitchPower clear") << false << true << false;
    QTest::newRow("start signal sounds off") << true << false << false;
}

// Runs a whole start: ENTER or a click starts the sequence, five ticks light the red pairs, and a
// sixth tick ends the bar with Accepted.
void tst_Ampel::timeline() {
    QFETCH(bool, switchPower);
    QFETCH(bool, startSignal);
    QFETCH(bool, byClick);
    Rig rig;
    RecordingHost& host = rig.host;
    TAmpel& bar = rig.bar;
    host.switchPower = switchPower;
    host.switches[int(SoundSwitch::StartSignal)] = startSignal;
    host.seen = 0x01; // seen before the start: no false start
    host.lanes[0].SetLapsTotal(30);
    host.lanes[0].SetLaps(7);
    host.lanes[0].SetTicksTotal(99000);
    host.lanes[7].SetLaps(4); // beyond the lanes in use, reset all the same

    QStringList lightsAfterTick;
    Script script;
    script.then([&] {
        QCOMPARE(host.lights(), QString("RRRRR|RRRRR"));
        QCOMPARE(bar.Start->text(), WaitingCaption);
        QVERIFY(bar.CountDown->isHidden());
        QVERIFY(!bar.Timer->isActive());
        QVERIFY(!bar.LightsRunning());
        if (byClick)
            QTest::mouseClick(bar.Start, Qt::LeftButton);
        else
            QTest::keyClick(&bar, Qt::Key_Return);
    });
    script.then([&] {
        QCOMPARE(host.lights(), QString("-----|-----"));
        QCOMPARE(bar.Start->text(), RunningCaption);
        QVERIFY(bar.Timer->isActive());
        // The start zeroes laps and total ticks on every lane, including lane 8 beyond those in
        // use, but keeps LapsTotal.
        QCOMPARE(host.lanes[0].Laps(), 0);
        QCOMPARE(host.lanes[0].TicksTotal(), 0);
        QCOMPARE(host.lanes[0].LapsTotal(), 30);
        QCOMPARE(host.lanes[0].Timeout(), 3000);
        QCOMPARE(host.lanes[7].Laps(), 0);
        QTest::keyClick(&bar, Qt::Key_Return); // ignored while running
        QTest::mouseClick(bar.Start, Qt::LeftButton);
    });
    script.repeat(5, [&] {
        rig.tick();
        lightsAfterTick << host.lights();
    });
    script.then([&] {
        // The bar is still up after five ticks; the sixth tick is the one that closes it.
        QVERIFY(bar.isVisible());
        rig.tick();
    });
    QCOMPARE(bar.exec(), int(QDialog::Accepted));
    QVERIFY(!script.ranOut());
    QVERIFY(script.finished());

    QCOMPARE(lightsAfterTick, FiveRedPairs);
    QStringList expected = {"sound Engine.wav"};
    for (const QString& call : StartCalls)
        if (switchPower || call != "relays off 8")
            expected << call;
    if (startSignal)
        expected << repeated("sound Blip.wav", 5) << "sound Start.wav";
    QCOMPARE(host.log, expected);
    QVERIFY(!host.powerButton); // the heat switches power on and enables it
    QVERIFY(!bar.Timer->isActive());
}

void tst_Ampel::countdown_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QStringList>("labels"); // after each tick before the lights
    // With 15 s, the ticks show 14 down to 6, Lastlap plays at 10, and the tenth tick begins the
    // lights. With 6 s or less, the first tick begins them and no label tick comes first.
    QTest::newRow("15 s") << 15
                          << QStringList{
                                 "14 sec.", "13 sec.", "12 sec.", "11 sec.", "10 sec. Lastlap.wav",
                                 "9 sec.",  "8 sec.",  "7 sec.",  "6 sec."};
    QTest::newRow("6 s") << 6 << QStringList{};
    // Short waiting times still run the whole sequence: reset, power off, watch.
    QTest::newRow("5 s") << 5 << QStringList{};
    QTest::newRow("1 s") << 1 << QStringList{};
}

void tst_Ampel::countdown() {
    QFETCH(int, seconds);
    QFETCH(QStringList, labels);
    Rig rig;
    RecordingHost& host = rig.host;
    TAmpel& bar = rig.bar;
    host.lanes[2].SetLaps(9);
    bar.CountdownSeconds = seconds;

    QStringList shownLabels;
    int ticksAfterLights = 0;
    Script script;
    script.then([&] {
        QVERIFY(bar.CountDown->isVisible());
        QCOMPARE(bar.CountDown->text(), QString("%1 sec.").arg(seconds));
        QVERIFY(bar.Timer->isActive());
        QCOMPARE(host.lights(), QString("RRRRR|RRRRR"));
    });
    // Records each label, with the sound file name appended when that tick logged a sound, as in
    // "10 sec. Lastlap.wav".
    script.repeat(labels.size(), [&] {
        const int logged = host.log.size();
        rig.tick();
        QString shown = bar.CountDown->text();
        if (host.log.size() > logged)
            shown += " " + host.log.last().mid(QString("sound ").size());
        shownLabels << shown;
        QVERIFY(!bar.LightsRunning());
    });
    script.then([&] { rig.tick(); }); // the tick that begins the lights
    script.then([&] {
        QVERIFY(bar.CountDown->isHidden());
        QCOMPARE(bar.CountdownSeconds, 0);
        QVERIFY(bar.LightsRunning());
        QCOMPARE(host.lights(), QString("-----|-----"));
        QCOMPARE(host.lanes[2].Laps(), 0);
    });
    // Five red pairs and the tick that accepts.
    script.repeat(6, [&] {
        ++ticksAfterLights;
        rig.tick();
    });
    QCOMPARE(bar.exec(), int(QDialog::Accepted));
    QVERIFY(!script.ranOut());
    QVERIFY(script.finished());

    QCOMPARE(shownLabels, labels);
    QCOMPARE(ticksAfterLights, 6);
    QStringList expected = {"sound Engine.wav"};
    // Lastlap plays only when the count passes 10 on the way down, so only in the 15 s row.
    if (seconds > 10)
        expected << "sound Lastlap.wav";
    expected << StartCalls << repeated("sound Blip.wav", 5) << "sound Start.wav";
    QCOMPARE(host.log, expected);
}

// After two countdown ticks, ENTER cuts the countdown short: the lights start at once and
// CountdownSeconds drops to 0. There is no Lastlap, since the count only got down to 13.
void tst_Ampel::enterDuringCountdownStartsNow() {
    Rig rig;
    rig.bar.CountdownSeconds = 15;
    Script script;
    script.repeat(2, [&] { rig.tick(); });
    script.then([&] { QTest::keyClick(&rig.bar, Qt::Key_Return); });
    script.then([&] {
        QVERIFY(rig.bar.LightsRunning());
        QVERIFY(rig.bar.CountDown->isHidden());
        QCOMPARE(rig.bar.CountdownSeconds, 0);
    });
    script.repeat(6, [&] { rig.tick(); }); // red pairs, not countdown ticks
    QCOMPARE(rig.bar.exec(), int(QDialog::Accepted));
    QVERIFY(!script.ranOut());
    QStringList expected = {"sound Engine.wav"};
    expected << StartCalls << repeated("sound Blip.wav", 5) << "sound Start.wav";
    QCOMPARE(rig.host.log, expected);
}

// The light steps run inside the tick that ended the countdown; the bar's
// own timer must keep ticking there. A zero interval makes it tick on every
// turn of the loop, so only the order of events matters, never the time.
// The light pairs go on a second apart: a coarse timer may fire up to 5 %
// early or late on each tick, and the pairs drift.
void tst_Ampel::ticksAreWholeSeconds() {
    RecordingHost host;
    TAmpel bar{host};
    QCOMPARE(bar.Timer->interval(), 1000);
    QCOMPARE(bar.Timer->timerType(), Qt::PreciseTimer);
}

// With a zero interval, the real timer drives the countdown and the lights with no script at all.
// Starting from 12 s passes 10, so Lastlap is logged.
void tst_Ampel::realTimerCarriesCountdownIntoLights() {
    Rig rig;
    rig.bar.Timer->setInterval(0);
    rig.bar.CountdownSeconds = 12;
    QTimer watchdog; // turns a hang into a failure; never fires when all is well
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, &rig.bar, &QDialog::reject);
    watchdog.start(30000);
    QCOMPARE(rig.bar.exec(), int(QDialog::Accepted));
    QStringList expected = {"sound Engine.wav", "sound Lastlap.wav"};
    expected << StartCalls << repeated("sound Blip.wav", 5) << "sound Start.wav";
    QCOMPARE(rig.host.log, expected);
}

void tst_Ampel::escWhileWaiting_data() {
    QTest::addColumn<int>("countdown");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("waiting for ENTER, yes") << 0 << true;
    QTest::newRow("waiting for ENTER, no") << 0 << false;
    QTest::newRow("counting down, yes") << 15 << true;
    QTest::newRow("counting down, no") << 15 << false;
}

// ESC asks the question through the hook, and whileAsked checks that the timer is stopped
// meanwhile. Answering no resumes the countdown or the waiting unchanged, and a second ESC
// answered yes ends the bar with Rejected.
void tst_Ampel::escWhileWaiting() {
    QFETCH(int, countdown);
    QFETCH(bool, confirm);
    Rig rig;
    RecordingHost& host = rig.host;
    TAmpel& bar = rig.bar;
    bar.CountdownSeconds = countdown;
    Question::answer = confirm;
    bool countingWhileAsked = true;
    Question::whileAsked = [&] { countingWhileAsked = bar.Timer->isActive(); };

    Script script;
    script.then([&] { QTest::keyClick(&bar, Qt::Key_Escape); });
    if (!confirm) {
        script.then([&] {
            QVERIFY(bar.isVisible());
            QCOMPARE(bar.Timer->isActive(), countdown > 0); // the countdown goes on
            QCOMPARE(bar.CountdownSeconds, countdown);
            QCOMPARE(host.log, QStringList{"sound Engine.wav"});
            rig.tick(); // still counting or waiting, not started
            QVERIFY(!bar.LightsRunning());
            Question::answer = true;
            QTest::keyClick(&bar, Qt::Key_Escape);
        });
    }
    QCOMPARE(bar.exec(), int(QDialog::Rejected));
    QVERIFY(!script.ranOut());

    QCOMPARE(Question::asked.first(), QString("Rennen abbrechen! Sind Sie sicher?"));
    QCOMPARE(Question::asked.size(), confirm ? 1 : 2);
    QVERIFY(!countingWhileAsked);
    QVERIFY(!bar.Timer->isActive());
    // The cancel calls appear only once, however many times ESC is pressed: power button on,
    // relays off, brake sound. No start calls are logged because the lights never ran.
    QCOMPARE(host.log, (QStringList{"sound Engine.wav", "power button on", "relays off 8",
                                    "sound Brake.wav"}));
}

// ESC after two red pairs ends the lights without a question and returns the bar to waiting. The
// later ENTER runs the start calls again, so the log holds two starts, the first followed by only
// two Blips.
void tst_Ampel::escWhileRunning() {
    Rig rig;
    RecordingHost& host = rig.host;
    TAmpel& bar = rig.bar;
    Script script;
    script.then([&] { QTest::keyClick(&bar, Qt::Key_Return); });
    script.repeat(2, [&] { rig.tick(); });
    script.then([&] { QTest::keyClick(&bar, Qt::Key_Escape); });
    script.then([&] {
        QVERIFY(!bar.Timer->isActive());
        QVERIFY(!bar.LightsRunning());
        QCOMPARE(bar.LightIndex(), 0);
        QCOMPARE(host.lights(), QString("RRRRR|-----"));
        QCOMPARE(bar.Start->text(), WaitingCaption);
        QVERIFY(!host.powerButton); // power stays off, the button disabled
        QVERIFY(Question::asked.isEmpty());
        host.pass(0x01); // a car moving while the bar waits is no false start
        QTest::keyClick(&bar, Qt::Key_Return);
    });
    script.then([&] {
        QCOMPARE(host.lights(), QString("-----|-----"));
        // The second start clears lanes seen, so the pass made while waiting does not count as a
        // false start.
        QCOMPARE(host.seen, uint8_t(0));
    });
    script.repeat(6, [&] { rig.tick(); });
    QCOMPARE(bar.exec(), int(QDialog::Accepted));
    QVERIFY(!script.ranOut());

    QStringList expected = {"sound Engine.wav"};
    expected << StartCalls << repeated("sound Blip.wav", 2) << StartCalls
             << repeated("sound Blip.wav", 5) << "sound Start.wav";
    QCOMPARE(host.log, expected);
}

void tst_Ampel::falseStart_data() {
    QTest::addColumn<int>("countdown");
    QTest::addColumn<int>("ticksBeforePass");
    QTest::addColumn<int>("passBits");
    QTest::addColumn<int>("falseStartLanes");
    QTest::addColumn<QString>("lights");
    QTest::addColumn<QString>("indicators");
    QTest::addColumn<bool>("restart");
    // ticksBeforePass counts the ticks after the lights begin and before the pass. lights is the
    // frozen pattern at that moment, and indicators has one letter per lane, lanes 1 to 8.
    QTest::newRow("lane 2 at 3.5 s, Neustart") << 0 << 3 << 0x02 << 0x02 << "--RRR|--RRR"
                                               << "SRSSGGGG" << true;
    QTest::newRow("lane 2 at 3.5 s, Abbrechen") << 0 << 3 << 0x02 << 0x02 << "--RRR|--RRR"
                                                << "SRSSGGGG" << false;
    // 0x21 marks lanes 1 and 6. With four lanes in use, only 0x01 remains in FalseStartLanes, and
    // lanes 5 to 8 show G.
    QTest::newRow("lanes 1 and 6 of four") << 0 << 0 << 0x21 << 0x01 << "-----|-----"
                                           << "RSSSGGGG" << false;
    // A 3 s countdown begins the lights on the first tick; one more tick lights one pair before
    // lane 4 passes.
    QTest::newRow("after a countdown of 3 s") << 3 << 1 << 0x08 << 0x08 << "----R|----R"
                                              << "SSSRGGGG" << false;
}

void tst_Ampel::falseStart() {
    QFETCH(int, countdown);
    QFETCH(int, ticksBeforePass);
    QFETCH(int, passBits);
    QFETCH(int, falseStartLanes);
    QFETCH(QString, lights);
    QFETCH(QString, indicators);
    QFETCH(bool, restart);
    Rig rig;
    RecordingHost& host = rig.host;
    TAmpel& bar = rig.bar;
    bar.CountdownSeconds = countdown;

    Script script;
    script.then([&] {
        if (countdown > 0)
            rig.tick();
        else
            QTest::keyClick(&bar, Qt::Key_Return);
    });
    script.repeat(ticksBeforePass, [&] { rig.tick(); });
    // The bar opens the false-start dialog from this pass, so the next step runs inside that
    // dialog's loop.
    script.then([&] { host.pass(uint8_t(passBits)); });
    script.then([&] {
        TFehlstDlg* dialog = falseStartDialog();
        QVERIFY(dialog);
        QCOMPARE(indicatorLetters(*dialog), indicators);
        // While the dialog is up, the timer is stopped and the lights are frozen; Brake sounds
        // just before the dialog opens.
        QVERIFY(!bar.Timer->isActive());
        QCOMPARE(host.lights(), lights);
        QCOMPARE(bar.FalseStartLanes, uint8_t(falseStartLanes));
        QCOMPARE(host.log.mid(host.log.size() - 2),
                 (QStringList{
                     "sound Brake.wav",
                     QString("false-start dialog %1").arg(falseStartLanes, 2, 16, QChar('0'))}));
        // Return chooses the restart and Escape the cancel, as the row names say.
        QTest::keyClick(dialog, restart ? Qt::Key_Return : Qt::Key_Escape);
    });
    if (restart) {
        // After a restart, the bar is back to waiting with all lights red, totals kept, the power
        // button still off and Engine played again. ENTER and six ticks then end it with Accepted.
        script.then([&] {
            QVERIFY(bar.isVisible());
            QVERIFY(!bar.LightsRunning());
            QVERIFY(!bar.Timer->isActive());
            QCOMPARE(host.lights(), QString("RRRRR|RRRRR"));
            QCOMPARE(bar.Start->text(), WaitingCaption);
            QVERIFY(!host.powerButton);
            QCOMPARE(host.log.mid(host.log.size() - 2),
                     (QStringList{"reset display, keep totals", "sound Engine.wav"}));
            QTest::keyClick(&bar, Qt::Key_Return);
        });
        script.repeat(6, [&] { rig.tick(); });
    }
    const int result = bar.exec();
    QVERIFY(!script.ranOut());
    QVERIFY(script.finished());
    QCOMPARE(result, int(restart ? QDialog::Accepted : QDialog::Rejected));
    if (restart) {
        QCOMPARE(host.log.last(), QString("sound Start.wav"));
    } else {
        // After a cancel, the bar ends Rejected with the display reset and the power button
        // enabled again.
        QVERIFY(host.powerButton);
        QCOMPARE(host.log.mid(host.log.size() - 2),
                 (QStringList{"reset display, keep totals", "power button on"}));
    }
}

// Bit 0x20 is lane 6, beyond the four lanes in use: no brake sound, and the start runs to the end.
void tst_Ampel::passOnLaneNotInUseIsIgnored() {
    Rig rig;
    rig.host.lanesInUse = 4;
    Script script;
    script.then([&] { QTest::keyClick(&rig.bar, Qt::Key_Return); });
    script.repeat(3, [&] { rig.tick(); });
    script.then([&] { rig.host.pass(0x20); });
    script.repeat(3, [&] { rig.tick(); });
    QCOMPARE(rig.bar.exec(), int(QDialog::Accepted));
    QVERIFY(!script.ranOut());
    QVERIFY(!rig.host.log.contains("sound Brake.wav"));
    QCOMPARE(rig.host.log.last(), QString("sound Start.wav"));
}

// F4 reaches the host as TogglePower while the bar is still waiting; the step then rejects the
// bar.
void tst_Ampel::f4TogglesPower() {
    Rig rig;
    Script script;
    script.until([&] { return rig.bar.isActiveWindow(); }); // shortcuts need it
    script.then([&] {
        QTest::keyClick(&rig.bar, Qt::Key_F4);
        QCOMPARE(rig.host.log.last(), QString("toggle power"));
        rig.bar.reject();
    });
    rig.bar.exec();
    QVERIFY(!script.ranOut());
}

// Installing or removing a translator queues a language change, which processEvents delivers. The
// waiting caption and the running caption after ENTER both come out in English, and removing the
// translator brings back the German running caption.
void tst_Ampel::captionsFollowLanguage() {
    Rig rig;
    EnglishTranslator english;
    QStringList captions;
    Script script;
    script.then([&] {
        QCoreApplication::installTranslator(&english);
        QCoreApplication::processEvents();
        captions << rig.bar.Start->text();
        QTest::keyClick(&rig.bar, Qt::Key_Return);
    });
    script.then([&] {
        captions << rig.bar.Start->text();
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::processEvents();
        captions << rig.bar.Start->text();
        rig.bar.reject();
    });
    rig.bar.exec();
    QCOMPARE(captions, (QStringList{"ENTER = Start sequence      ESC = Cancel", "ESC = Cancel",
                                    RunningCaption}));
}

QTEST_MAIN(tst_Ampel)
#include "tst_ampel.moc"
