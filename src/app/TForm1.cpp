/*
 * Builds and runs the main race window. The constructor creates the timer, serial link, database
 * and lane models, then the scaled controls and the menus. It loads the settings and wires the run
 * sequence, live model, speech, sound and board server together before the first show. FormShow
 * completes start-up a single time (language, lane panels, link start, notice of unfinished runs),
 * and TElasticForm's AfterResize drives the lane layout and the status bar sizes. Most menu
 * actions copy shared state such as the active tournament and race table into modal dialogs and
 * read it back afterwards. An application-wide event filter takes the race keys, closing is
 * refused while the run sequence is busy, and FormDestroy does its work only on its first call.
 */
#include "TForm1.h"

#include "DataLocation.h"
#include "KartelloVersion.h"
#include "LaneLayout.h"
#include "MainAmpelHost.h"
#include "MainRunHost.h"
#include "BoardServer.h"
#include "BoardSettings.h"
#include "LiveRace.h"
#include "LiveRunHost.h"
#include "TBoardWindow.h"
#include "MessageBoxes.h"
#include "StartDatabase.h"
#include "TDatabase.h"
#include "TDlgInterface.h"
#include "TDlgSetup.h"
#include "QtSpeechSink.h"
#include "TSpeechAnnouncer.h"
#include "TDlgTraining.h"
#include "TDlgZeit.h"
#include "TESerialCommunication.h"
#include "TElasticForm.h"
#include "TFahrerDlg.h"
#include "THresTimer.h"
#include "TInfoDlg.h"
#include "TInterfaceInfo.h"
#include "TInterfaceLink.h"
#include "TLangDlg.h"
#include "TRaceDriverPanel.h"
#include "TRaceTime.h"
#include "TReportPreview.h"
#include "TRunSequence.h"
#include "CorrectionBook.h"
#include "TLapAuditDlg.h"
#include "TSegmentDlg.h"
#include "TSelTableDlg.h"
#include "TSelTurnierDlg.h"
#include "TSerialCommunication.h"
#include "TShape.h"
#include "TTabellenAdm.h"
#include "TZeitenDlg.h"
#include "UnfinishedRun.h"
#include "ThreadPriority.h"
#include "TimeTexts.h"
#include "Translations.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace {
// Navy is the client and background colour; PanelFace colours the raised panels and their
// captions.
const QColor Navy(0, 0, 128);
const QColor Silver(192, 192, 192);
const QColor PanelFace(212, 208, 200);

// Design rectangles, relative to the parent, in pixels of the design client.
const QRect BkgRect(0, 0, 784, 520);
const QRect HilfeRect(0, 520, 784, 24);
const QRect InfoRect(12, 208, 769, 37);
const QRect Panel1Rect(12, 12, 250, 153);
const QRect Panel2Rect(271, 12, 250, 153);
const QRect Panel3Rect(528, 12, 254, 153);
// Design widths of the first four status panels; ElasticForm1AfterResize multiplies them by
// ScaleX, while the fifth panel stretches to fill the rest.
constexpr int StatusWidths[4] = {100, 70, 254, 254};

// The size is set in pixels, not points, so TElasticForm::Add reads the design size straight from
// pixelSize().
QFont arial(int pixels, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Both the Window and Base roles get the background, and auto-fill is turned on, so frames, labels
// and item views all show the colour; the text colour goes to all three text roles.
void paint(QWidget* w, const QColor& background, const QColor& text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Returns a one-pixel panel frame in the face colour, raised unless another shadow is given.
QFrame* panel(QWidget* parent, const char* name, QFrame::Shadow shadow = QFrame::Raised) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameStyle(QFrame::Panel | shadow);
    f->setLineWidth(1);
    paint(f, PanelFace, Qt::black);
    return f;
}

// Returns a centred label with the given font and colours.
QLabel* caption(QWidget* parent, const char* name, const QFont& font, const QColor& text,
                const QColor& background) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setFont(font);
    paint(l, background, text);
    return l;
}

} // namespace

TForm1::TForm1(QWidget* parent, std::unique_ptr<TSoundPlayer::Output> soundOutput,
               const ConnectionChoice& connection)
    : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Kartello " KARTELLO_VERSION)); // never translated
    setObjectName(QStringLiteral("Form1"));
    setMinimumSize(640, 480);
    setFont(arial(11, false));

    Timer = new THresTimer(this);
    Timer->SetResolution(1000);
    Interface = new TSerialCommunication(this);
    Interface->SetParity(parOdd);
    // The serial side is handed the timer's counter, so both work from the same counter object.
    Interface->SetCounter(Timer->counter());
    Link = new TInterfaceLink(*Interface, *Timer, this);
    Connection1 = std::make_unique<TDatabase>();
    // m_lanes owns each lane model; Track holds plain pointers to the same objects for the panels,
    // dialogs and run sequence.
    for (int i = 0; i < LaneCount; ++i) {
        m_lanes[size_t(i)] = std::make_unique<TRaceDriverA>();
        Track[size_t(i)] = m_lanes[size_t(i)].get();
    }

    // Controls, then menu, then texts: RetranslateUi writes into the menu actions and the status
    // panels, so both must exist first.
    CreateControls();
    CreateMenu();
    RetranslateUi();
    // Design size, centred; showing maximises it.
    resize(800, 600);
    // Without a primary screen the window keeps its current position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Start-up, in the order the parts depend on each other.
    RaisePriority();
    // Taken before soundOutput is moved into the player further down.
    const bool soundOutputGiven = soundOutput != nullptr;
    // A supplied output counts as a wave device; otherwise the system is probed.
    WaveDevicePresent = soundOutput ? true : TSoundPlayer::DetectWaveDevice();
    Link->SetNoticeHandler([](const QString& text) { ShowNotice(text); });
    Link->SetQuestionHandler([](const QString& text) { return AskYesNo(text); });
    // Ports are scanned before the settings load, because Load is handed FreePorts and
    // FirstFreePort.
    Link->ScanPorts();
    // main() made the data folder the current directory.
    WorkingDirectory = QDir::currentPath();
    AssetDirectory = DataLocation::Current().AssetDir();
    Settings.Load(TSettings::FilePath(WorkingDirectory), Link->FreePorts, Link->FirstFreePort);
    // The database's start-up notices speak the operator's language when it
    // is known already (at the first start it is asked for later).
    if (Settings.Language != 0)
        Translations::Apply(Settings.Language);
    // A Quit answer at database start is remembered, and FormDestroy then leaves the saved
    // settings as they were.
    m_quitRequested =
        StartDatabase(*Connection1, WorkingDirectory, connection) == DatabaseStart::Quit;

    // The loaded settings are copied into the lane count and the link; later changes arrive
    // through ApplySettingsDialog.
    LanesInUse = Settings.ActiveTracks;
    Link->LinkSensitivity = Settings.Sensitivity;
    Link->ComPort = Settings.ComPort;
    Link->ActiveTracks = Settings.ActiveTracks;
    Link->TrackLength = Settings.TrackLength;
    Link->MinLapTime = Settings.MinLapTime;
    Bahnwechseldeaktiviert1->setChecked(Settings.LaneChangeOff);

    MediaPlayer1 = soundOutput
                       ? new TSoundPlayer(AssetDirectory, std::move(soundOutput), true, this)
                       : new TSoundPlayer(AssetDirectory, this);
    MediaPlayer1->BindSettings(Settings);
    // The voice of the race: the platform's engine in the program. A window
    // built with a recording sound output, or on the offscreen platform
    // (tests, headless checks), has no one to listen and stays silent
    // rather than spawning the system's speech daemon.
    const bool listener =
        !soundOutputGiven && QGuiApplication::platformName() != QLatin1String("offscreen");
    Speech = new TSpeechAnnouncer(
        listener ? std::make_unique<QtSpeechSink>() : std::unique_ptr<SpeechSink>(), this);
    // The announcement switches and the audit thresholds are read from the same file as the
    // connection choice.
    Announcements.Load(ConnectionChoice::FilePath(WorkingDirectory));
    Audit.Load(ConnectionChoice::FilePath(WorkingDirectory));
    // Each time the player starts a file, the announcer's CueStarted is given that file's WAV
    // duration in milliseconds.
    MediaPlayer1->SetStartedHandler(
        [this](const QString& path) { Speech->CueStarted(TSpeechAnnouncer::WavDurationMs(path)); });

    Link->RelayBits = 0;
    ViewFirst->hide();
    ViewBest->hide();

    // The run sequence takes the link's passes to the lanes and tells the
    // link the race state; it shows what it does through RunHost.
    // The live model sees what RunHost shows, through LiveFeed.
    RunHost = std::make_unique<MainRunHost>(*this);
    LiveModel = new LiveRace(this);
    LiveFeed = std::make_unique<LiveRunHost>(*RunHost, *LiveModel, *Timer, Track);
    // Run is built on LiveFeed, and LiveFeed gets Run afterwards, so the two refer to each other.
    Run = new TRunSequence(*LiveFeed, *Timer, *Link, Track, Live, Settings, this);
    Run->LanesInUse = LanesInUse;
    Run->SetDatabase(Connection1.get());
    Run->Announcer.SetAnnouncer(Speech);
    Run->Announcer.SetSwitches(&Announcements);
    // ApplySettingsDialog assigns these again after the setup dialog, so threshold edits there
    // reach the run.
    Run->Audit = Audit.Thresholds;
    LiveFeed->SetRun(Run);
    LiveFeed->SetDatabase(Connection1.get());
    Board = new BoardServer(*LiveModel, this);
    // The board asks the window for a run's result, as CSV or not, through BoardRunResult.
    Board->SetResultSource([this](int run, bool csv) { return BoardRunResult(run, csv); });
    connect(Link, &TInterfaceLink::InterfaceInfoChanged, this, &TForm1::ShowInterfaceInfo);
    connect(Link, &TInterfaceLink::PowerDisplayChanged, this, &TForm1::ShowPower);
    // While simulating, the interface settings item is disabled; the menu check follows the link's
    // signal.
    connect(Link, &TInterfaceLink::SimulationChanged, this, [this](bool on) {
        Simulation->setChecked(on);
        InterfaceCfg->setEnabled(!on);
    });

    // A one-second tick for Timer1Timer; FormShow also calls Timer1Timer once directly.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    // The dialogs are created after the connection, Run and LiveFeed exist, because their setters
    // and callbacks refer to them.
    CreateDialogs();
    // The filter covers the whole application, so keys reach FormKeyDown whichever control has
    // focus; eventFilter keeps only those whose widget belongs to this window.
    qApp->installEventFilter(this);
    LiveFeed->Refresh();
    StartBoardServer();
    // The scoreboard window is opened again when the saved board settings mark it as open.
    if (BoardSettings::Load(ConnectionChoice::FilePath(WorkingDirectory)).windowOpen)
        Anzeigetafel1Click();
}

void TForm1::CreateDialogs() {
    // The start-light bar and the false-start dialog, shown before every heat.
    StartLights = std::make_unique<MainAmpelHost>(*this);
    ZeitenDlg = new TZeitenDlg(this);
    // The lane count is asked for through a callback each time it is needed, so a later settings
    // change reaches the dialog without rewiring.
    ZeitenDlg->SetActiveTracksSource([this] { return int(Settings.ActiveTracks); });
    // This dialog and the ones below are all given Fahrstroman1Click as their power toggle, the
    // same handler that the menu item and F4 use.
    ZeitenDlg->SetPowerToggle([this] { Fahrstroman1Click(); });
    DlgTraining = new TDlgTraining(this);
    DlgTraining->SetLanes(Track);
    DlgTraining->SetActiveTracksSource([this] { return int(Settings.ActiveTracks); });
    DlgTraining->SetResetRaceDisplay(
        [this](bool clearTotals) { Run->ResetRaceDisplay(clearTotals); });
    DlgTraining->SetPowerToggle([this] { Fahrstroman1Click(); });
    DlgZeit = new TDlgZeit(this);
    DlgZeit->SetLanes(Track);
    DlgZeit->SetSettings(&Settings);
    DlgZeit->SetDatabase(Connection1.get());
    DlgZeit->SetResetRaceDisplay([this](bool clearTotals) { Run->ResetRaceDisplay(clearTotals); });
    DlgZeit->SetPowerToggle([this] { Fahrstroman1Click(); });
    SegmentDlg = new TSegmentDlg(this);
    SegmentDlg->SetLanes(Track);
    SegmentDlg->SetSettings(&Settings);
    LapAuditDlg = new TLapAuditDlg(this);
    DlgSetup = new TDlgSetup(this);
    DlgSetup->SetSettings(&Settings);
    DlgSetup->SetLanes(Track);
    DlgSetup->SetAudit(&Audit, ConnectionChoice::FilePath(WorkingDirectory));
    // The callback returns an empty string when speech works; otherwise it returns the announcer's
    // stated problem or, failing that, a fixed text.
    DlgSetup->SetAnnouncements(&Announcements, ConnectionChoice::FilePath(WorkingDirectory),
                               [this] {
                                   if (Speech->Available())
                                       return QString();
                                   const QString why = Speech->Problem();
                                   return why.isEmpty() ? tr("Keine Sprachausgabe eingerichtet.")
                                                        : why;
                               });
    DlgSetup->SetPowerToggle([this] { Fahrstroman1Click(); });
    DlgInterface = new TDlgInterface(*Link, this);
    DlgInterface->SetSettings(&Settings);
    DlgInterface->SetPowerToggle([this] { Fahrstroman1Click(); });
    InfoDlg = new TInfoDlg(this);
    InfoDlg->SetDataFolder(WorkingDirectory);
    SelTurnierDlg = new TSelTurnierDlg(this);
    SelTurnierDlg->SetDatabase(Connection1.get());
    SelTurnierDlg->SetPowerToggle([this] { Fahrstroman1Click(); });
    SelTableDlg = new TSelTableDlg(this);
    SelTableDlg->SetDatabase(Connection1.get());
    SelTableDlg->SetPowerToggle([this] { Fahrstroman1Click(); });
    FahrerDlg = new TFahrerDlg(this);
    FahrerDlg->SetDatabase(Connection1.get());
    FahrerDlg->SetPowerToggle([this] { Fahrstroman1Click(); });
    RunResultPreview = new TReportPreview(this);
    RecordsPreview = new TReportPreview(this);
    RecordsPreview->SetPowerToggle([this] { Fahrstroman1Click(); });
    RunResultPreview->SetPowerToggle([this] { Fahrstroman1Click(); });
    TabellenAdm = new TTabellenAdm(this);
    TabellenAdm->SetDatabase(Connection1.get());
    TabellenAdm->SetPowerToggle([this] { Fahrstroman1Click(); });
    // A callback, so the administration dialog sees the active tournament and table as they are
    // when it asks, not as they were at start-up.
    TabellenAdm->SetCompetitionSource([this] {
        return TTabellenAdm::Competition{ActiveTourID, ActiveTourName, ActiveTabID};
    });
    // The book is a local of this lambda and is in use only during ShowLapAudit's modal exec.
    TabellenAdm->SetLapAuditShower([this](int32_t tourID, int32_t tabID, int32_t raceID) {
        StoredRunBook book(*Connection1, tourID, tabID, raceID, Settings.TrackLength);
        ShowLapAudit(book);
    });
    TabellenAdm->SetReportShower([this](const Report& report) {
        RunResultPreview->SetReport(report);
        RunResultPreview->exec();
    });
}

// The dialog holds the book only while exec runs; resetting it to null afterwards leaves no
// pointer to a book that may be a local of the caller. MinLapTime is in seconds (TimeoutText
// prints it with "sec."), so 3 becomes 3000 ms.
void TForm1::ShowLapAudit(CorrectionBook& book) {
    LapAuditDlg->SetMinimumLapMs(Settings.MinLapTime * 1000);
    LapAuditDlg->SetThresholds(Audit.Thresholds);
    LapAuditDlg->SetBook(&book);
    LapAuditDlg->exec();
    LapAuditDlg->SetBook(nullptr);
}

// The previous number lets AfterTournamentDialog tell whether the active race table must be
// dropped.
void TForm1::AktivesTurnierClick() {
    const int32_t previous = ActiveTourID;
    SelTurnierDlg->ActiveTourID = ActiveTourID;
    SelTurnierDlg->ActiveTourName = ActiveTourName;
    SelTurnierDlg->exec();
    ActiveTourID = SelTurnierDlg->ActiveTourID;
    ActiveTourName = SelTurnierDlg->ActiveTourName;
    // A deleted active tournament's number may have gone to a new one: its
    // race table is not that one's.
    AfterTournamentDialog(SelTurnierDlg->ActiveTourDeleted ? -1 : previous);
}

// Copy in, run the modal dialog, copy out: the window takes whatever values the dialog leaves,
// whether it was accepted or not.
void TForm1::AktivesRennenClick() {
    TSelTableDlg& dlg = *SelTableDlg;
    dlg.ActiveTourID = ActiveTourID;
    dlg.ActiveTourName = ActiveTourName;
    dlg.LanesInUse = Settings.ActiveTracks;
    dlg.ActiveTabID = ActiveTabID;
    dlg.ActiveTabName = ActiveTabName;
    dlg.ActiveRaceTime = ActiveRaceTime;
    dlg.ActiveRaceInfo = ActiveRaceInfo;
    dlg.exec();
    ActiveTabID = dlg.ActiveTabID;
    ActiveTabName = dlg.ActiveTabName;
    ActiveRaceTime = dlg.ActiveRaceTime;
    ActiveRaceInfo = dlg.ActiveRaceInfo;
    AfterRaceTableDialog();
}

void TForm1::Fahrerliste1Click() {
    FahrerDlg->exec();
}

void TForm1::LetzteZeitenClick() {
    // The doubtful laps of the heat just run (or the training run) marked,
    // judged once for the showing.
    ZeitenDlg->SetViewerLines(Run->MarkedLapLog());
    // The raw pass rows go along with the marked lap lines.
    ZeitenDlg->SetPassLog(Run->Passes.Rows());
    ZeitenDlg->exec();
}

void TForm1::Info1Click() {
    InfoDlg->exec();
}

TForm1::~TForm1() {
    // Removed first, so no application event reaches this filter while the window is being torn
    // down.
    qApp->removeEventFilter(this);
    // Returns at once if closeEvent has already run it.
    FormDestroy();
    // The panels go with the window; unbind them from the lanes first.
    for (TRaceDriverA* lane : Track)
        lane->SetDisplay(nullptr);
}

void TForm1::CreateControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
    paint(client, Navy, Qt::black);
    // Scaling follows the central widget, not the window, so the menu bar and status bar lie
    // outside the design area.
    ElasticForm1 = new TElasticForm(client, QSize(DesignClientWidth, DesignClientHeight), this);

    BkgPanel = panel(client, "BkgPanel", QFrame::Sunken);
    BkgPanel->setFont(arial(32, true));
    paint(BkgPanel, Navy, Navy);
    ElasticForm1->Add(BkgPanel, BkgRect);

    Image2 = new QLabel(BkgPanel);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(QPixmap(QStringLiteral(":/pictures/background.png")));
    Image2->setScaledContents(true);
    Image2->setEnabled(false);
    // The background image covers BkgPanel from its own origin and is registered without a font.
    ElasticForm1->Add(Image2, QRect(QPoint(0, 0), BkgRect.size()), false);

    // Light panel: track power, the ten start lights, the link state.
    Panel1 = panel(BkgPanel, "Panel1");
    // Panels are registered without a font; only their captions and labels scale their text.
    ElasticForm1->Add(Panel1, Panel1Rect, false);
    PowerInfo = caption(Panel1, "PowerInfo", arial(16, true), Navy, PanelFace);
    PowerInfo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Inset by Panel1's one-pixel frame on each side: 1 + 248 + 1 = 250, Panel1's design width.
    ElasticForm1->Add(PowerInfo, QRect(1, 1, 248, 24));
    Power = new QToolButton(PowerInfo);
    Power->setObjectName(QStringLiteral("Power"));
    Power->setText(QStringLiteral("F4"));
    Power->setCheckable(true);
    // Both this button and Fahrstroman1 start checked; ShowPower sets them from the link
    // afterwards.
    Power->setChecked(true);
    Power->setFocusPolicy(Qt::NoFocus);
    Power->setFont(arial(11, true));
    ElasticForm1->Add(Power, QRect(2, 1, 45, 21));
    AmpelGreen = panel(Panel1, "AmpelGreen", QFrame::Sunken);
    paint(AmpelGreen, Qt::black, Qt::white);
    ElasticForm1->Add(AmpelGreen, QRect(1, 25, 248, 106), false);
    for (int i = 0; i < 10; ++i) {
        auto* s = new TShape(AmpelGreen);
        s->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        // Two rows of five: the column i % 5 steps 48 px from x 6, so shape 7 (i 6) lands at x 54,
        // y 56.
        ElasticForm1->Add(s, QRect(6 + (i % 5) * 48, i < 5 ? 6 : 56, 44, 44), false);
        Shape[size_t(i)] = s;
    }
    InterfaceInfo = caption(Panel1, "InterfaceInfo", arial(11, true), Qt::black, PanelFace);
    InterfaceInfo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    InterfaceInfo->setText(TInterfaceInfo::InitialText());
    // Double-clicks on this label go through eventFilter to InterfaceInfoDblClick.
    InterfaceInfo->installEventFilter(this);
    ElasticForm1->Add(InterfaceInfo, QRect(1, 131, 248, 21));

    // Race panel: mode, clock, logo, heat counter.
    Panel2 = panel(BkgPanel, "Panel2");
    ElasticForm1->Add(Panel2, Panel2Rect, false);
    RaceInfo = caption(Panel2, "RaceInfo", arial(16, true), Navy, PanelFace);
    RaceInfo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ElasticForm1->Add(RaceInfo, QRect(1, 1, 248, 24));
    Panel4 = panel(Panel2, "Panel4", QFrame::Sunken);
    paint(Panel4, Qt::black, Qt::white);
    Panel4->setFrameStyle(QFrame::NoFrame);
    ElasticForm1->Add(Panel4, QRect(1, 25, 248, 64), false);
    // The clock is not registered with ElasticForm1; ElasticForm1AfterResize sizes it inside
    // Panel4.
    RaceTime = new TRaceTime(Panel4);
    RaceTime->setObjectName(QStringLiteral("RaceTime"));
    RaceTime->SetTimer(Timer);
    RaceTime->SetHMSColor(QColor(220, 231, 220));
    Panel4->installEventFilter(this);
    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/logo.jpg")));
    paint(Image1, Qt::white, Qt::black);
    ElasticForm1->Add(Image1, QRect(1, 89, 248, 47), false);
    BW_Info = caption(Panel2, "BW_Info", arial(11, true), Qt::white, Qt::black);
    ElasticForm1->Add(BW_Info, QRect(1, 136, 248, 16));

    // Position panel: header bar and the live list.
    Panel3 = panel(BkgPanel, "Panel3");
    ElasticForm1->Add(Panel3, Panel3Rect, false);
    // Its resize events reach eventFilter, which calls Panel3Resize to refit the column widths.
    Panel3->installEventFilter(this);
    // A header view needs a model for its sections; this one has four columns and no rows and
    // carries only labels and alignment.
    auto* headerModel = new QStandardItemModel(0, 4, Panel3);
    PlatzCol = new QHeaderView(Qt::Horizontal, Panel3);
    PlatzCol->setObjectName(QStringLiteral("PlatzCol"));
    PlatzCol->setModel(headerModel);
    PlatzCol->setSectionResizeMode(QHeaderView::Fixed);
    PlatzCol->setStretchLastSection(true);
    PlatzCol->setFont(arial(11, true));
    PlatzCol->setFocusPolicy(Qt::NoFocus);
    const Qt::Alignment align[4] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    // Each section's alignment is stored in the model's header data, combined with vertical
    // centring.
    for (int c = 0; c < 4; ++c)
        headerModel->setHeaderData(c, Qt::Horizontal, int(align[c] | Qt::AlignVCenter),
                                   Qt::TextAlignmentRole);
    ElasticForm1->Add(PlatzCol, QRect(1, 1, 252, 18));
    Platz = new QTreeWidget(Panel3);
    Platz->setObjectName(QStringLiteral("Platz"));
    Platz->setColumnCount(4);
    // The tree's own header is hidden; PlatzCol above it shows the labels, and Panel3Resize keeps
    // both sets of widths in step.
    Platz->setHeaderHidden(true);
    Platz->setRootIsDecorated(false);
    Platz->setItemsExpandable(false);
    Platz->setSelectionBehavior(QAbstractItemView::SelectRows);
    Platz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Platz->setFocusPolicy(Qt::NoFocus);
    Platz->setFrameStyle(QFrame::NoFrame);
    Platz->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Platz->setFont(arial(11, true));
    paint(Platz, Qt::black, Qt::white);
    // The viewport fills its own background too, so the rows area is black as well.
    Platz->viewport()->setAutoFillBackground(true);
    ElasticForm1->Add(Platz, QRect(1, 19, 252, 133));

    Info = new QLabel(BkgPanel);
    Info->setObjectName(QStringLiteral("Info"));
    Info->setAlignment(Qt::AlignCenter);
    Info->setFont(arial(32, true));
    // Only the text is drawn; whatever lies behind the label shows through.
    Info->setAttribute(Qt::WA_TranslucentBackground);
    {
        QPalette p = Info->palette();
        p.setColor(QPalette::WindowText, Navy);
        Info->setPalette(p);
    }
    ElasticForm1->Add(Info, InfoRect);

    // Lane panels get a fixed design spacing here but are not registered; once the window is
    // shown, ElasticForm1AfterResize lays them out through LaneLayout.
    for (int i = 0; i < LaneCount; ++i) {
        TRaceDriverA* lane = Track[size_t(i)];
        lane->SetDriverName(QStringLiteral("Driver1"));
        lane->SetTimeout(1000);
        lane->SetViewTotal(true);
        lane->SetAutoSize(true);
        lane->SetAktiv(true);
        lane->SetProfi(true);
        lane->SetColorTrack(QColor(128, 128, 128));
        lane->SetColorLaps(QColor(0, 255, 0));
        lane->SetColorTime2(QColor(128, 0, 0));
        lane->SetTrackName(QStringLiteral("Bahn %1").arg(i + 1));
        auto* p = new TRaceDriverPanel(lane, BkgPanel);
        p->setObjectName(QStringLiteral("Track%1").arg(i + 1));
        // Lane i starts at x 12 + 100 · i, so lane 3 (i 2) starts at 212.
        p->setGeometry(12 + i * 100, 260, TRaceDriverPanel::DesignWidth,
                       TRaceDriverPanel::DesignHeight);
        TrackPanel[size_t(i)] = p;
    }

    ViewFirst = new QLabel(BkgPanel);
    ViewFirst->setObjectName(QStringLiteral("ViewFirst"));
    ViewFirst->setPixmap(QPixmap(QStringLiteral(":/pictures/leader.png")));
    ViewBest = new QLabel(BkgPanel);
    ViewBest->setObjectName(QStringLiteral("ViewBest"));
    ViewBest->setPixmap(QPixmap(QStringLiteral(":/pictures/bestlap.png")));
    for (QLabel* marker : {ViewFirst, ViewBest}) {
        marker->setScaledContents(true);
        marker->setAttribute(Qt::WA_TranslucentBackground);
        marker->resize(LaneLayout::markerWidth, LaneLayout::markerHeight);
    }

    // HilfePanel is a child of the client, below BkgPanel; its y is one of the inputs to
    // LaneLayout::ComputeFitting.
    HilfePanel = caption(client, "HilfePanel", arial(16, true), Navy, PanelFace);
    HilfePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ElasticForm1->Add(HilfePanel, HilfeRect);

    // Five text panels; the fifth gets stretch 1 and takes the remaining width, while
    // ElasticForm1AfterResize fixes the widths of the first four.
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(l, i == 4 ? 1 : 0);
        StatusPanel[size_t(i)] = l;
    }
    RecordPanel = new QLabel(this);
    RecordPanel->setObjectName(QStringLiteral("RecordPanel"));
    RecordPanel->setAlignment(Qt::AlignCenter);
    RecordPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // As a permanent widget it stays at the right end of the bar.
    statusBar()->addPermanentWidget(RecordPanel);
    statusBar()->setSizeGripEnabled(false);

    connect(ElasticForm1, &TElasticForm::AfterResize, this, &TForm1::ElasticForm1AfterResize);
    connect(Power, &QToolButton::clicked, this, &TForm1::PowerClick);
}

void TForm1::CreateMenu() {
    QMenuBar* bar = menuBar();
    // All menu texts start empty; RetranslateUi fills them.
    Race1 = bar->addMenu(QString());
    Training1 = Race1->addAction(QString());
    AktivesTurnier = Race1->addAction(QString());
    AktivesRennen = Race1->addAction(QString());
    // Enabled once a tournament is active, in AfterTournamentDialog.
    AktivesRennen->setEnabled(false);
    NeuerStart1 = Race1->addAction(QString());
    // Enabled once a race table is chosen, in AfterRaceTableDialog.
    NeuerStart1->setEnabled(false);
    Race1->addSeparator();
    Beenden1 = Race1->addAction(QString());

    Tabellen1 = bar->addMenu(QString());
    LetzteZeiten = Tabellen1->addAction(QString());
    Fahrerliste1 = Tabellen1->addAction(QString());
    Rennergebnisladen1 = Tabellen1->addAction(QString());
    TabRennen = Tabellen1->addAction(QString());
    Anzeigetafel1 = Tabellen1->addAction(QString());
    // Enabled by AfterTournamentDialog after the tournament dialog has run.
    TabRennen->setEnabled(false);
    Bahnrekorde1 = Tabellen1->addAction(QString());

    Konfiguration1 = bar->addMenu(QString());
    Einstellungen1 = Konfiguration1->addAction(QString());
    InterfaceCfg = Konfiguration1->addAction(QString());
    Simulation = Konfiguration1->addAction(QString());
    Simulation->setCheckable(true);
    Konfiguration1->addSeparator();
    Fahrstroman1 = Konfiguration1->addAction(QString());
    Fahrstroman1->setCheckable(true);
    Fahrstroman1->setChecked(true);
    Bahnwechseldeaktiviert1 = Konfiguration1->addAction(QString());
    Bahnwechseldeaktiviert1->setCheckable(true);
    RekordeZuruecksetzen1 = Konfiguration1->addAction(QString());
    Konfiguration1->addSeparator();
    Deutsch1 = Konfiguration1->addAction(QString());
    English1 = Konfiguration1->addAction(QString());
    Deutsch1->setCheckable(true);
    English1->setCheckable(true);
    // German is checked at first; SetActiveLanguage then sets both checks from the language
    // actually applied.
    Deutsch1->setChecked(true);

    Hilfe1 = bar->addMenu(QString());
    VelmoranHilfe1 = Hilfe1->addAction(QString());
    Info1 = Hilfe1->addAction(QString());

    // F4 switches track power wherever the focus is in this window; the
    // menu item shows it as its shortcut.
    ActionF4 = new QAction(this);
    ActionF4->setShortcut(QKeySequence(Qt::Key_F4));
    ActionF4->setShortcutContext(Qt::WindowShortcut);
    addAction(ActionF4);

    connect(Training1, &QAction::triggered, this, &TForm1::Training1Click);
    connect(NeuerStart1, &QAction::triggered, this, &TForm1::NeuerStart1Click);
    connect(Einstellungen1, &QAction::triggered, this, &TForm1::Einstellungen1Click);
    connect(Beenden1, &QAction::triggered, this, &TForm1::Beenden1Click);
    connect(Bahnrekorde1, &QAction::triggered, this, &TForm1::Bahnrekorde1Click);
    connect(RekordeZuruecksetzen1, &QAction::triggered, this, &TForm1::RekordeZuruecksetzen1Click);
    connect(Bahnwechseldeaktiviert1, &QAction::triggered, this,
            &TForm1::Bahnwechseldeaktiviert1Click);
    connect(VelmoranHilfe1, &QAction::triggered, this, &TForm1::VelmoranHilfe1Click);
    connect(Simulation, &QAction::triggered, this, &TForm1::SimulationClick);
    connect(InterfaceCfg, &QAction::triggered, this, &TForm1::InterfaceCfgClick);
    connect(Deutsch1, &QAction::triggered, this, &TForm1::Deutsch1Click);
    connect(English1, &QAction::triggered, this, &TForm1::English1Click);
    connect(Fahrstroman1, &QAction::triggered, this, &TForm1::Fahrstroman1Click);
    // The shortcut and the menu item share one handler, so F4 and the menu toggle power in the
    // same way.
    connect(ActionF4, &QAction::triggered, this, &TForm1::Fahrstroman1Click);
    connect(LetzteZeiten, &QAction::triggered, this, &TForm1::LetzteZeitenClick);
    connect(Info1, &QAction::triggered, this, &TForm1::Info1Click);
    connect(AktivesTurnier, &QAction::triggered, this, &TForm1::AktivesTurnierClick);
    connect(AktivesRennen, &QAction::triggered, this, &TForm1::AktivesRennenClick);
    connect(Fahrerliste1, &QAction::triggered, this, &TForm1::Fahrerliste1Click);
    connect(Rennergebnisladen1, &QAction::triggered, this, &TForm1::Rennergebnisladen1Click);
    connect(TabRennen, &QAction::triggered, this, &TForm1::TabRennenClick);
    connect(Anzeigetafel1, &QAction::triggered, this, &TForm1::Anzeigetafel1Click);
}

void TForm1::RetranslateUi() {
    // The record shown since the last heat or training speaks the new
    // language too.
    if (Run && RecordPanel && !RecordPanel->text().isEmpty())
        RecordPanel->setText(Run->RecordText());
    Race1->setTitle(tr("Rennen"));
    Training1->setText(tr("Training"));
    AktivesTurnier->setText(tr("Aktives Turnier verwalten"));
    AktivesRennen->setText(tr("Aktives Rennen verwalten"));
    NeuerStart1->setText(tr("Neuer Start"));
    Beenden1->setText(tr("Beenden"));
    Tabellen1->setTitle(tr("Tabellen"));
    LetzteZeiten->setText(tr("Die letzten Rundenzeiten"));
    Fahrerliste1->setText(tr("Globale Fahrerliste"));
    Rennergebnisladen1->setText(tr("Rennergebnis laden"));
    TabRennen->setText(tr("Tabellen Rennen"));
    Bahnrekorde1->setText(tr("Bahnrekorde"));
    RekordeZuruecksetzen1->setText(tr("Rekorde zurücksetzen"));
    Anzeigetafel1->setText(tr("Anzeigetafel"));
    Konfiguration1->setTitle(tr("Konfiguration"));
    Einstellungen1->setText(tr("Allgemeine Einstellungen"));
    InterfaceCfg->setText(tr("Interface Einstellungen"));
    Simulation->setText(QStringLiteral("Interface Simulation"));
    // The tab puts F4 in the menu's shortcut column, written in the platform's own notation.
    Fahrstroman1->setText(tr("Fahrstrom an") + QLatin1Char('\t') +
                          QKeySequence(Qt::Key_F4).toString(QKeySequence::NativeText));
    Bahnwechseldeaktiviert1->setText(tr("Bahnwechsel deaktiviert"));
    Deutsch1->setText(tr("Deutsch"));
    English1->setText(QStringLiteral("English"));
    Hilfe1->setTitle(tr("Hilfe"));
    VelmoranHilfe1->setText(tr("Velmoran Hilfe"));
    Info1->setText(QStringLiteral("Info ..."));

    // PlatzCol's model is the QStandardItemModel created in CreateControls.
    auto* model = static_cast<QStandardItemModel*>(PlatzCol->model());
    model->setHorizontalHeaderLabels({QString(), tr("Fahrer"), tr("Rnd"), tr("Zeit")});
    // New labels can give the header its default section sizes back.
    Panel3Resize();
    // A tooltip is set again only when one is present, so the hint comes back in the new language
    // while an empty tooltip stays empty.
    InterfaceInfo->setToolTip(InterfaceInfo->toolTip().isEmpty() ? QString()
                                                                 : TInterfaceInfo::HintText());
    // Only the initial caption is retranslated; a caption set by the link keeps its text.
    if (!Link || Link->InterfaceInfo().Status == TInterfaceInfo::State::Initial)
        InterfaceInfo->setText(TInterfaceInfo::InitialText());

    // Before the first show, the texts that depend on state take their start values, and FormShow
    // then sets most of them again.
    if (!FormShown) {
        PowerInfo->setText(tr("Fahrstrom aus"));
        StatusPanel[0]->setText(tr("Datum"));
        StatusPanel[1]->setText(tr("Uhrzeit"));
        StatusPanel[2]->setText(tr("Turnier"));
        StatusPanel[3]->setText(tr("Rennen"));
        StatusPanel[4]->setText(QStringLiteral("Timeout"));
        HilfePanel->setText(TRunSequence::SelectModeText());
        return;
    }
    // Texts that depend on the state: only those in their idle form follow
    // the language; names and link state stay as they are.
    PowerInfo->setText(TInterfaceLink::PowerInfoText(Link->PowerOn()));
    // A chosen tournament or race keeps its name; only the "none chosen" texts change language.
    if (ActiveTourID == 0)
        StatusPanel[2]->setText(tr("Kein aktives Turnier ausgewählt"));
    if (ActiveTabID == 0)
        StatusPanel[3]->setText(tr("Kein aktives Rennen ausgewählt"));
    // While idle, the help line offers the mode choice and the race caption shows the idle text
    // unless training is running; otherwise the help line lists the training keys.
    if (m_idle) {
        HilfePanel->setText(TRunSequence::SelectModeText());
        if (!Run->TrainingActive)
            RaceInfo->setText(TRunSequence::IdleText());
    } else {
        HilfePanel->setText(TRunSequence::KeysTrainingText());
    }
    // The lane names follow the language through TrackNameText.
    for (int i = 0; i < LaneCount; ++i)
        Track[size_t(i)]->SetTrackName(TrackNameText(i));
}

QString TForm1::TrackNameText(int lane) {
    return tr("Bahn %1").arg(lane + 1);
}

QString TForm1::TimeoutText() const {
    // MinLapTime is printed as plain seconds, so 3 gives "Timeout: 3 sec.".
    return QStringLiteral("Timeout: %1 sec.").arg(Settings.MinLapTime);
}

void TForm1::RaisePriority() {
    // The window's thread runs the race clock and the keys: as high as the
    // system lets an ordinary user go, silently (the serial reader thread,
    // which stamps the passes, raises itself the same way).
    RaiseThreadPriority(-10);
}

// ---------------------------------------------------------------- showing

void TForm1::showEvent(QShowEvent* event) {
    // The base class handles the event first; FormShown then limits the start-up to the first show
    // only.
    QMainWindow::showEvent(event);
    if (!FormShown)
        FormShow();
}

void TForm1::FormShow() {
    // Set first, so that RetranslateUi (through SetActiveLanguage), Panel3Resize and
    // ElasticForm1AfterResize take their shown paths from here on.
    FormShown = true;
    LoadLogo();
    // Language 0 means none has been chosen yet, and the constructor applied no language in that
    // case; the choice dialog comes first.
    if (Settings.Language == 0) {
        TLangDlg dlg(Settings.Language, this);
        dlg.exec();
    }
    SetActiveLanguage(Settings.Language);
    // One tick at once, without waiting for Timer1's first timeout.
    Timer1Timer();
    for (int i = 0; i < LaneCount; ++i) {
        TRaceDriverA* lane = Track[size_t(i)];
        lane->SetColorTrack(TSettings::FromWinColor(Settings.TrackColor[size_t(i)]));
        lane->SetTrackName(TrackNameText(i));
        lane->SetDriverName(QString());
        lane->SetAktiv(false);
        lane->Reset(Settings.MinLapTime, false);
        // Panels for lanes beyond the number in use are hidden.
        TrackPanel[size_t(i)]->setVisible(i < LanesInUse);
    }
    Info->clear();
    RaceInfo->setText(TRunSequence::IdleText());
    try {
        Link->ComPort = Settings.ComPort;
        // The port is copied again right before StartLink, so the link starts on the port from the
        // settings.
        Link->StartLink();
    } catch (const TESerialCommunication& e) {
        // The standard error box; the window still finishes its start.
        QMessageBox::critical(this, QStringLiteral("Kartello"), QString::fromUtf8(e.what()));
        // After a failed start, track power is switched off.
        Link->SetTrackPower(false);
    }
    StatusPanel[2]->setText(tr("Kein aktives Turnier ausgewählt"));
    StatusPanel[3]->setText(tr("Kein aktives Rennen ausgewählt"));
    StatusPanel[4]->setText(TimeoutText());
    // true: the display is reset including its totals.
    Run->ResetRaceDisplay(true);
    // The first Rescale with FormShown set, so the lane layout part of ElasticForm1AfterResize
    // runs now for the first time.
    ElasticForm1->Rescale();
    PlayEvent(TSoundPlayer::Cue::Intro);
    TellUnfinishedRuns();
}

void TForm1::TellUnfinishedRuns() {
    // A run the program could not finish or discard (killed, or the power
    // lost, between two heats) is named now; "Neuer Start" on its race table
    // offers to continue or discard it, and starts no other run there first.
    if (!Connection1->isOpen())
        return;
    std::vector<UnfinishedRun> runs;
    // The lookup runs inside the connection's ErrorScope; if runs is left empty, no notice is
    // shown.
    Connection1->ErrorScope([&] { runs = FindUnfinishedRuns(*Connection1); });
    if (runs.empty())
        return;
    QStringList lines;
    for (const UnfinishedRun& run : runs)
        lines << run.Description();
    // One notice lists every unfinished run, one per line, followed by the hint about "Neuer
    // Start".
    ShowNotice(tr("Nicht beendete Starts:") + QLatin1Char('\n') + lines.join(QLatin1Char('\n')) +
               QLatin1Char('\n') +
               tr("\"Neuer Start\" auf dem Rennen bietet an, den Start fortzusetzen oder zu "
                  "verwerfen."));
}

void TForm1::LoadLogo() {
    // The club's logo is a JPEG whatever its name says; the operator puts it
    // in the data folder, and an installed copy has its own among the assets.
    QImage logo;
    // The data folder is tried first, so the operator's logo wins over the installed one; if
    // neither can be read, the picture set in CreateControls stays.
    for (const QString& folder : {WorkingDirectory, AssetDirectory}) {
        QImageReader reader(QDir(folder).filePath(QStringLiteral("logo.x")));
        reader.setFormat("jpeg");
        logo = reader.read();
        if (!logo.isNull())
            break;
    }
    if (!logo.isNull())
        Image1->setPixmap(QPixmap::fromImage(logo));
}

void TForm1::changeEvent(QEvent* event) {
    // A language change re-texts the window. Activation while the window is neither maximised nor
    // minimised maximises it again.
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
               !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        // The race display wants the whole screen.
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    // Passed on in every case, after the window's own handling.
    QMainWindow::changeEvent(event);
}

void TForm1::SetActiveLanguage(int language) {
    Translations::Apply(language);
    // The checks follow the language Translations reports as active, not the value asked for:
    // anything but English checks Deutsch1.
    const bool english = Translations::Active() == Translations::English;
    Deutsch1->setChecked(!english);
    English1->setChecked(english);
    RetranslateUi();
}

// ----------------------------------------------------------------- layout

void TForm1::ElasticForm1AfterResize() {
    // The status bar lies outside the scaled area but grows along with it.
    const QFont statusFont = arial(ElasticForm1->FontPixels(11), false);
    for (int i = 0; i < 5; ++i) {
        if (i < 4)
            StatusPanel[size_t(i)]->setFixedWidth(int(StatusWidths[i] * ElasticForm1->ScaleX()));
        StatusPanel[size_t(i)]->setFont(statusFont);
    }
    // The record line reads like the rest of the status bar.
    RecordPanel->setFont(statusFont);
    // The clock keeps its proportions, centred in its panel.
    const int cw = qMin(Panel4->width(), int(Panel4->height() * 3.8153846));
    RaceTime->setGeometry((Panel4->width() - cw) / 2, 0, cw, Panel4->height());
    // Until FormShow, only the status bar and the clock are sized; FormShow's own Rescale brings
    // in the rest.
    if (!FormShown)
        return;

    // The inputs are the frame width, the client width, the lane count, HilfePanel's top, 206
    // scaled by ScaleY, and Info's height.
    const LaneLayout l = LaneLayout::ComputeFitting(
        frameGeometry().width(), centralWidget()->width(), LanesInUse, HilfePanel->y(),
        int(206 * ElasticForm1->ScaleY()), Info->height());
    Info->move(Info->x(), l.infoTop);
    // Bounded by LaneCount as well, so a larger lane setting cannot run past TrackPanel.
    for (int i = 0; i < LanesInUse && i < LaneCount; ++i) {
        TRaceDriverPanel* p = TrackPanel[size_t(i)];
        p->setGeometry(l.laneLeft[size_t(i)], l.laneTop, l.laneWidth, l.laneHeight);
        p->setVisible(true);
    }
    ViewFirst->setGeometry(ViewFirst->x(), l.leaderMarkerTop, LaneLayout::markerWidth,
                           LaneLayout::markerHeight);
    ViewBest->setGeometry(ViewBest->x(), l.bestMarkerTop, LaneLayout::markerWidth,
                          LaneLayout::markerHeight);
    // A lane of -1 leaves the marker's x as it was; otherwise the marker moves over that lane's
    // panel, shifted by markerOffset.
    if (Live.LeaderLane >= 0)
        ViewFirst->move(TrackPanel[size_t(Live.LeaderLane)]->x() + l.markerOffset, ViewFirst->y());
    if (Live.BestLane >= 0)
        ViewBest->move(TrackPanel[size_t(Live.BestLane)]->x() + l.markerOffset, ViewBest->y());
    // The markers go above the lane panels, and Info is raised last so it lies above the markers
    // too.
    ViewFirst->raise();
    ViewBest->raise();
    Info->raise();
}

void TForm1::Panel3Resize() {
    if (!FormShown)
        return;
    // Both sets of widths come from LaneLayout for the panel's current width, and the list's
    // columns and the header's sections are set in the same loop.
    const auto cols = LaneLayout::ListColumns(Panel3->width());
    const auto secs = LaneLayout::HeaderSections(Panel3->width());
    for (int c = 0; c < 4; ++c) {
        Platz->setColumnWidth(c, cols[size_t(c)]);
        PlatzCol->resizeSection(c, secs[size_t(c)]);
    }
}

void TForm1::ShowLaneCount() {
    for (int i = 0; i < LaneCount; ++i) {
        const bool inUse = i < LanesInUse;
        // Only panels whose visibility must change are touched; a lane brought back is reset with
        // the current minimum lap time.
        if (inUse && TrackPanel[size_t(i)]->isHidden()) {
            TrackPanel[size_t(i)]->show();
            Track[size_t(i)]->Reset(Settings.MinLapTime, false);
        } else if (!inUse && !TrackPanel[size_t(i)]->isHidden()) {
            TrackPanel[size_t(i)]->hide();
        }
    }
    // The Rescale emits AfterResize, which lays out the lanes now in use.
    ElasticForm1->Rescale();
}

void TForm1::Deutsch1Click() {
    // Settings.Language is stored before it is applied, so FormDestroy saves the choice.
    Settings.Language = Translations::German;
    SetActiveLanguage(Settings.Language);
}

void TForm1::English1Click() {
    Settings.Language = Translations::English;
    SetActiveLanguage(Settings.Language);
}

// ------------------------------------------------------------ link display

void TForm1::ShowInterfaceInfo(const TInterfaceInfo& info) {
    InterfaceInfo->setText(info.Caption);
    // The colour changes only when the info carries one; otherwise the previous background stays.
    if (info.HasColour)
        paint(InterfaceInfo, QColor::fromRgba(info.Colour), Qt::black);
    // The hint tooltip is set or cleared, and RetranslateUi relies on exactly that emptiness.
    InterfaceInfo->setToolTip(info.Hint ? TInterfaceInfo::HintText() : QString());
}

// Connected to the link's PowerDisplayChanged: the menu check, the F4 button, the caption and all
// ten lights follow, green for on and red for off.
void TForm1::ShowPower(bool on) {
    Fahrstroman1->setChecked(on);
    Power->setChecked(on);
    PowerInfo->setText(TInterfaceLink::PowerInfoText(on));
    SetLightColour(on ? QColor(0, 255, 0) : QColor(255, 0, 0));
}

void TForm1::SetLightColour(const QColor& colour) {
    for (TShape* s : Shape)
        s->SetBrushColor(colour);
}

void TForm1::Fahrstroman1Click() {
    // The menu item toggles its own check; the link's state decides it.
    if (Power->isEnabled())
        Link->SetTrackPower(!Link->PowerOn());
    Fahrstroman1->setChecked(Link->PowerOn());
}

// A checkable button has already toggled before clicked is emitted, so its new check state is what
// the link is asked for.
void TForm1::PowerClick() {
    if (!Power->isEnabled())
        return;
    Link->SetTrackPower(Power->isChecked());
}

void TForm1::SimulationClick() {
    // The check follows the link's SimulationChanged.
    Link->SimulationClick();
    Simulation->setChecked(Link->Simulation());
}

void TForm1::InterfaceInfoDblClick() {
    try {
        // A serial error from the interface check is shown in the standard box and is not passed
        // on.
        Link->InterfaceInfoDblClick();
    } catch (const TESerialCommunication& e) {
        QMessageBox::critical(this, QStringLiteral("Kartello"), QString::fromUtf8(e.what()));
    }
}

void TForm1::InterfaceCfgClick() {
    // Whether the interface dialog was accepted or not, the interface is checked again, as on a
    // double-click.
    DlgInterface->exec();
    InterfaceInfoDblClick();
}

// ------------------------------------------------------------------ menus

void TForm1::Beenden1Click() {
    // While the race timer runs, Beenden does nothing.
    if (Timer->Running())
        return;
    // close() goes through closeEvent, which can still refuse.
    close();
}

void TForm1::Bahnwechseldeaktiviert1Click() {
    // The action has toggled its check already.
    Settings.LaneChangeOff = Bahnwechseldeaktiviert1->isChecked();
}

QUrl TForm1::ManualUrl() const {
    // The manual's language follows Deutsch1's check: German gives Manual/de/index.html in the
    // asset folder.
    const QString language = Deutsch1->isChecked() ? QStringLiteral("de") : QStringLiteral("en");
    return QUrl::fromLocalFile(
        QDir(AssetDirectory).filePath(QStringLiteral("Manual/%1/index.html").arg(language)));
}

void TForm1::VelmoranHilfe1Click() {
    QDesktopServices::openUrl(ManualUrl());
}

void TForm1::AfterTournamentDialog(int32_t previousTourID) {
    // Race tables can be picked only while a tournament is active.
    AktivesRennen->setEnabled(ActiveTourID != 0);
    if (ActiveTourID != previousTourID) {
        // No race table of another tournament (or of none) stays active.
        ActiveTabID = 0;
        ActiveTabName.clear();
        ActiveRaceTime.clear();
        ActiveRaceInfo.clear();
        NeuerStart1->setEnabled(false);
        StatusPanel[3]->setText(tr("Kein aktives Rennen ausgewählt"));
    }
    StatusPanel[2]->setText(ActiveTourID != 0 ? ActiveTourName
                                              : tr("Kein aktives Turnier ausgewählt"));
    // Enabled after the first tournament dialog, whether or not a tournament was chosen.
    TabRennen->setEnabled(true);
}

void TForm1::AfterRaceTableDialog() {
    // The board shows the table chosen now, with its drivers as they stand.
    LiveFeed->RefreshTable();
    if (ActiveTabID == 0) {
        // The active table was deleted (or none was ever chosen): no run
        // can start on it.
        NeuerStart1->setEnabled(false);
        StatusPanel[3]->setText(tr("Kein aktives Rennen ausgewählt"));
        return;
    }
    // A chosen table allows "Neuer Start" and shows its name.
    NeuerStart1->setEnabled(true);
    StatusPanel[3]->setText(ActiveTabName);
}

void TForm1::Einstellungen1Click() {
    const QString ini = ConnectionChoice::FilePath(WorkingDirectory);
    // The board settings are read fresh from the connection's ini file each time, so the dialog
    // starts from what was last saved.
    BoardSettings board = BoardSettings::Load(ini);
    DlgSetup->BoardOn->setChecked(board.enabled);
    DlgSetup->BoardPort->setValue(board.port);
    DlgSetup->BoardClubNetwork->setChecked(board.clubNetwork);
    // On cancel, nothing is saved or applied here.
    if (DlgSetup->exec() != QDialog::Accepted)
        return;
    board.enabled = DlgSetup->BoardOn->isChecked();
    board.port = quint16(DlgSetup->BoardPort->value());
    board.clubNetwork = DlgSetup->BoardClubNetwork->isChecked();
    board.Save(ini);
    ApplySettingsDialog();
    // StartBoardServer is called again once the new board values are saved.
    StartBoardServer();
}

void TForm1::ApplySettingsDialog() {
    Run->Audit = Audit.Thresholds;
    LiveFeed->Refresh();
    // A new lane count reaches the run, the link and the panels only when it actually differs; the
    // values below are copied every time.
    if (Settings.ActiveTracks != LanesInUse) {
        LanesInUse = Settings.ActiveTracks;
        Run->LanesInUse = LanesInUse;
        Link->ActiveTracks = LanesInUse;
        ShowLaneCount();
    }
    Link->TrackLength = Settings.TrackLength;
    Link->MinLapTime = Settings.MinLapTime;
    for (int i = 0; i < LaneCount; ++i)
        Track[size_t(i)]->SetColorTrack(TSettings::FromWinColor(Settings.TrackColor[size_t(i)]));
    StatusPanel[4]->setText(TimeoutText());
}

// -------------------------------------------------------------------- end

bool TForm1::FormCloseQuery() const {
    // Ending while a handler still waits in a loop would leave that loop
    // turning in a window that is gone, and ending in a run's modal stage
    // would leave half a run in the database.
    return Run->Idle() && !Run->InRun();
}

void TForm1::EndRequested() {
    // The flag lets a later CloseIfEndRequested close the window once the run has unwound.
    m_endRequested = true;
    if (Run->InRun()) {
        Run->EndForExit();
        // The run's dialogs (line-up, start lights, false start, segments,
        // result, a question) close as given up, innermost first; the run
        // then unwinds and the window closes behind it.
        for (int guard = 0; guard < 16; ++guard) {
            // The guard allows at most 16 dialogs; the loop stops early when no modal dialog is
            // left or when one stays visible after reject.
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                break;
            dialog->reject();
            if (dialog->isVisible())
                break; // it refuses: the run ends when it closes
        }
        return;
    }
    // Not in a run: the window closes now if the run sequence is idle.
    CloseIfEndRequested();
}

// Closing is queued with a zero-delay timer, so close() runs after the current handler has
// returned rather than inside it.
void TForm1::CloseIfEndRequested() {
    // A link check still waiting keeps the window for a moment; the tick
    // tries again.
    if (m_endRequested && FormCloseQuery())
        QTimer::singleShot(0, this, &QWidget::close);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // While the run sequence is busy, the close event is ignored and the window stays open.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // FormDestroy is called here and again from the destructor; its flag makes the second call do
    // nothing.
    FormDestroy();
}

void TForm1::FormDestroy() {
    if (m_destroyed)
        return;
    // Set first, so the destructor's call after closeEvent returns at once.
    m_destroyed = true;
    Timer1->stop();
    // The database dialogs are detached before the connection closes.
    if (SelTurnierDlg)
        SelTurnierDlg->SetDatabase(nullptr);
    if (SelTableDlg)
        SelTableDlg->SetDatabase(nullptr);
    if (FahrerDlg)
        FahrerDlg->SetDatabase(nullptr);
    Connection1->close();
    Link->DeactivateInterface();
    // Quitting at start-up: the window was never shown, so its settings
    // stay as they were.
    if (m_quitRequested)
        return;
    const QRect g = frameGeometry();
    Settings.WindowLeft = g.left();
    Settings.WindowTop = g.top();
    Settings.WindowWidth = g.width();
    Settings.WindowHeight = g.height();
    // Stored state: 1 for minimised, 2 for maximised, 0 for normal; minimised is tested first.
    Settings.WindowState = isMinimized() ? 1 : (isMaximized() ? 2 : 0);
    const QString cfg = TSettings::FilePath(WorkingDirectory);
    // A failed save names the settings file, in native separators, in a notice.
    if (!Settings.Save(cfg))
        ShowNotice(tr("Die Einstellungen konnten nicht gespeichert werden:") + QLatin1Char('\n') +
                   QDir::toNativeSeparators(cfg));
    MediaPlayer1->PlayGoodbye();
}

// ------------------------------------------------------------ events

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(watched);
        // The filter sees every object in the application; keys for other windows, such as
        // dialogs, pass on untouched.
        if (!w || w->window() != this)
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        const bool raceKey = k == Qt::Key_Escape || k == Qt::Key_P || k == Qt::Key_F1;
        // A held key repeats; a held P must not pause and resume in turn.
        if (!(raceKey && key->isAutoRepeat()))
            FormKeyDown(k, key->modifiers());
        // The race keys belong to the window: taken here, they are not
        // handed on to a control and not seen a second time on its way up.
        if (raceKey)
            return true;
        // Other keys go on to the control that has focus after FormKeyDown has seen them.
        break;
    }
    case QEvent::Resize:
        // Panel3's resizes refit the list columns.
        if (watched == Panel3)
            Panel3Resize();
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == InterfaceInfo) {
            InterfaceInfoDblClick();
            // Consumed, so the label does nothing further with the double-click.
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::PlayEvent(TSoundPlayer::Cue cue) {
    MediaPlayer1->PlayCue(cue);
}
