#pragma once

#include "AnnouncementSettings.h"
#include "AuditSettings.h"
#include "ConnectionChoice.h"
#include "Standings.h"
#include "TRaceDriverA.h"
#include "TSettings.h"

#include <QDateTime>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "TSoundPlayer.h"

class QAction;
class QFrame;
class QHeaderView;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QTreeWidget;
class BoardServer;
class LiveRace;
class LiveRunHost;
class MainAmpelHost;
class MainRunHost;
class TBoardWindow;
class TRunSequence;
struct StandingsUpdate;
class TDatabase;
class TDlgInterface;
class TDlgSetup;
class TSpeechAnnouncer;
class TDlgTraining;
class TDlgZeit;
class TFahrerDlg;
class TSegmentDlg;
class TLapAuditDlg;
class CorrectionBook;
class TInfoDlg;
class TSelTurnierDlg;
class TSelTableDlg;
class TElasticForm;
class THresTimer;
class TInterfaceLink;
class TRaceDriverPanel;
class TRaceTime;
class TSerialCommunication;
class TShape;
class TZeitenDlg;
class TReportPreview;
class TTabellenAdm;
struct TInterfaceInfo;

// The main window: owns every long-lived object of the program (the serial
// link, the race timer and clock, the eight lanes with their panels, the
// settings, the database connection, the lap log and result rows, the sound
// player and the run sequence with its race state) and shows the race
// display. Its menu handlers start the runs of the run sequence, which asks
// the window for what it shows through MainRunHost; everything runs on the
// GUI thread.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // `soundOutput` replaces the loudspeaker (tests); without it the system's
    // audio output is used, silent when there is none. `connection` names
    // the database (the file database by default).
    explicit TForm1(QWidget* parent = nullptr,
                    std::unique_ptr<TSoundPlayer::Output> soundOutput = nullptr,
                    const ConnectionChoice& connection = ConnectionChoice());
    ~TForm1() override;

    // The operator chose to quit when the database server could not be
    // reached; the window must not be shown then.
    bool QuitRequested() const { return m_quitRequested; }

    static constexpr int LaneCount = 8;
    static constexpr int DesignClientWidth = 784;
    static constexpr int DesignClientHeight = 544;

    // ---- Long-lived objects.
    TSettings Settings;
    THresTimer* Timer = nullptr;
    TSerialCommunication* Interface = nullptr;
    TInterfaceLink* Link = nullptr;
    std::unique_ptr<TDatabase> Connection1;
    TSoundPlayer* MediaPlayer1 = nullptr;
    // The spoken announcements beside the sound cues, and their switches
    // (Kartello.ini).
    TSpeechAnnouncer* Speech = nullptr;
    AnnouncementSettings Announcements;
    // The lap audit's thresholds (Kartello.ini).
    AuditSettings Audit;
    std::array<TRaceDriverA*, LaneCount> Track{};          // lanes 0 to 7
    std::array<TRaceDriverPanel*, LaneCount> TrackPanel{}; // their panels
    Standings Live; // lap log, leader and best-lap lanes, result rows
    // Training and heat runs with the race state (RaceRunning, PauseCountdown,
    // ...), the race keys and the inline prompt.
    TRunSequence* Run = nullptr;

    QString WorkingDirectory; // current directory at construction: the data folder
    QString AssetDirectory;   // the sounds and the manual (DataLocation)
    bool WaveDevicePresent = false;
    int LanesInUse = 4; // all loops over lanes run 0 .. LanesInUse - 1
    bool FormShown = false;

    // Competition state (not stored; set by the tournament, race table,
    // line-up and segment dialogs).
    int32_t ActiveTourID = 0;
    QString ActiveTourName;
    int32_t ActiveTabID = 0;
    QString ActiveTabName;
    QString ActiveRaceTime; // heat duration "hh:mm:ss"
    QString ActiveRaceInfo; // run description
    // The tournament and race table of the last run recorded (its result is
    // read from there, also after another table was made active).
    int32_t ResultTourID = 0;
    int32_t ResultTabID = 0;
    std::array<int32_t, LaneCount> LaneSegments{};
    int32_t HeatHours = 0;
    int32_t HeatMinutes = 0;
    int32_t HeatSeconds = 0;

    int LastMinuteShown = -1; // minute of the day last written to the status bar

    // The wall clock of the status bar (tests put their own in).
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // ---- Controls.
    QFrame* BkgPanel = nullptr;
    QLabel* Image2 = nullptr; // background picture
    QLabel* Info = nullptr;   // one-line messages: pause, prompts, countdowns
    QLabel* ViewFirst = nullptr;
    QLabel* ViewBest = nullptr;
    QFrame* Panel1 = nullptr; // lights
    QLabel* PowerInfo = nullptr;
    QToolButton* Power = nullptr;
    QFrame* AmpelGreen = nullptr;
    std::array<TShape*, 10> Shape{}; // Shape1 to Shape10, top row first
    QLabel* InterfaceInfo = nullptr;
    QFrame* Panel2 = nullptr; // race
    QLabel* RaceInfo = nullptr;
    QFrame* Panel4 = nullptr;
    TRaceTime* RaceTime = nullptr;
    QLabel* Image1 = nullptr; // club logo
    QLabel* BW_Info = nullptr;
    QFrame* Panel3 = nullptr; // positions
    QHeaderView* PlatzCol = nullptr;
    QTreeWidget* Platz = nullptr;
    QLabel* HilfePanel = nullptr;
    std::array<QLabel*, 5> StatusPanel{}; // date, time, tournament, race table, timeout
    QLabel* RecordPanel = nullptr;        // the track record of the running mode
    QTimer* Timer1 = nullptr;             // the one-second tick
    TElasticForm* ElasticForm1 = nullptr;

    // ---- Menu.
    QMenu* Race1 = nullptr;
    QAction* Training1 = nullptr;
    QAction* AktivesTurnier = nullptr;
    QAction* AktivesRennen = nullptr;
    QAction* NeuerStart1 = nullptr;
    QAction* Beenden1 = nullptr;
    QMenu* Tabellen1 = nullptr;
    QAction* LetzteZeiten = nullptr;
    QAction* Fahrerliste1 = nullptr;
    QAction* Rennergebnisladen1 = nullptr;
    QAction* TabRennen = nullptr;
    QAction* Bahnrekorde1 = nullptr;
    QMenu* Konfiguration1 = nullptr;
    QAction* Einstellungen1 = nullptr;
    QAction* InterfaceCfg = nullptr;
    QAction* Simulation = nullptr;
    QAction* Fahrstroman1 = nullptr;
    QAction* Bahnwechseldeaktiviert1 = nullptr;
    QAction* RekordeZuruecksetzen1 = nullptr;
    QAction* Deutsch1 = nullptr;
    QAction* English1 = nullptr;
    QMenu* Hilfe1 = nullptr;
    QAction* VelmoranHilfe1 = nullptr;
    QAction* Info1 = nullptr;
    QAction* ActionF4 = nullptr;

    // ---- Dialogs, created once and kept.
    TDlgTraining* DlgTraining = nullptr;
    TDlgZeit* DlgZeit = nullptr;        // line-up of a heat run
    TSegmentDlg* SegmentDlg = nullptr;  // segments at the end of a run
    TLapAuditDlg* LapAuditDlg = nullptr; // "Runden prüfen"
    TDlgSetup* DlgSetup = nullptr;
    TDlgInterface* DlgInterface = nullptr;
    TZeitenDlg* ZeitenDlg = nullptr; // lap-time window
    TInfoDlg* InfoDlg = nullptr;
    TSelTurnierDlg* SelTurnierDlg = nullptr;    // tournaments
    TSelTableDlg* SelTableDlg = nullptr;        // race tables and their drivers
    TFahrerDlg* FahrerDlg = nullptr;            // global driver list
    TReportPreview* RunResultPreview = nullptr; // the run result report
    TReportPreview* RecordsPreview = nullptr;   // the report "Bahnrekorde"
    TTabellenAdm* TabellenAdm = nullptr;        // table administration, modeless
    std::unique_ptr<MainAmpelHost> StartLights; // start-light bar and false-start dialog
    std::unique_ptr<MainRunHost> RunHost;       // what the run sequence asks of the window
    // The live race for the board window and the web page, fed between the
    // run sequence and RunHost; the page's server while it is switched on.
    LiveRace* LiveModel = nullptr;
    std::unique_ptr<LiveRunHost> LiveFeed;
    BoardServer* Board = nullptr;
    TBoardWindow* BoardWindow = nullptr;
    QAction* Anzeigetafel1 = nullptr;

    // ---- The board.
    // Serves the page as Kartello.ini says, or on `portOverride` (the
    // command line's --board-port) whatever it says; stops it when off.
    void StartBoardServer(int portOverride = 0);
    // The page's address while it is served, empty otherwise.
    QString BoardUrl() const;
    // A stored run of the active race table for the page: its result rows
    // as JSON, or the CSV the run result preview writes.
    std::optional<QByteArray> BoardRunResult(int32_t raceID, bool csv) const;
    // The menu item "Anzeigetafel": shows the board window.
    void Anzeigetafel1Click();

    // ---- Start-up, layout and end.
    void FormShow();
    void ElasticForm1AfterResize();
    void Panel3Resize();
    // Runs the end of the program once: port let go with power on,
    // settings saved, goodbye sound with its wait.
    void FormDestroy();
    // The program may end only while nothing runs: no clock, no training
    // (its restart pauses included), no loop waiting inside a handler, no
    // run in progress (its modal stages included).
    bool FormCloseQuery() const;
    // The system asks the program to end (SIGTERM, SIGHUP, Ctrl+C): a run in
    // progress ends as a whole first (its dialogs close as given up, the
    // heats it stored are discarded, as ESC and J do), then the window
    // closes as when the operator quits. The operator's own close stays
    // refused while a run is in progress.
    void EndRequested();

    // ---- Menu handlers.
    void Beenden1Click();
    // The report of the track records of the lap length now set.
    void Bahnrekorde1Click();
    // Forgets the records of the lap length now set, after asking.
    void RekordeZuruecksetzen1Click();
    void Bahnwechseldeaktiviert1Click();
    void VelmoranHilfe1Click();
    void Fahrstroman1Click();
    // "Runden prüfen" on a run, stored or about to be; returns when it closes.
    void ShowLapAudit(CorrectionBook& book);
    void PowerClick();
    void SimulationClick();
    void InterfaceInfoDblClick();
    // The interface dialog; afterwards, whatever the answer, the port is
    // closed and the link checked again on the port chosen there.
    void InterfaceCfgClick();
    // The settings dialog, then on OK its follow-up ApplySettingsDialog().
    void Einstellungen1Click();
    // The lap-time window with the lap log as it is now.
    void LetzteZeitenClick();
    void Info1Click();
    void AktivesTurnierClick();
    // The race table dialog for the active tournament, then
    // AfterRaceTableDialog().
    void AktivesRennenClick();
    void Fahrerliste1Click();
    // The run result report of the run last driven, in its modal preview
    // (after every run and from "Rennergebnis laden").
    void Rennergebnisladen1Click();
    // The same at the end of a run; `stored` false: the title and a line
    // under it say that the result is not stored (it can still be printed
    // or saved as a file).
    void ShowRunResult(bool stored);
    // Shows the table administration beside the main window.
    void TabRennenClick();
    // The whole training (the run sequence's); returns when it is over.
    void Training1Click();
    // A whole heat run of the active race table (the run sequence's).
    void NeuerStart1Click();
    // The language switch of the menu: 1 German, 2 English.
    void Deutsch1Click();
    void English1Click();
    // Follow-ups of the dialogs that come with their own windows: called
    // after the tournament dialog (with the tournament active before it),
    // after the race table dialog, and after the settings dialog closed
    // with OK.
    void AfterTournamentDialog(int32_t previousTourID);
    void AfterRaceTableDialog();
    void ApplySettingsDialog();
    // The manual for the active language below the working directory.
    QUrl ManualUrl() const;

    // ---- Keys, tick and what the run sequence shows.
    // The window's key handler: sees every key pressed in the main window
    // before its controls (key codes are Qt::Key values); the race keys go
    // to the run sequence.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift = Qt::NoModifier);
    // The one-second tick (Timer1 calls it; tests call it directly).
    void Timer1Timer();
    // Starts the tick's second afresh, so that a countdown beginning now
    // shows its first number for a whole second (and lasts what it says).
    void RestartTick();
    void SetMenusEnabled(bool on);
    // All ten start lights in one colour.
    void SetLightColour(const QColor& colour);
    // The position list and the leader and best-lap markers as the live
    // standings decided them.
    void ShowStandings(const StandingsUpdate& update);
    // Clears the position list and hides both markers.
    void ClearStandings();

    // ---- Texts of the active language.
    static QString TrackNameText(int lane); // "Bahn 3" for lane index 2
    QString TimeoutText() const;

    // Makes `language` (1 German, 2 English) the active language of all
    // windows, with the menu check following it.
    void SetActiveLanguage(int language);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void CreateMenu();
    void RetranslateUi();
    void RaisePriority();
    void LoadLogo();
    void ShowInterfaceInfo(const TInterfaceInfo& info);
    void ShowPower(bool on);
    void ShowLaneCount();
    void PlayEvent(TSoundPlayer::Cue cue);
    void CreateDialogs();

    std::array<std::unique_ptr<TRaceDriverA>, LaneCount> m_lanes;
    bool m_quitRequested = false;
    bool m_destroyed = false;
    bool m_idle = true; // the help line shows the idle text
    bool m_endRequested = false; // close as soon as nothing runs
    // Closes the window when the end was requested and nothing runs.
    void CloseIfEndRequested();
    // Names the runs the program did not finish, at start.
    void TellUnfinishedRuns();
    int m_boardPortOverride = 0;
};
