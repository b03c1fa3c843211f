// Until the main window exists, the program opens a plain window with the race
// clock above the eight lane panels, as they look right after start-up.
#include "THresTimer.h"
#include "TRaceDriverA.h"
#include "TRaceDriverPanel.h"
#include "TRaceTime.h"
#include "TSettings.h"

#include <QApplication>
#include <QWidget>
#include <array>
#include <memory>

namespace {
constexpr int Margin = 8;
constexpr int Gap = 4;
constexpr int ClockWidth = 248;
constexpr int ClockHeight = 64;
constexpr int Lanes = 8;

class InterimWindow : public QWidget {
public:
    InterimWindow() {
        setWindowTitle(QStringLiteral("Kartello"));
        const int width = 2 * Margin + Lanes * TRaceDriverPanel::DesignWidth + (Lanes - 1) * Gap;

        // The clock sits in a panel of its design size, as in the main window.
        auto* clockPanel = new QWidget(this);
        clockPanel->setGeometry((width - ClockWidth) / 2, Margin, ClockWidth, ClockHeight);
        m_clock = new TRaceTime(clockPanel);
        m_clock->SetTimer(&m_timer);
        m_clock->SetHMSColor(QColor(220, 231, 220));
        m_clock->resize(ClockWidth, ClockHeight);

        const TSettings defaults;
        const int top = 2 * Margin + ClockHeight;
        for (int i = 0; i < Lanes; ++i) {
            auto& lane = m_lanes[static_cast<size_t>(i)];
            lane = std::make_unique<TRaceDriverA>();
            lane->SetProfi(true);
            lane->SetViewTotal(true);
            lane->SetTrackName(QCoreApplication::translate("MainWindow", "Bahn %1").arg(i + 1));
            lane->SetColorTrack(
                TSettings::FromWinColor(defaults.TrackColor[static_cast<size_t>(i)]));
            lane->SetDriverName(QString());
            lane->SetAktiv(false);
            lane->Reset(defaults.MinLapTime, false);
            auto* panel = new TRaceDriverPanel(lane.get(), this);
            panel->move(Margin + i * (TRaceDriverPanel::DesignWidth + Gap), top);
        }
        setFixedSize(width, top + TRaceDriverPanel::DesignHeight + Margin);
    }

private:
    THresTimer m_timer;
    TRaceTime* m_clock = nullptr;
    std::array<std::unique_ptr<TRaceDriverA>, Lanes> m_lanes;
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InterimWindow window;
    window.show();
    return app.exec();
}
