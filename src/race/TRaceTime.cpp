/*
 * Drives a digital race clock made of four labels. Start, Stop, Pause and Continue forward to a
 * bound THresTimer held by QPointer, which clears itself if the timer is destroyed, and emit the
 * matching signal. Set is polled to copy the running timer's time into the digits, and SetTime
 * shows a fixed time only while the timer is stopped. Both keep STD, MIN, SEC and HND equal to
 * what the labels show. Layout scales every field and font with the current width and height.
 */
#include "TRaceTime.h"

#include "PanelStyle.h"
#include "THresTimer.h"

#include <QLabel>

namespace {
// Width over height: 248 / 65.
constexpr double AspectRatio = 3.8153846;

// Pads to two digits, e.g. 5 becomes "05". The colon variant serves hours and minutes, matching
// the "00:" texts of Reset.
QString twoDigits(int32_t v) {
    return QString::asprintf("%02d", v);
}
QString twoDigitsColon(int32_t v) {
    return QString::asprintf("%02d:", v);
}

} // namespace

TRaceTime::TRaceTime(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::NoFrame);
    setAutoFillBackground(true);
    SetPaletteColour(this, QPalette::Window, Qt::black);

    static const char* const names[] = {"Hours", "Minutes", "Seconds", "Hundredths"};
    for (int i = 0; i < 4; ++i) {
        m_fields[i] = new QLabel(this);
        m_fields[i]->setObjectName(QLatin1String(names[i]));
        m_fields[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_fields[i]->setTextFormat(Qt::PlainText);
    }
    // Runs before any timer can be bound, so it only zeroes the digits and emits no OnReset.
    Reset();
    SetHMSColor(QColor(0, 255, 0));
    SetHNDColor(Qt::yellow);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layOut(DesignWidth, DesignHeight);
    resize(DesignWidth, DesignHeight);
}

// The clock stops a still-running timer when it is destroyed, so the timer does not keep running
// behind a vanished display.
TRaceTime::~TRaceTime() {
    if (m_timer && m_timer->Running())
        m_timer->Stop();
}

void TRaceTime::Start() {
    // Refusing an already running timer keeps OnStart from being emitted twice for one start.
    if (!m_timer || m_timer->Running())
        return;
    m_timer->Start();
    emit OnStart(this);
}

void TRaceTime::Stop() {
    if (!m_timer)
        return;
    m_timer->Stop();
    emit OnStop(this);
}

void TRaceTime::Pause() {
    if (!m_timer)
        return;
    m_timer->Pause();
    emit OnPause(this);
}

void TRaceTime::Continue() {
    if (!m_timer)
        return;
    m_timer->Continue();
    emit OnContinue(this);
}

void TRaceTime::Reset() {
    m_fields[Hours]->setText(QStringLiteral("00:"));
    m_fields[Minutes]->setText(QStringLiteral("00:"));
    m_fields[Seconds]->setText(QStringLiteral("00"));
    m_fields[Hundredths]->setText(QStringLiteral("00"));
    // The digits and cached values are zeroed even without a timer. OnReset is emitted only when a
    // timer is bound.
    STD = MIN = SEC = HND = 0;
    if (!m_timer)
        return;
    if (m_timer->Running())
        m_timer->Stop();
    emit OnReset(this);
}

void TRaceTime::Set() {
    if (!m_timer || !m_timer->Running())
        return;
    // Starts from the values last shown. ms carries HND back into milliseconds, e.g. HND 42 gives
    // 420.
    int32_t h = STD, m = MIN, s = SEC, ms = HND * 10;
    m_timer->Get(h, m, s, &ms);
    // Milliseconds are truncated to hundredths, e.g. 987 ms gives 98.
    const int32_t hnd = ms / 10;
    // Touch only what changed: at most the hundredths repaint every turn.
    if (hnd != HND) {
        HND = hnd;
        m_fields[Hundredths]->setText(twoDigits(HND));
    }
    if (s != SEC) {
        SEC = s;
        m_fields[Seconds]->setText(twoDigits(SEC));
    }
    if (m != MIN) {
        MIN = m;
        m_fields[Minutes]->setText(twoDigitsColon(MIN));
    }
    if (h != STD) {
        STD = h;
        m_fields[Hours]->setText(twoDigitsColon(STD));
    }
}

void TRaceTime::SetTime(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
    if (!m_timer || m_timer->Running())
        return;
    // Milliseconds are truncated to hundredths the same way Set does it.
    HND = milliseconds / 10;
    m_fields[Hundredths]->setText(twoDigits(HND));
    SEC = seconds;
    m_fields[Seconds]->setText(twoDigits(SEC));
    MIN = minutes;
    m_fields[Minutes]->setText(twoDigitsColon(MIN));
    STD = hours;
    m_fields[Hours]->setText(twoDigitsColon(STD));
}

void TRaceTime::SetAutoSize(bool value) {
    m_autoSize = value;
    Resize();
}

QColor TRaceTime::GetHMSColor() const {
    // Only the hours colour is read, because SetHMSColor always gives all three fields the same
    // colour.
    return m_fields[Hours]->palette().color(QPalette::WindowText);
}

void TRaceTime::SetHMSColor(const QColor& color) {
    for (int i : {Hours, Minutes, Seconds})
        SetPaletteColour(m_fields[i], QPalette::WindowText, color);
}

QColor TRaceTime::GetHNDColor() const {
    return m_fields[Hundredths]->palette().color(QPalette::WindowText);
}

void TRaceTime::SetHNDColor(const QColor& color) {
    SetPaletteColour(m_fields[Hundredths], QPalette::WindowText, color);
}

int TRaceTime::heightForWidth(int width) const {
    return HeightForWidth(width, AspectRatio);
}

void TRaceTime::Resize() {
    const QSize s = FollowWidth(this, m_autoSize, QSize(DesignWidth, DesignHeight), AspectRatio);
    if (s.isValid())
        layOut(s.width(), s.height());
}

void TRaceTime::layOut(int w, int h) {
    // Each product truncated; integer division does that exactly.
    const int step = w * 5 / 16; // w x 0.3125
    const QFont big = PanelFont(w * 5 / 31);
    for (int i : {Hours, Minutes, Seconds}) {
        const int width = i == Seconds ? w * 2 / 7 : step;
        // At 248 x 65: step is 77, the fields start at x 8, 85 and 162, y is 8, height 50, the
        // seconds are 70 wide, and the font is 40.
        m_fields[i]->setGeometry(step * i + 8, h * 10 / 81, width, h * 10 / 13);
        m_fields[i]->setFont(big);
    }
    // At 248 x 65 the hundredths sit at x 224 (248 - 24), y 12, 16 wide and 17 high, with a font
    // of 10.
    m_fields[Hundredths]->setGeometry(w - w * 10 / 103, h * 5 / 27, w * 2 / 31, h * 5 / 19);
    m_fields[Hundredths]->setFont(PanelFont(w * 5 / 124));
}

void TRaceTime::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Resize();
}
