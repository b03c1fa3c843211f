/*
 * Runs a non-modal results window for one tournament: a list of its race tables, and three pages
 * holding the runs of the chosen table with the places of the chosen run and the lane results of
 * the chosen driver, the race standings with editable points, and the tournament standings. Data
 * flows downwards: FormShow fills the list from the competition callback, ListeChange loads runs
 * and standings, RunSelected loads places and PlaceSelected loads lane results, and each level
 * clears the ones below when it has nothing to show. Every grid is a QTableWidget filled by
 * showRows from a record vector (m_runs, m_places, m_tracks, m_total, m_turnier), so a grid's
 * current row indexes its vector directly. m_filling marks changes the program makes itself, so
 * the cell, item and page signals start no loads or point writes during them. Deletes, audits,
 * recalculations and point edits write through the database functions and then reload what they
 * changed.
 */
#include "TTabellenAdm.h"

#include "FieldReaders.h"
#include "MessageBoxes.h"
#include "Places.h"
#include "RaceTables.h"
#include "TDBNavigator.h"
#include "TDatabase.h"
#include "TQRPlaces.h"
#include "TQRRuns.h"
#include "TQRTotal.h"
#include "TQRTracks.h"
#include "TQRTurnier.h"
#include "TableAdmin.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Field names read from each run record in grid column order: start time, heat duration and the
// short names of lanes 1 to 8; PrepareRunsMenu, DeleteLane and DeleteFromPlaces read the same
// Name1 to Name8 fields.
const QStringList kRunColumns{"Datum", "RaceTime", "Name1", "Name2", "Name3",
                              "Name4", "Name5",    "Name6", "Name7", "Name8"};
const QStringList kPlaceColumns{"Place", "ShortName", "Car", "Laps"};
const QStringList kTrackColumns{"Track", "Laps", "BestTime", "BestSpeed", "AVSpeed"};
const QStringList kTotalColumns{"Place", "ShortName", "Name", "Car", "Laps", "Points", "Starts"};
const QStringList kTurnierColumns{"Place", "ShortName", "Name", "Car", "Points", "Laps", "Starts"};

// The light green of the one editable column.
const QColor kEditable(221, 251, 219);

// The columns exist from the start: header labels given to a grid without
// columns are dropped, and the grid would number its columns instead.
QTableWidget* makeGrid(QWidget* parent, const QString& name, const QStringList& columns) {
    // All grids start read-only with whole-row selection; the Total grid relaxes both after it is
    // made.
    auto* grid = new QTableWidget(0, int(columns.size()), parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// A grid in a group box with an optional navigator at the left and its print button pushed to the
// right.
QGroupBox* section(QWidget* parent, QTableWidget* grid, QPushButton* print,
                   TDBNavigator* navigator = nullptr) {
    auto* box = new QGroupBox(parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(grid);
    auto* buttons = new QHBoxLayout;
    if (navigator)
        buttons->addWidget(navigator);
    buttons->addStretch();
    buttons->addWidget(print);
    layout->addLayout(buttons);
    return box;
}

// Laps go through LapsText in every grid but the lanes grid; speeds get two decimals in the
// default locale without group separators, e.g. 1234.5 shows as 1234.50 in an English locale and
// 1234,50 in a German one; any other field is its text trimmed.
QString cellText(const QSqlRecord& r, const QString& column, bool wholeLaps) {
    if (column == QLatin1String("Laps") && !wholeLaps)
        return TableResults::LapsText(FieldFloat(r, column));
    if (column == QLatin1String("BestSpeed") || column == QLatin1String("AVSpeed")) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(FieldFloat(r, column), 'f', 2);
    }
    return FieldText(r, column).trimmed();
}

} // namespace

TTabellenAdm::TTabellenAdm(QWidget* parent) : TDialogBase(parent) {
    setObjectName(QStringLiteral("TTabellenAdm"));
    setModal(false);
    resize(1000, 720);

    Tour = new QLabel(this);
    QFont bold = Tour->font();
    bold.setBold(true);
    Tour->setFont(bold);
    Tour->setStyleSheet(QStringLiteral("color: navy"));
    AuswahlLabel = new QLabel(this);
    Liste = new QComboBox(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    Liste->setFont(bold);
    DatumLabel = new QLabel(this);
    LaufzeitLabel = new QLabel(this);
    PanelDatum = new QLabel(this);
    PanelTyp = new QLabel(this);

    for (QPushButton*& b : PrintButtons)
        b = new QPushButton(this);
    RunsGrid = makeGrid(this, QStringLiteral("RunsGrid"), kRunColumns);
    PlacesGrid = makeGrid(this, QStringLiteral("PlacesGrid"), kPlaceColumns);
    TracksGrid = makeGrid(this, QStringLiteral("TracksGrid"), kTrackColumns);
    TotalGrid = makeGrid(this, QStringLiteral("TotalGrid"), kTotalColumns);
    // Single cells, with an editor on double click, F2 or typing; showRows marks only the Points
    // items editable, so the other cells still refuse.
    TotalGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    TotalGrid->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    TurnierGrid = makeGrid(this, QStringLiteral("TurnierGrid"), kTurnierColumns);
    // The runs on one line each, all eight lanes in view: date and heat
    // duration as wide as their texts, the lanes sharing the rest.
    RunsGrid->setWordWrap(false);
    QHeaderView* runsHeader = RunsGrid->horizontalHeader();
    runsHeader->setStretchLastSection(false);
    runsHeader->setSectionResizeMode(QHeaderView::Stretch);
    for (int c : {0, 1})
        runsHeader->setSectionResizeMode(c, QHeaderView::ResizeToContents);

    RunsNavigator = new TDBNavigator(this);
    RunsNavigator->setObjectName(QStringLiteral("RunsNavigator"));
    RunsNavigator->SetView(RunsGrid);
    // The runs navigator only moves the cursor: editing and refresh are hidden.
    for (auto b : {TDBNavigator::Insert, TDBNavigator::Delete, TDBNavigator::Edit,
                   TDBNavigator::Post, TDBNavigator::Cancel, TDBNavigator::Refresh})
        RunsNavigator->SetButtonVisible(b, false);
    TotalNavigator = new TDBNavigator(this);
    TotalNavigator->setObjectName(QStringLiteral("TotalNavigator"));
    TotalNavigator->SetView(TotalGrid);
    TotalNavigator->SetButtonVisible(TDBNavigator::Insert, false);
    TotalNavigator->SetButtonVisible(TDBNavigator::Delete, false);
    // Points are the one thing typed here: Edit opens them in the current
    // row. Post and Cancel need nothing of their own: the navigator ends the
    // cell editor first, keeping the text (the cell's commit stores it) or
    // dropping it. Refresh reads the standings again.
    TotalNavigator->SetAction(TDBNavigator::Edit, [this] {
        const int row = TotalGrid->currentRow();
        if (row < 0)
            return;
        // Moves to the Points column (index 5) of the current row before opening the editor there.
        TotalGrid->setCurrentCell(row, int(kTotalColumns.indexOf("Points")));
        TotalGrid->editItem(TotalGrid->currentItem());
    });
    // Refresh reads the standings again without ranking them first.
    TotalNavigator->SetAction(TDBNavigator::Refresh, [this] {
        if (m_db)
            loadTotal();
    });

    RunsBox = section(this, RunsGrid, PrintButtons[RunsReport], RunsNavigator);
    PlacesBox = section(this, PlacesGrid, PrintButtons[PlacesReport]);
    TracksBox = section(this, TracksGrid, PrintButtons[TracksReport]);
    TotalBox = section(this, TotalGrid, PrintButtons[TotalReport], TotalNavigator);
    TurnierBox = section(this, TurnierGrid, PrintButtons[TurnierReport]);

    // Tabs are added in the order StartsPage, RacePage, TournamentPage, which index them
    // everywhere else.
    Pages = new QTabWidget(this);
    auto* starts = new QWidget;
    auto* startsLayout = new QVBoxLayout(starts);
    startsLayout->addWidget(RunsBox, 3);
    auto* lower = new QHBoxLayout;
    lower->addWidget(PlacesBox, 1);
    lower->addWidget(TracksBox, 1);
    startsLayout->addLayout(lower, 2);
    Pages->addTab(starts, QString());
    auto* race = new QWidget;
    (new QVBoxLayout(race))->addWidget(TotalBox);
    Pages->addTab(race, QString());
    auto* tournament = new QWidget;
    (new QVBoxLayout(tournament))->addWidget(TurnierBox);
    Pages->addTab(tournament, QString());

    auto* top = new QHBoxLayout;
    top->addWidget(Tour, 1);
    auto* select = new QVBoxLayout;
    select->addWidget(AuswahlLabel);
    select->addWidget(Liste);
    top->addLayout(select, 2);
    auto* info = new QGridLayout;
    info->addWidget(DatumLabel, 0, 0);
    info->addWidget(LaufzeitLabel, 0, 1);
    info->addWidget(PanelDatum, 1, 0);
    info->addWidget(PanelTyp, 1, 1);
    top->addLayout(info, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Pages, 1);

    // Eight lane actions made once, each capturing its lane number; PrepareRunsMenu names the
    // driver and hides empty lanes before each popup.
    RunsMenu = new QMenu(this);
    for (int lane = 1; lane <= 8; ++lane) {
        QAction* a = RunsMenu->addAction(QStringLiteral("Delete"));
        DeleteLaneActions[size_t(lane - 1)] = a;
        connect(a, &QAction::triggered, this, [this, lane] { DeleteLane(lane); });
    }
    RunsMenu->addSeparator();
    AuditRunAction = RunsMenu->addAction(QString());
    connect(AuditRunAction, &QAction::triggered, this, &TTabellenAdm::AuditRun);
    DeleteRunAction = RunsMenu->addAction(QString());
    connect(DeleteRunAction, &QAction::triggered, this, &TTabellenAdm::DeleteWholeRun);
    PlacesMenu = new QMenu(this);
    // Its text is replaced by PreparePlacesMenu when the current place has a short name.
    DeletePlaceAction = PlacesMenu->addAction(QStringLiteral("Delete"));
    connect(DeletePlaceAction, &QAction::triggered, this, &TTabellenAdm::DeleteFromPlaces);

    RunsGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is prepared for the current run before it opens, at the point given in viewport
    // coordinates.
    connect(RunsGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PrepareRunsMenu();
        RunsMenu->popup(RunsGrid->viewport()->mapToGlobal(at));
    });
    // Shift+F10 opens a grid's menu as the menu key does.
    RunsGrid->installEventFilter(this);
    PlacesGrid->installEventFilter(this);
    PlacesGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PlacesGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PreparePlacesMenu();
        PlacesMenu->popup(PlacesGrid->viewport()->mapToGlobal(at));
    });

    // activated comes only from the operator, not from setCurrentIndex, so FormShow calls
    // ListeChange itself.
    connect(Liste, qOverload<int>(&QComboBox::activated), this,
            [this] { Guarded([this] { ListeChange(); }); });
    // Selections the program makes while filling do not reload places; the code that set them
    // calls RunSelected or PlaceSelected itself where needed.
    connect(RunsGrid, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_filling)
            Guarded([this] { RunSelected(); });
    });
    connect(PlacesGrid, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_filling)
            Guarded([this] { PlaceSelected(); });
    });
    connect(Pages, &QTabWidget::currentChanged, this,
            [this](int page) { Guarded([this, page] { PagesChange(page); }); });
    // Items set by showRows come while m_filling is on, so only an edit finished by the operator
    // writes points.
    connect(TotalGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_filling)
            Guarded([this, item] { PointsEdited(item->row()); });
    });
    // A double click on Points opens its editor; on any other column it recalculates the driver.
    connect(TotalGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column != int(kTotalColumns.indexOf("Points")))
            Guarded([this] { TotalDoubleClick(); });
    });
    connect(TurnierGrid, &QTableWidget::cellDoubleClicked, this,
            [this] { Guarded([this] { TurnierDoubleClick(); }); });
    // One handler per print button, with k running over the report kinds that index PrintButtons.
    for (int k = RunsReport; k <= TurnierReport; ++k)
        connect(PrintButtons[size_t(k)], &QPushButton::clicked, this,
                [this, k] { Guarded([this, k] { PrintClick(ReportKind(k)); }); });

    RetranslateUi();
}

// An open cell editor commits when the dialog hides on destruction; by then
// the rows it would reach are gone.
TTabellenAdm::~TTabellenAdm() {
    for (QTableWidget* grid : {RunsGrid, PlacesGrid, TracksGrid, TotalGrid, TurnierGrid})
        grid->blockSignals(true);
}

// The tournament label gets the placeholder only while no tournament name is known; the tracks
// caption is rebuilt so it keeps the driver's name.
void TTabellenAdm::RetranslateUi() {
    setWindowTitle(tr("Tabellenverwaltung"));
    if (m_tourName.isEmpty())
        Tour->setText(tr("Turnier"));
    AuswahlLabel->setText(tr("Auswahl Rennen"));
    DatumLabel->setText(tr("Datum"));
    LaufzeitLabel->setText(tr("Laufzeit"));
    Pages->setTabText(StartsPage, tr("Starts"));
    Pages->setTabText(RacePage, tr("Rennenwertung"));
    Pages->setTabText(TournamentPage, tr("Turnierwertung"));
    RunsBox->setTitle(tr(" Übersicht Starts"));
    PlacesBox->setTitle(tr(" Platzierung"));
    TotalBox->setTitle(tr(" Gesamtwertung Rennen"));
    TurnierBox->setTitle(tr(" Turnierwertung"));
    for (QPushButton* b : PrintButtons)
        b->setText(tr("Drucken"));
    DeleteRunAction->setText(tr("Ganzen Lauf löschen"));
    AuditRunAction->setText(tr("Runden prüfen..."));
    RunsGrid->setHorizontalHeaderLabels(
        {tr("Datum/Zeit"), tr("Laufzeit"), "1", "2", "3", "4", "5", "6", "7", "8"});
    PlacesGrid->setHorizontalHeaderLabels({"", tr("Fahrer"), tr("Fahrzeug"), tr("Runden")});
    TracksGrid->setHorizontalHeaderLabels(
        {tr("Bahn"), tr("Runden"), tr("Beste Runde"), tr("Beste Speed"), tr("Gesamtspeed")});
    TotalGrid->setHorizontalHeaderLabels({"", tr("Fahrer"), tr("Name"), tr("Fahrzeug"),
                                          tr("Runden"), tr("Punkte"),
                                          tr("Starts", "column: number of starts")});
    TurnierGrid->setHorizontalHeaderLabels({"", tr("Fahrer"), tr("Name"), tr("Fahrzeug"),
                                            tr("Punkte"), tr("Runden"),
                                            tr("Starts", "column: number of starts")});
    TracksBox->setTitle(tracksTitle());
}

// The lane results' caption names the driver they belong to.
QString TTabellenAdm::tracksTitle() const {
    // The place is looked up only with a current run and a connection; e.g. short name "AB" gives
    // " Ergebnisse Bahnen [AB]".
    const QSqlRecord* place = currentRun() && m_db ? currentPlace() : nullptr;
    const QString base = tr(" Ergebnisse Bahnen");
    return place ? base + QStringLiteral(" [") + FieldText(*place, "ShortName") + QLatin1Char(']')
                 : base;
}

// Only a show made by the program reloads; one the window system sends keeps what is shown.
void TTabellenAdm::showEvent(QShowEvent* event) {
    TDialogBase::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

// Shift+F10, the keypad flag ignored, emits the grid's context menu signal at the centre of the
// current cell, or at the viewport origin when there is none, and returns true so the grid never
// sees the key.
bool TTabellenAdm::eventFilter(QObject* watched, QEvent* event) {
    auto* grid = qobject_cast<QTableWidget*>(watched);
    if (event->type() == QEvent::KeyPress && (grid == RunsGrid || grid == PlacesGrid)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F10 &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
            // At the current row, where the menu key puts it too.
            const QRect cell = grid->visualRect(grid->currentIndex());
            emit grid->customContextMenuRequested(cell.isValid() ? cell.center() : QPoint());
            return true;
        }
    }
    return TDialogBase::eventFilter(watched, event);
}

// Runs, places and lane results are emptied on hiding with m_filling on, so the cursor handlers
// load nothing; the standings keep their rows until the next FormShow.
void TTabellenAdm::hideEvent(QHideEvent* event) {
    m_filling = true;
    m_runs.clear();
    m_places.clear();
    m_tracks.clear();
    showRows(RunsGrid, m_runs, kRunColumns);
    showRows(PlacesGrid, m_places, kPlaceColumns);
    showRows(TracksGrid, m_tracks, kTrackColumns);
    m_filling = false;
    TDialogBase::hideEvent(event);
}

// Without a callback, a default Competition.
TTabellenAdm::Competition TTabellenAdm::competition() const {
    return m_competition ? m_competition() : Competition{};
}

// The header texts are saved and put back when the column count is unchanged, so translated labels
// survive the refill. m_filling is saved and restored rather than cleared, so a refill inside a
// longer filling step leaves it on. Every item is read-only except Points in the Total grid, and
// the Place column is bold everywhere but in the places grid.
void TTabellenAdm::showRows(QTableWidget* grid, const TableResults::Rows& rows,
                            const QStringList& columns) {
    const bool wasFilling = m_filling;
    m_filling = true;
    const QStringList headers = [grid] {
        QStringList h;
        for (int c = 0; c < grid->columnCount(); ++c)
            h << (grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text()
                                                : QString());
        return h;
    }();
    grid->clearContents();
    grid->setColumnCount(int(columns.size()));
    grid->setRowCount(int(rows.size()));
    const bool wholeLaps = grid == TracksGrid;
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < columns.size(); ++c) {
            auto* item = new QTableWidgetItem(cellText(rows[size_t(r)], columns[c], wholeLaps));
            const bool editable = grid == TotalGrid && columns[c] == QLatin1String("Points");
            item->setFlags(editable ? item->flags() | Qt::ItemIsEditable
                                    : item->flags() & ~Qt::ItemIsEditable);
            if (editable)
                item->setBackground(kEditable);
            if (columns[c] == QLatin1String("Place") && grid != PlacesGrid) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            grid->setItem(r, c, item);
        }
    if (headers.size() == columns.size())
        grid->setHorizontalHeaderLabels(headers);
    m_filling = wasFilling;
}

// The switch to the starts page happens with m_filling on, so PagesChange ranks nothing. Each list
// item is "%06i: name   [date]", e.g. TabID 42 starts "000042: ", the number RaceTables::ItemTabID
// reads back in ListeChange.
void TTabellenAdm::FormShow() {
    m_filling = true;
    Pages->setCurrentIndex(StartsPage);
    m_filling = false;
    const Competition c = competition();
    m_tourID = c.TourID;
    m_tourName = c.TourName;
    Tour->setText(m_tourName);
    Liste->clear();
    // Stays -1 when the competition's table is not in the list, which leaves the combo box with no
    // current item.
    int wanted = -1;
    if (m_db)
        m_db->ErrorScope([&] {
            for (const RaceTables::Table& t : RaceTables::List(*m_db, m_tourID)) {
                Liste->addItem(QString::asprintf("%06i: ", t.TabID) + t.Name +
                               QStringLiteral("   [") + t.DateText + QLatin1Char(']'));
                if (t.TabID == c.TabID)
                    wanted = Liste->count() - 1;
            }
        });
    Liste->setCurrentIndex(wanted);
    ListeChange();
}

void TTabellenAdm::clearPlaces() {
    m_places.clear();
    m_tracks.clear();
    showRows(PlacesGrid, m_places, kPlaceColumns);
    showRows(TracksGrid, m_tracks, kTrackColumns);
    TracksBox->setTitle(tr(" Ergebnisse Bahnen"));
}

void TTabellenAdm::clearRaceSide() {
    m_runs.clear();
    m_total.clear();
    showRows(RunsGrid, m_runs, kRunColumns);
    showRows(TotalGrid, m_total, kTotalColumns);
    clearPlaces();
}

// The table comes from the number at the start of the current item's text; with none, or no
// connection, the race side is emptied and the tournament page is shown.
void TTabellenAdm::ListeChange() {
    m_tabID = Liste->currentIndex() < 0 ? 0 : RaceTables::ItemTabID(Liste->currentText());
    m_tableTitle.clear();
    m_tableDate.clear();
    m_raceTime.clear();
    PanelDatum->clear();
    PanelTyp->clear();
    if (m_tabID == 0 || !m_db) {
        // Switching the page emits currentChanged and so loads the tournament standings; when that
        // page is already current no signal comes, so PagesChange is called directly.
        clearRaceSide();
        if (Pages->currentIndex() == TournamentPage)
            PagesChange(TournamentPage);
        else
            Pages->setCurrentIndex(TournamentPage);
        return;
    }
    // Title, date and heat duration of the chosen table come from listing the tournament's tables
    // again.
    m_db->ErrorScope([&] {
        for (const RaceTables::Table& t : RaceTables::List(*m_db, m_tourID))
            if (t.TabID == m_tabID) {
                m_tableTitle = t.Name;
                m_tableDate = t.DateText;
                m_raceTime = t.RaceTime;
                PanelDatum->setText(m_tableDate);
                PanelTyp->setText(m_raceTime + QStringLiteral("(hh:mm:ss)"));
            }
    });
    loadRuns();
    // The standings are ranked before loadTotal reads them.
    RankTableDrivers(*m_db, m_tourID, m_tabID);
    loadTotal();
}

// The last run is selected with m_filling on and RunSelected called once directly, so places load
// once rather than twice.
void TTabellenAdm::loadRuns() {
    m_runs = TableResults::Runs(*m_db, m_tourID, m_tabID);
    showRows(RunsGrid, m_runs, kRunColumns);
    if (m_runs.empty()) {
        // Nothing to show below an empty list of runs: no stale places.
        clearPlaces();
        return;
    }
    m_filling = true;
    RunsGrid->setCurrentCell(int(m_runs.size()) - 1, 0);
    m_filling = false;
    RunSelected();
}

void TTabellenAdm::loadTotal() {
    m_total = TableResults::RaceStandings(*m_db, m_tourID, m_tabID);
    showRows(TotalGrid, m_total, kTotalColumns);
}

void TTabellenAdm::loadTurnier() {
    m_turnier = TableResults::TournamentStandings(*m_db, m_tourID);
    showRows(TurnierGrid, m_turnier, kTurnierColumns);
}

// The pointer points into m_runs and holds only until the next reload replaces the vector.
const QSqlRecord* TTabellenAdm::currentRun() const {
    const int row = RunsGrid->currentRow();
    return row >= 0 && row < int(m_runs.size()) ? &m_runs[size_t(row)] : nullptr;
}

const QSqlRecord* TTabellenAdm::currentPlace() const {
    const int row = PlacesGrid->currentRow();
    return row >= 0 && row < int(m_places.size()) ? &m_places[size_t(row)] : nullptr;
}

// The run is ranked before its places are read; the first place is selected, or none when there
// are no places, and its lane results follow.
void TTabellenAdm::RunSelected() {
    const QSqlRecord* run = currentRun();
    if (!run || !m_db)
        return;
    const int32_t raceID = FieldInt(*run, "RaceID");
    RankRun(*m_db, m_tourID, m_tabID, raceID);
    m_places = TableResults::Places(*m_db, m_tourID, m_tabID, raceID);
    showRows(PlacesGrid, m_places, kPlaceColumns);
    m_filling = true;
    PlacesGrid->setCurrentCell(m_places.empty() ? -1 : 0, 0);
    m_filling = false;
    PlaceSelected();
}

// Without a run or a place the lane results are emptied and the caption has no driver.
void TTabellenAdm::PlaceSelected() {
    const QSqlRecord* run = currentRun();
    const QSqlRecord* place = currentPlace();
    if (!run || !place || !m_db) {
        m_tracks.clear();
        showRows(TracksGrid, m_tracks, kTrackColumns);
        TracksBox->setTitle(tr(" Ergebnisse Bahnen"));
        return;
    }
    const QString name = FieldText(*place, "ShortName");
    m_tracks = TableResults::LaneResults(*m_db, m_tourID, m_tabID, FieldInt(*run, "RaceID"), name);
    showRows(TracksGrid, m_tracks, kTrackColumns);
    TracksBox->setTitle(tracksTitle());
}

// With no current run the menu keeps its last state. Lanes with no driver are hidden, e.g. Name3
// "AB" gives "Lösche AB" for lane 3; the audit entry shows only when an audit callback was set.
void TTabellenAdm::PrepareRunsMenu() {
    const QSqlRecord* run = currentRun();
    if (!run)
        return;
    for (int lane = 1; lane <= 8; ++lane) {
        const QString name = FieldText(*run, QStringLiteral("Name%1").arg(lane));
        QAction* a = DeleteLaneActions[size_t(lane - 1)];
        a->setVisible(!name.isEmpty());
        a->setText(tr("Lösche") + QLatin1Char(' ') + name);
    }
    AuditRunAction->setVisible(bool(m_showLapAudit));
}

// An empty short name disables the entry and leaves its text as it was.
void TTabellenAdm::PreparePlacesMenu() {
    const QSqlRecord* place = currentPlace();
    if (!place)
        return;
    const QString name = FieldText(*place, "ShortName");
    DeletePlaceAction->setEnabled(!name.isEmpty());
    if (!name.isEmpty())
        DeletePlaceAction->setText(tr("Lösche") + QLatin1Char(' ') + name);
}

void TTabellenAdm::DeleteLane(int lane) {
    const QSqlRecord* run = currentRun();
    if (!run)
        return;
    deleteLaneAsked(lane, FieldText(*run, QStringLiteral("Name%1").arg(lane)));
}

// After the delete ListeChange reloads everything, which selects the last run again rather than
// the one deleted from.
void TTabellenAdm::deleteLaneAsked(int lane, const QString& shortName) {
    const QSqlRecord* run = currentRun();
    if (!run || !m_db || shortName.isEmpty())
        return;
    if (!AskYesNo(tr("Lösche") + QLatin1Char(' ') + shortName + QStringLiteral("!\n") +
                  tr("Sind Sie sicher?")))
        return;
    const int32_t raceID = FieldInt(*run, "RaceID");
    m_db->ErrorScope(
        [&] { TableAdmin::DeleteDriverResult(*m_db, m_tourID, m_tabID, raceID, lane, shortName); });
    ListeChange();
}

// The place's short name is mapped to the first lane of the current run that carries it; with no
// match nothing is asked or deleted.
void TTabellenAdm::DeleteFromPlaces() {
    const QSqlRecord* run = currentRun();
    const QSqlRecord* place = currentPlace();
    if (!run || !place)
        return;
    const QString name = FieldText(*place, "ShortName");
    for (int lane = 1; lane <= 8; ++lane)
        if (FieldText(*run, QStringLiteral("Name%1").arg(lane)) == name) {
            deleteLaneAsked(lane, name);
            return;
        }
}

// Asks, deletes the whole run by RaceID, then reloads the table with ListeChange.
void TTabellenAdm::DeleteWholeRun() {
    const QSqlRecord* run = currentRun();
    if (!run || !m_db)
        return;
    if (!AskYesNo(tr("Gesamten Lauf löschen") + QStringLiteral("!\n") + tr("Sind Sie sicher?")))
        return;
    const int32_t raceID = FieldInt(*run, "RaceID");
    m_db->ErrorScope([&] { TableAdmin::DeleteRun(*m_db, m_tourID, m_tabID, raceID); });
    ListeChange();
}

// The row is remembered because ListeChange selects the last run; it is selected again if it still
// exists after the reload.
void TTabellenAdm::AuditRun() {
    const QSqlRecord* run = currentRun();
    if (!run || !m_db || !m_showLapAudit)
        return;
    const int row = RunsGrid->currentRow();
    m_showLapAudit(m_tourID, m_tabID, FieldInt(*run, "RaceID"));
    // The corrections may have moved laps, places and totals.
    ListeChange();
    if (row >= 0 && row < RunsGrid->rowCount() && RunsGrid->currentRow() != row)
        RunsGrid->setCurrentCell(row, 0);
}

// Only entering the tournament page ranks and reads the tournament standings; FormShow's page
// switch is held off by m_filling.
void TTabellenAdm::PagesChange(int page) {
    if (m_filling || page != TournamentPage || !m_db)
        return;
    RankTournament(*m_db, m_tourID);
    loadTurnier();
}

// Only a whole number is stored, e.g. "12 " stores 12 while "abc" stores nothing. The standings
// are reloaded either way, so a refused text goes back to the stored points.
void TTabellenAdm::PointsEdited(int row) {
    if (row < 0 || row >= int(m_total.size()) || !m_db)
        return;
    const int column = int(kTotalColumns.indexOf("Points"));
    QTableWidgetItem* item = TotalGrid->item(row, column);
    const QString shortName = FieldText(m_total[size_t(row)], "ShortName");
    bool number = false;
    const int32_t points = item ? item->text().trimmed().toInt(&number) : 0;
    if (number)
        m_db->ErrorScope([&] {
            TableAdmin::SetTablePoints(*m_db, m_tourID, m_tabID, shortName, points);
        });
    // Show what is stored (a refused text goes back to the stored points).
    loadTotal();
    // The tournament standings depend on these points, so they are emptied and read again when the
    // tournament page is next entered.
    m_turnier.clear();
    showRows(TurnierGrid, m_turnier, kTurnierColumns);
}

// TourID and TabID come from the standings record itself.
void TTabellenAdm::TotalDoubleClick() {
    const int row = TotalGrid->currentRow();
    if (row < 0 || row >= int(m_total.size()) || !m_db)
        return;
    const QSqlRecord& r = m_total[size_t(row)];
    RecalcTableDriver(*m_db, FieldInt(r, "TourID"), FieldInt(r, "TabID"),
                      FieldText(r, "ShortName"));
    loadTotal();
}

void TTabellenAdm::TurnierDoubleClick() {
    const int row = TurnierGrid->currentRow();
    if (row < 0 || row >= int(m_turnier.size()) || !m_db)
        return;
    const QSqlRecord& r = m_turnier[size_t(row)];
    RecalcTournamentDriver(*m_db, FieldInt(r, "TourID"), FieldText(r, "ShortName"));
    loadTurnier();
}

// E.g. title "Finale" and date text D give "Finale  [D]".
QString TTabellenAdm::nameText() const {
    return m_tableTitle + QStringLiteral("  [") + m_tableDate + QLatin1Char(']');
}

QString TTabellenAdm::startText() const {
    const QSqlRecord* run = currentRun();
    return QStringLiteral("Start: ") + (run ? FieldDateTimeText(*run, "Datum") : QString());
}

// Correction marks are read only for the places and lanes reports, and only with a current run.
// The lanes report also names the driver, falling back to the short name when the full name is
// blank; TurnierReport leaves the switch for the final return.
Report TTabellenAdm::BuildReport(ReportKind which) const {
    TableReportInput in;
    in.TourID = m_tourID;
    in.TabID = m_tabID;
    in.Tournament = Tour->text();
    in.NameText = nameText();
    in.TypeText = PanelTyp->text();
    in.StartText = startText();
    in.PrintedAt = QDateTime::currentDateTime();
    const QSqlRecord* run = currentRun();
    if (m_db && run && (which == PlacesReport || which == TracksReport)) {
        in.RaceID = FieldInt(*run, "RaceID");
        m_db->ErrorScope(
            [&] { in.Corrections = CorrectionMarks::Read(*m_db, m_tourID, m_tabID, in.RaceID); });
    }
    switch (which) {
    case RunsReport:
        return TQRRuns::FromRows(m_runs, in);
    case PlacesReport:
        return TQRPlaces::FromRows(m_places, in);
    case TracksReport:
        if (const QSqlRecord* place = currentPlace()) {
            in.Driver = FieldText(*place, "Name").trimmed();
            if (in.Driver.isEmpty())
                in.Driver = FieldText(*place, "ShortName");
            in.Car = FieldText(*place, "Car");
            in.ShortName = FieldText(*place, "ShortName");
        }
        return TQRTracks::FromRows(m_tracks, in);
    case TotalReport:
        return TQRTotal::FromRows(m_total, in);
    case TurnierReport:
        break;
    }
    return TQRTurnier::FromRows(m_turnier, in);
}

// Nothing happens when no report callback was set.
void TTabellenAdm::PrintClick(ReportKind which) {
    if (m_showReport)
        m_showReport(BuildReport(which));
}
