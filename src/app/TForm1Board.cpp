// The main window's side of the board: the page's server, the board window
// and the stored run results the page may ask for.
#include "TForm1.h"

#include "BoardServer.h"
#include "BoardSettings.h"
#include "ConnectionChoice.h"
#include "MessageBoxes.h"
#include "ReportCsv.h"
#include "RunResultInput.h"
#include "TBoardWindow.h"
#include "TDatabase.h"
#include "TQRStandard.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QSqlQuery>

namespace {
// Board settings are read from the same ini file that ConnectionChoice names for the working
// directory.
QString IniPath(const QString& workingDirectory) {
    return ConnectionChoice::FilePath(workingDirectory);
}
} // namespace

// A positive override is kept in m_boardPortOverride, so later calls without one still serve on
// that port even when the ini switches the board off. For example, override 8080 with the ini
// disabled on port 80 gives on = true and port 8080.
void TForm1::StartBoardServer(int portOverride) {
    if (portOverride > 0)
        m_boardPortOverride = portOverride;
    const BoardSettings s = BoardSettings::Load(IniPath(WorkingDirectory));
    const bool on = s.enabled || m_boardPortOverride > 0;
    const quint16 port = m_boardPortOverride > 0 ? quint16(m_boardPortOverride) : s.port;
    // The server is restarted only when it is not listening or its port or address differ from
    // what is wanted. A repeated call with unchanged settings leaves a running server alone.
    if (!on) {
        Board->Stop();
    } else if (!Board->Listening() || Board->Port() != port ||
               Board->Address() != s.ListenAddress()) {
        // A return of 0 from Start counts as failure: the operator gets a notice, and BoardUrl
        // stays empty because nothing listens.
        if (Board->Start(s.ListenAddress(), port) == 0)
            ShowNotice(tr("Die Anzeigetafel im Netz kann Port %1 nicht öffnen.").arg(port));
    }
    // An open board window follows the server's state, showing an empty address when the page is
    // not served.
    if (BoardWindow)
        BoardWindow->SetPageUrl(BoardUrl());
}

// The address is built from the port the server actually holds, with the rest of it reloaded from
// the ini on each call.
QString TForm1::BoardUrl() const {
    if (!Board || !Board->Listening())
        return QString();
    return BoardSettings::Load(IniPath(WorkingDirectory)).PageUrl(Board->Port());
}

// The window is created on the first click and kept. It is first placed on the stored screen by
// name, then saved geometry overrides that, then full screen is applied last.
void TForm1::Anzeigetafel1Click() {
    if (!BoardWindow) {
        BoardWindow = new TBoardWindow(*LiveModel, this);
        BoardSettings s = BoardSettings::Load(IniPath(WorkingDirectory));
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->name() == s.windowScreen)
                BoardWindow->setGeometry(screen->availableGeometry());
        if (!s.windowGeometry.isEmpty())
            BoardWindow->restoreGeometry(s.windowGeometry);
        if (s.windowFullScreen)
            BoardWindow->setWindowState(Qt::WindowFullScreen);
        connect(BoardWindow, &TBoardWindow::StateChanged, this, [this] {
            // Closing the program hides it too: that is no choice to remember.
            if (m_destroyed)
                return;
            // The ini is loaded before writing so that its other keys survive. Each state change
            // stores visibility, full screen, geometry and screen name.
            BoardSettings s = BoardSettings::Load(IniPath(WorkingDirectory));
            s.windowOpen = BoardWindow->isVisible();
            s.windowFullScreen = BoardWindow->isFullScreen();
            s.windowGeometry = BoardWindow->saveGeometry();
            if (const QScreen* screen = BoardWindow->screen())
                s.windowScreen = screen->name();
            s.Save(IniPath(WorkingDirectory));
        });
    }
    // The address is set again on every show, since the server may have started or stopped since
    // the window was made.
    BoardWindow->SetPageUrl(BoardUrl());
    BoardWindow->show();
    BoardWindow->raise();
}

// The run is looked up in the active tournament and race table, not in ResultTourID or
// ResultTabID. Without an open connection or an active table there is no result.
std::optional<QByteArray> TForm1::BoardRunResult(int32_t raceID, bool csv) const {
    if (!Connection1 || !Connection1->isOpen() || ActiveTourID == 0 || ActiveTabID == 0)
        return std::nullopt;
    std::optional<QByteArray> out;
    // The page must never disturb the race: a failed read is "no such run".
    try {
        RunResultInput run;
        run.TourID = ActiveTourID;
        run.TabID = ActiveTabID;
        run.RaceID = raceID;
        QSqlQuery race = Connection1->exec(
            QStringLiteral("select datum, name1, name2, name3, name4, name5, name6, name7, name8 "
                           "from races where tourid=? and tabid=? and raceid=?"),
            {ActiveTourID, ActiveTabID, raceID});
        if (!race.next())
            return std::nullopt;
        // The races columns name1 to name8 give each lane's short name. A finisher listed in name3
        // gets StartLane 3 and TrackColor[2]; a finisher not found keeps StartLane 0 and no
        // colour.
        QStringList startLanes;
        for (int i = 1; i <= 8; ++i)
            startLanes << race.value(i).toString().trimmed();
        run.StartText = race.value(0).toDateTime().toString(QStringLiteral("dd.MM.yyyy   hh:mm 'h'"));
        run.RaceInfo = ActiveTabName;
        QSqlQuery fin = Connection1->exec(
            QStringLiteral("select shortname, name, car, laps from finish where tourid=? and "
                           "tabid=? and raceid=? order by place"),
            {ActiveTourID, ActiveTabID, raceID});
        // Rows arrive in finishing order because the query sorts by place.
        while (fin.next()) {
            HeatResultRow r;
            r.Active = true;
            r.ShortName = fin.value(0).toString();
            r.FullName = fin.value(1).toString();
            r.Car = fin.value(2).toString();
            r.Laps = fin.value(3).toDouble();
            r.StartLane = int32_t(startLanes.indexOf(r.ShortName.trimmed()) + 1);
            if (r.StartLane > 0)
                r.Color = Settings.TrackColor[size_t(r.StartLane - 1)];
            run.Rows.push_back(r);
        }
        // The lane count is taken from the number of finishers, not from LanesInUse.
        run.LanesInUse = int(run.Rows.size());
        const Report report = TQRStandard::Build(run, Connection1.get());
        if (csv) {
            out = ReportCsv::Bytes(report);
        } else {
            QJsonArray columns;
            for (const ReportColumn& c : report.Columns)
                columns.append(c.Caption);
            QJsonArray rows;
            for (const ReportRow& r : report.Rows)
                rows.append(QJsonArray::fromStringList(r.Texts));
            // The JSON holds the run number, table name, start text, the column captions and one
            // text array per report row.
            out = QJsonDocument(QJsonObject{{QStringLiteral("run"), raceID},
                                            {QStringLiteral("table"), ActiveTabName},
                                            {QStringLiteral("start"), run.StartText},
                                            {QStringLiteral("columns"), columns},
                                            {QStringLiteral("rows"), rows}})
                      .toJson(QJsonDocument::Compact);
        }
    } catch (const std::exception&) {
        // Any exception from the database or the report becomes "no such run", so the page never
        // reaches the race.
        return std::nullopt;
    }
    return out;
}
