#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class LiveRace;

// The board window: the live race for a second screen, readable from five
// metres. Dark, high contrast, the lane colours of the main window; the
// lanes in race order with big lap figures (sized from the window's height,
// so that on 1920×1080 a lane's digits are at least 80 px high), the race
// table's standings with the group that starts next, and, while the page is
// served, its address with a QR code for the phones. F11 switches full
// screen, Esc leaves it. Draws itself from the model on every change.
//
// Owned by the main window; GUI thread.
class TBoardWindow : public QWidget {
    Q_OBJECT
public:
    explicit TBoardWindow(LiveRace& model, QWidget* parent = nullptr);

    // The page's address ("" while it is not served).
    void SetPageUrl(const QString& url);
    QString PageUrl() const { return m_url; }
    // The pixel height of a lane's lap figure at the current size.
    int LapDigitPixels() const;

    // A QR code of `text`, one pixel per module with a quiet zone of four;
    // null when it cannot be encoded.
    static QImage QrCode(const QString& text);

signals:
    // Shown, hidden, moved to full screen or back (to remember it).
    void StateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    LiveRace& m_model;
    QString m_url;
    QImage m_qr;
};
