/*
 * Key presses and menu choices go straight to the run sequence, and each menu handler then calls
 * CloseIfEndRequested. The one-second timer runs its steps in a fixed order: link supervision and
 * second count, the status texts, the run's tick, simulated passes, woken waits, and the end
 * check. Standings come in as a finished StandingsUpdate, and this code only places the two
 * markers and rebuilds the list.
 */
#include "TForm1.h"

#include "TInterfaceLink.h"
#include "TRaceDriverPanel.h"
#include "TRunSequence.h"
#include "TimeTexts.h"

#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

// The window's side of a run: keys handed to the run sequence, the
// one-second tick, the menus, and the position list with its markers.

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers) {
    Run->KeyDown(key);
}

void TForm1::Training1Click() {
    Run->Training1Click();
    CloseIfEndRequested();
}

void TForm1::NeuerStart1Click() {
    Run->NeuerStart1Click();
    CloseIfEndRequested();
}

void TForm1::Timer1Timer() {
    Link->Supervise();
    Link->CountSecond();
    const QDateTime now = Now();
    // Minutes since midnight, for example 14:05 gives 845, so date and clock are rewritten only
    // once a minute.
    const int minute = now.time().hour() * 60 + now.time().minute();
    if (minute != LastMinuteShown) {
        StatusPanel[0]->setText(QLocale::system().toString(now.date(), QLocale::ShortFormat));
        StatusPanel[1]->setText(ClockText(now) + QStringLiteral(" h"));
        LastMinuteShown = minute;
    }
    Run->Tick();
    Link->GenerateSimulatedPasses();
    Run->WakeWaits();
    CloseIfEndRequested();
}

void TForm1::RestartTick() {
    // Only a running tick: tests give the ticks by hand.
    if (Timer1->isActive())
        Timer1->start();
}

void TForm1::SetMenusEnabled(bool on) {
    for (QMenu* m : {Race1, Tabellen1, Konfiguration1, Hilfe1})
        m->menuAction()->setEnabled(on);
    // m_idle follows the menus' enabled state.
    m_idle = on;
}

void TForm1::ClearStandings() {
    Platz->clear();
    ViewFirst->hide();
    ViewBest->hide();
}

void TForm1::ShowStandings(const StandingsUpdate& up) {
    // Centres a marker over a lane panel, taking the width of panel 0 for every lane; a panel 200
    // wide and a marker 20 wide give an offset of 90.
    const int offset = TrackPanel[0]->width() / 2 - ViewFirst->width() / 2;
    if (up.LeaderMoved) {
        // The leader marker is moved even when ShowLeader is false, so an already visible marker
        // still follows the new lane.
        ViewFirst->move(TrackPanel[size_t(Live.LeaderLane)]->x() + offset, ViewFirst->y());
        if (up.ShowLeader)
            ViewFirst->show();
    }
    if (up.BestMoved) {
        ViewBest->move(TrackPanel[size_t(Live.BestLane)]->x() + offset, ViewBest->y());
        ViewBest->show();
    }
    // The list is cleared before the rows are added, so a repeated update never duplicates rows.
    Platz->clear();
    for (const StandingsRow& r : up.Rows) {
        auto* item = new QTreeWidgetItem(Platz, {r.Position, r.Driver, r.Laps, r.Time});
        item->setTextAlignment(2, Qt::AlignCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
}
