/*
 * Runs the start-light bar shown under the host's light panel: an optional countdown in seconds,
 * then a sequence of five red light pairs, one a second, that ends in the start, while the lanes
 * are watched for false starts. The host supplies lanes, lights, sounds, power and placement, and
 * one precise timer drives both the countdown and the light steps. StartClick arms the sequence
 * and then blocks in watch, whose nested event loops are quit through wake by ticks, lane changes
 * and hiding. The dialog ends accepted after the last step, or rejected on a cancel or on a false
 * start that is not restarted.
 */
#include "TAmpel.h"

#include "MessageBoxes.h"
#include "TRaceDriverA.h"

#include <QAction>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <utility>

namespace {
constexpr int BarHeight = 34;
constexpr int CountDownWidth = 140;

const QString EngineSound = QStringLiteral("Engine.wav");
const QString CountdownSound = QStringLiteral("Lastlap.wav");
const QString RedPairSound = QStringLiteral("Blip.wav");
const QString StartSound = QStringLiteral("Start.wav");
const QString BrakeSound = QStringLiteral("Brake.wav");

QFont boldPixelFont(int pixels) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}
} // namespace

TAmpel::TAmpel(TAmpelHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_host(host) {
    setObjectName(QStringLiteral("Ampel"));
    resize(777, BarHeight);

    Start = new QLabel(this);
    Start->setObjectName(QStringLiteral("Start"));
    Start->setAlignment(Qt::AlignCenter);
    Start->setFont(boldPixelFont(16));
    Start->setStyleSheet(QStringLiteral("QLabel { background-color: black; color: lime; }"));
    Start->installEventFilter(this);

    CountDown = new QLabel(QStringLiteral("60 sec."), this);
    CountDown->setObjectName(QStringLiteral("CountDown"));
    CountDown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CountDown->setFont(boldPixelFont(24));
    CountDown->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    CountDown->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach Start
    CountDown->raise();

    Timer = new QTimer(this);
    Timer->setInterval(1000);
    Timer->setTimerType(Qt::PreciseTimer); // a coarse one lets the pairs drift by up to 5 % a tick
    connect(Timer, &QTimer::timeout, this, &TAmpel::TimerTimer);

    ActionF4 = new QAction(this);
    ActionF4->setShortcut(QKeySequence(Qt::Key_F4));
    addAction(ActionF4);
    connect(ActionF4, &QAction::triggered, this, &TAmpel::ActionF4Execute);

    setCaption(Caption::StartInfo);
}

TAmpel::~TAmpel() = default;

// Places the bar 12 pixels in from each side of the window frame and 6 pixels below the light
// panel. The frame's border and title height (frame height minus client height) is added to the
// panel's bottom. A frame 800 wide gives a bar 776 wide; a frame 24 wide or less gives an empty
// rect, which FormShow does not apply.
QRect TAmpel::BarGeometry(const TAmpelPlacement& placement) {
    const QRect& frame = placement.WindowFrame;
    const int width = frame.width() - 24;
    if (width <= 0)
        return {};
    const int top = frame.top() + placement.LightPanel.top() + placement.LightPanel.height() +
                    (frame.height() - placement.ClientHeight) + 6;
    return QRect(frame.left() + 12, top, width, BarHeight);
}

// Bit i stands for lane i. Three lanes give (1 << 3) - 1 = 0b00000111 and eight or more give 0xFF.
// Zero lanes give an empty mask, against which watch never finds a false start.
uint8_t TAmpel::LaneMask(int lanesInUse) {
    if (lanesInUse <= 0)
        return 0;
    if (lanesInUse >= TAmpelHost::LaneCount)
        return 0xFF;
    return uint8_t((1u << lanesInUse) - 1);
}

// Returns the bar to its waiting state, both when it is shown and when a false start is restarted:
// all shapes red, no sequence, and the timer ticking only while countdown seconds remain.
void TAmpel::FormShow() {
    const QRect place = BarGeometry(m_host.Placement());
    if (place.isValid())
        setGeometry(place);
    for (int shape = 0; shape < TAmpelHost::ShapeCount; ++shape)
        m_host.SetShapeColour(shape, Red());
    m_lightIndex = 0;
    m_lightsRunning = false;
    setCaption(Caption::StartInfo);
    showCountdown();
    if (CountdownSeconds > 0)
        Timer->start();
    else
        Timer->stop();
    playIf(TAmpelHost::SoundSwitch::StartEngine, EngineSound);
}

void TAmpel::StartClick() {
    if (m_lightsRunning)
        return; // a click on the bar while the lights run changes nothing
    // The sequence supersedes a countdown that is still running.
    CountdownSeconds = 0;
    CountDown->hide();

    for (int lane = 0; lane < TAmpelHost::LaneCount; ++lane) {
        TRaceDriverA& counter = m_host.Lane(lane);
        counter.Reset(m_host.MinLapTime(), false);
        counter.SetLaps(0);
        counter.SetTicksTotal(0);
    }
    m_host.HideMarkers();
    m_host.SetPowerButtonEnabled(false);
    if (m_host.SwitchPower())
        m_host.RelaysOff(8);
    m_host.SetLightColour(Gray());
    setCaption(Caption::Abbruch);

    m_lightIndex = 0;
    m_lightsRunning = true;
    // (Re)starting gives the first red pair one second from now. It also
    // matters when this runs from a countdown tick: a restarted timer is a
    // new registration, so its ticks reach the loop below although the tick
    // that got us here has not returned yet.
    Timer->start();
    // Lanes seen before this point are forgotten, so only a car that moves during the lights
    // counts as a false start.
    m_host.ClearLanesSeen();
    watch(LaneMask(m_host.LanesInUse()));
}

// Blocks until the timer stops. Before each wait it checks the seen lanes against the mask, then
// runs a nested loop that wake quits. The previous loop pointer is restored afterwards, so wake
// always reaches the innermost waiting watch.
void TAmpel::watch(uint8_t laneMask) {
    while (Timer->isActive()) {
        if (m_host.LanesSeen() & laneMask) {
            falseStart(laneMask);
            return;
        }
        QEventLoop loop;
        QEventLoop* outer = std::exchange(m_watchLoop, &loop);
        const int rc = loop.exec();
        m_watchLoop = outer;
        if (rc != 0) { // the application is quitting
            Timer->stop();
            return;
        }
    }
}

// Records which watched lanes moved; a mask of 0b0111 with seen lanes 0b0101 gives lanes 0 and 2.
// A restart puts the bar back to waiting without closing it; otherwise the power button comes back
// and the dialog is rejected.
void TAmpel::falseStart(uint8_t laneMask) {
    Timer->stop();
    FalseStartLanes = m_host.LanesSeen() & laneMask;
    playIf(TAmpelHost::SoundSwitch::FalseStart, BrakeSound);
    const bool restart = m_host.ShowFalseStartDialog(FalseStartLanes);
    m_host.ResetRaceDisplay(false);
    if (restart) {
        FormShow();
        return;
    }
    m_lightsRunning = false;
    m_host.SetPowerButtonEnabled(true);
    reject();
}

// During a countdown each tick takes off one second: the warning sound plays at 10 and the lights
// start at 5, so 60 seconds start them after 55 ticks. During the lights each tick turns one pair
// red, shapes 4 and 9 first, down to 0 and 5. The sixth tick, with index 5, stops the timer, plays
// the start sound and accepts.
void TAmpel::TimerTimer() {
    if (CountdownSeconds > 0) {
        --CountdownSeconds;
        showCountdown();
        if (CountdownSeconds == 10)
            m_host.PlaySound(CountdownSound);
        if (CountdownSeconds <= 5) {
            CountdownSeconds = 0;
            CountDown->hide();
            StartClick();
        }
        return;
    }
    if (!m_lightsRunning)
        return; // no sequence to step (a late tick after the sequence ended)
    if (m_lightIndex <= 4) {
        m_host.SetShapeColour(4 - m_lightIndex, Red());
        m_host.SetShapeColour(9 - m_lightIndex, Red());
        playIf(TAmpelHost::SoundSwitch::StartSignal, RedPairSound);
        ++m_lightIndex;
    } else {
        Timer->stop();
        playIf(TAmpelHost::SoundSwitch::StartSignal, StartSound);
        m_lightsRunning = false;
        accept();
    }
    // Lets watch check the seen lanes again and notice a stopped timer.
    wake();
}

// With no sequence running, ESC asks whether to cancel and Enter starts; while the lights run,
// only ESC acts, and it interrupts without closing.
void TAmpel::FormKeyDown(int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!m_lightsRunning) {
        if (key == Qt::Key_Escape)
            askCancel();
        else if (enter)
            StartClick();
        return;
    }
    if (key == Qt::Key_Escape)
        interrupt();
}

void TAmpel::askCancel() {
    // The countdown holds while the operator answers, so that no start can
    // begin underneath the question.
    const bool counting = Timer->isActive();
    Timer->stop();
    if (!AskYesNo(tr("Rennen abbrechen! Sind Sie sicher?"))) {
        if (counting && CountdownSeconds > 0)
            Timer->start();
        return;
    }
    m_lightsRunning = false;
    m_host.SetPowerButtonEnabled(true);
    m_host.RelaysOff(8);
    playIf(TAmpelHost::SoundSwitch::Cancel, BrakeSound);
    reject();
}

// Abandons the running lights but keeps the bar open: the first five shapes go red, the rest gray,
// and the Enter prompt returns. Waking watch lets it see the stopped timer and return.
void TAmpel::interrupt() {
    Timer->stop();
    for (int shape = 0; shape < TAmpelHost::ShapeCount; ++shape)
        m_host.SetShapeColour(shape, shape < 5 ? Red() : Gray());
    m_lightIndex = 0;
    m_lightsRunning = false;
    setCaption(Caption::StartInfo);
    wake();
}

void TAmpel::ActionF4Execute() {
    m_host.TogglePower();
}

void TAmpel::LanesSeenChanged() {
    wake();
}

void TAmpel::wake() {
    if (m_watchLoop)
        m_watchLoop->quit();
}

void TAmpel::playIf(TAmpelHost::SoundSwitch which, const QString& file) {
    if (m_host.SoundSwitchOn(which))
        m_host.PlaySound(file);
}

// At zero the label hides, which is how a finished or superseded countdown disappears.
void TAmpel::showCountdown() {
    CountDown->setText(QString::number(CountdownSeconds) + QStringLiteral(" sec."));
    CountDown->setVisible(CountdownSeconds > 0);
}

void TAmpel::setCaption(Caption caption) {
    m_caption = caption;
    Start->setText(caption == Caption::StartInfo ? tr("ENTER = Startsequenz        ESC = Abbruch")
                                                 : tr("ESC = Abbruch"));
}

void TAmpel::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TAmpel::hideEvent(QHideEvent* event) {
    // However the bar goes away, nothing of the sequence may go on behind it.
    Timer->stop();
    wake();
    QDialog::hideEvent(event);
}

void TAmpel::resizeEvent(QResizeEvent* event) {
    // Start fills the bar; the countdown sits over its right end.
    Start->setGeometry(rect());
    CountDown->setGeometry(width() - CountDownWidth - 8, 0, CountDownWidth, height());
    QDialog::resizeEvent(event);
}

void TAmpel::keyPressEvent(QKeyEvent* event) {
    // The bar sees every key first; ESC must not close it the dialog's way.
    FormKeyDown(event->key());
    event->accept();
}

void TAmpel::changeEvent(QEvent* event) {
    // Rewrites the current caption in the new language.
    if (event->type() == QEvent::LanguageChange)
        setCaption(m_caption);
    QDialog::changeEvent(event);
}

bool TAmpel::eventFilter(QObject* watched, QEvent* event) {
    // A left-button release on the Start label starts the sequence, as Enter does.
    if (watched == Start && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        StartClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
