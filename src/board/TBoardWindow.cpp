/*
 * Paints the live race from the LiveRace model: a header band with title, mode, heat and clock;
 * the active lanes sorted by position in the left 62 % of the width; and on the right the race
 * table's rows above an optional QR code of the page address. Each model change only schedules a
 * repaint, and SetPageUrl encodes the QR image once per new address, so painting never encodes.
 * LapDigitPixels repeats paintEvent's header and row arithmetic, so the two must change together.
 * F11 and Esc switch full screen, and every show, hide or full-screen switch emits StateChanged.
 */
#include "TBoardWindow.h"

#include "LiveRace.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <qrencode.h>

namespace {

const QColor Background(0, 0, 0);
const QColor Text(255, 255, 255);
const QColor Dim(150, 160, 160);
const QColor Accent(255, 212, 0);
const QColor BestColour(60, 255, 110);
const QColor Warn(255, 64, 64);

// Milliseconds become m:ss.mmm, or s.mmm under a minute, and zero or less shows a dash. Seconds
// are padded to two digits only after minutes: 65432 ms gives 1:05.432, while 5432 ms gives 5.432.
QString LapTime(int32_t ms) {
    if (ms <= 0)
        return QStringLiteral("–");
    const int m = ms / 60000;
    const QString sec = QStringLiteral("%1.%2")
                            .arg(ms / 1000 % 60, m ? 2 : 1, 10, QLatin1Char('0'))
                            .arg(ms % 1000, 3, 10, QLatin1Char('0'));
    return m ? QStringLiteral("%1:%2").arg(m).arg(sec) : sec;
}

// Minutes and seconds, each padded to two digits: 125 gives 02:05. Minutes do not wrap at an hour,
// so 3725 gives 62:05.
QString Clock(int seconds) {
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The pixel size is floored at 8, so a very small window never asks for a zero or negative font
// size.
QFont Font(int pixels, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(8, pixels));
    f.setBold(bold);
    return f;
}

} // namespace

// The model is held by reference and must outlive the window; a Changed signal only schedules a
// repaint, and all drawing happens in paintEvent.
TBoardWindow::TBoardWindow(LiveRace& model, QWidget* parent)
    : QWidget(parent, Qt::Window), m_model(model) {
    setObjectName(QStringLiteral("Anzeigetafel"));
    setWindowTitle(tr("Anzeigetafel"));
    setMinimumSize(640, 360);
    resize(1280, 720);
    setAutoFillBackground(false);
    connect(&m_model, &LiveRace::Changed, this, [this] { update(); });
}

void TBoardWindow::SetPageUrl(const QString& url) {
    // An unchanged address returns early, so the QR code is neither encoded again nor repainted.
    if (url == m_url)
        return;
    m_url = url;
    // An empty address gives a null image, which removes the QR block and its caption from the
    // painted board.
    m_qr = url.isEmpty() ? QImage() : QrCode(url);
    update();
}

QImage TBoardWindow::QrCode(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library choose the smallest symbol that fits, with medium error
    // correction, byte mode and case kept.
    QRcode* code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    const int quiet = 4;
    const int side = code->width + 2 * quiet;
    QImage img(side, side, QImage::Format_Mono);
    img.fill(1);
    // Each module whose low bit is set becomes a dark pixel, shifted by the quiet zone; a
    // 25-module symbol gives a 33×33 image.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                img.setPixel(x + quiet, y + quiet, 0);
    QRcode_free(code);
    // Format_Mono draws through a two-entry colour table: the fill used index 1 and dark modules
    // index 0, so 0 must be black and 1 white.
    img.setColor(0, qRgb(0, 0, 0));
    img.setColor(1, qRgb(255, 255, 255));
    return img;
}

int TBoardWindow::LapDigitPixels() const {
    // The lanes take the left 62 % of the width and the height below the
    // header; four rows at least, so that few lanes do not grow absurd.
    const int rows = std::max<int>(4, int(m_model.lanes().size()));
    // Same header (a ninth of the height) and row count as paintEvent. 86 % of a row is capped at
    // a tenth of the width, so a narrow window keeps the figure inside its column. At 1920×1080
    // with four lanes: row (1080 − 120) / 4 = 240, min(206, 192) = 192.
    const int rowHeight = (height() - height() / 9) / rows;
    return std::min(rowHeight * 86 / 100, width() / 10);
}

void TBoardWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Background);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int w = width(), h = height();
    const int header = h / 9;
    const LiveRace::Race& race = m_model.race();

    // Header: title, mode, heat, clock.
    p.setPen(Text);
    p.setFont(Font(header * 45 / 100, true));
    const QRect head(w / 80, 0, w - w / 40, header);
    p.drawText(head, Qt::AlignLeft | Qt::AlignVCenter,
               race.title.isEmpty() ? QStringLiteral("Kartello") : race.title);
    QString mode;
    switch (race.mode) {
    case LiveRace::Mode::Idle: mode = tr("Leerlauf"); break;
    case LiveRace::Mode::Training: mode = tr("Training"); break;
    case LiveRace::Mode::StartLights:
        // One filled circle per lit light, so three lights add three circles after the word.
        mode = tr("Startampel") + QLatin1Char(' ') + QString(race.lights, QChar(0x25CF));
        break;
    case LiveRace::Mode::Heat: mode = tr("Rennen"); break;
    case LiveRace::Mode::LastTen: mode = tr("Letzte 10 Sekunden"); break;
    case LiveRace::Mode::Rollout: mode = tr("Ausrollen"); break;
    case LiveRace::Mode::Pause: mode = tr("Pause"); break;
    case LiveRace::Mode::Segments: mode = tr("Segmente"); break;
    }
    // The heat counter appears only when heats are planned.
    if (race.heats > 0)
        mode += QStringLiteral("   ") + tr("Lauf %1 von %2").arg(race.heat).arg(race.heats);
    const bool urgent =
        race.mode == LiveRace::Mode::LastTen || race.mode == LiveRace::Mode::StartLights;
    p.setPen(urgent ? Warn : Accent);
    p.drawText(head, Qt::AlignHCenter | Qt::AlignVCenter, mode);
    p.setPen(Text);
    p.setFont(Font(header * 70 / 100, true));
    // The clock counts down while timeLeft is zero or more, otherwise shows elapsed time; in idle
    // mode no clock is drawn.
    if (race.mode != LiveRace::Mode::Idle)
        p.drawText(head, Qt::AlignRight | Qt::AlignVCenter,
                   Clock(race.timeLeft >= 0 ? race.timeLeft : race.elapsed));
    p.fillRect(0, header - 2, w, 2, QColor(60, 60, 60));

    // Lanes in race order.
    std::vector<LiveRace::Lane> lanes;
    // Only active lanes are drawn; they are copied so that sorting by position leaves the model
    // untouched. std::sort is not stable, so lanes with equal positions have no fixed order.
    for (const LiveRace::Lane& l : m_model.lanes())
        if (l.active)
            lanes.push_back(l);
    std::sort(lanes.begin(), lanes.end(), [](const LiveRace::Lane& a, const LiveRace::Lane& b) {
        return a.position < b.position;
    });
    const int laneWidth = w * 62 / 100;
    // Rows count every lane, inactive ones too, as in LapDigitPixels, so rows keep their height
    // when a lane drops out.
    const int rows = std::max<int>(4, int(m_model.lanes().size()));
    const int rowHeight = (h - header) / rows;
    const int digits = LapDigitPixels();
    for (size_t i = 0; i < lanes.size(); ++i) {
        const LiveRace::Lane& l = lanes[i];
        const QRect row(0, header + int(i) * rowHeight, laneWidth, rowHeight);
        p.fillRect(row.adjusted(0, 2, 0, -2), QColor(18, 18, 18));
        // A colour stripe a fifth of the row height wide marks the lane, followed by the position,
        // the driver and the gap.
        p.fillRect(QRect(row.left(), row.top() + 2, rowHeight / 5, rowHeight - 4), QColor(l.colour));
        int x = rowHeight / 5 + w / 100;
        p.setPen(Text);
        p.setFont(Font(digits * 7 / 10, true));
        p.drawText(QRect(x, row.top(), rowHeight, rowHeight), Qt::AlignCenter,
                   QString::number(l.position));
        x += rowHeight;
        p.setFont(Font(rowHeight * 36 / 100, true));
        p.drawText(QRect(x, row.top(), laneWidth * 30 / 100, rowHeight * 55 / 100),
                   Qt::AlignLeft | Qt::AlignBottom, l.driver);
        p.setPen(Dim);
        p.setFont(Font(rowHeight * 22 / 100));
        // The leader shows no gap. Other lanes show laps behind when there are any, otherwise the
        // time gap, otherwise nothing: gapLaps 0 and gapMs 1500 give +1.500.
        const QString gap = l.position <= 1 ? QString()
                            : l.gapLaps > 0 ? tr("-%1 Rd.").arg(l.gapLaps)
                            : l.gapMs > 0   ? QStringLiteral("+%1").arg(LapTime(l.gapMs))
                                            : QString();
        p.drawText(QRect(x, row.top() + rowHeight * 58 / 100, laneWidth * 30 / 100,
                         rowHeight * 40 / 100),
                   Qt::AlignLeft | Qt::AlignTop, gap);
        x += laneWidth * 30 / 100;
        p.setPen(Text);
        p.setFont(Font(digits, true));
        const int lapsWidth = laneWidth * 26 / 100;
        p.drawText(QRect(x, row.top(), lapsWidth, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(l.laps));
        x += lapsWidth + w / 80;
        // The times column takes what is left of the lane width after the lap figure, with the
        // last lap on top and the best below.
        const int timesWidth = laneWidth - x - w / 100;
        p.setFont(Font(rowHeight * 26 / 100, true));
        p.drawText(QRect(x, row.top(), timesWidth, rowHeight / 2), Qt::AlignRight | Qt::AlignVCenter,
                   LapTime(l.last));
        // The best lap turns green while newBest is set.
        p.setPen(l.newBest ? BestColour : Dim);
        p.drawText(QRect(x, row.top() + rowHeight / 2, timesWidth, rowHeight / 2),
                   Qt::AlignRight | Qt::AlignVCenter, LapTime(l.best));
    }

    // Right: the race table's standings and the next group; the address.
    const LiveRace::Table& table = m_model.table();
    const int left = laneWidth + w / 60;
    const int right = w - w / 80;
    int y = header + h / 60;
    const int line = h / 26;
    p.setPen(Accent);
    p.setFont(Font(line * 80 / 100, true));
    if (!table.name.isEmpty()) {
        p.drawText(QRect(left, y, right - left, line), Qt::AlignLeft | Qt::AlignVCenter, table.name);
        y += line;
    }
    if (!table.nextGroup.isEmpty()) {
        p.setPen(BestColour);
        p.drawText(QRect(left, y, right - left, line), Qt::AlignLeft | Qt::AlignVCenter,
                   tr("Als Nächstes: Gruppe %1 – %2")
                       .arg(table.nextGroup, table.nextDrivers.join(QStringLiteral(", "))));
        y += line * 12 / 10;
    }
    // The QR side is a quarter of the height or half the panel width, whichever is smaller.
    // Without an image it is 0, and the table may run to the bottom.
    const int qrSide = m_qr.isNull() ? 0 : std::min(h / 4, (right - left) / 2);
    const int bottom = h - (qrSide ? qrSide + line : 0);
    p.setFont(Font(line * 68 / 100));
    for (const LiveRace::TableRow& r : table.rows) {
        // Rows that would reach into the space kept for the QR code are left out, not shrunk.
        if (y + line > bottom)
            break;
        // A table row counts as on track when its driver name matches a drawn lane's driver; the
        // match is by name alone.
        bool onTrack = false;
        for (const LiveRace::Lane& l : lanes)
            onTrack = onTrack || l.driver == r.driver;
        // Inactive rows are grey, drivers on track use the accent colour, the rest white.
        p.setPen(!r.active ? QColor(90, 90, 90) : onTrack ? Accent : Text);
        const QRect cell(left, y, right - left, line);
        // A place of 0 prints no number, only the driver and, when set, the group.
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                   (r.place ? QString::number(r.place) + QLatin1Char('.') : QString()) +
                       QStringLiteral("  ") + r.driver +
                       (r.group.isEmpty() ? QString() : QStringLiteral("  (%1)").arg(r.group)));
        p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(r.laps, 'f', 2) + QStringLiteral("   ") +
                       QString::number(r.points));
        y += line;
    }
    if (qrSide) {
        // The code sits in the bottom-right corner half a line above the edge, with the caption
        // and address right-aligned and word-wrapped to its left.
        const QRect qr(right - qrSide, h - qrSide - line / 2, qrSide, qrSide);
        p.drawImage(qr, m_qr);
        p.setPen(Text);
        p.setFont(Font(line * 70 / 100, true));
        p.drawText(QRect(left, qr.top(), qr.left() - left - w / 100, qrSide),
                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                   tr("Live auf dem Handy:") + QLatin1Char('\n') + m_url);
    }
}

void TBoardWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F11) {
        // XOR switches only the full-screen flag and keeps any maximized or minimized bits;
        // StateChanged lets the owner remember the result.
        setWindowState(windowState() ^ Qt::WindowFullScreen);
        emit StateChanged();
        return;
    }
    // Esc is taken only in full screen; otherwise it goes on to QWidget's own handling.
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        emit StateChanged();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TBoardWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every show and hide is reported so the owner can remember whether the window is open.
    emit StateChanged();
}

void TBoardWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit StateChanged();
}
