/*
 * Chooses the active race table of the active tournament and edits its drivers. ShowTables() fills
 * the Liste combo from RaceTables, and ListeClick() makes the chosen table active, copies its
 * tournament places once per table and opens its drivers in TTableDriversModel in the chosen sort
 * order. New, Edit and Delete go through TTableNameDlg and RaceTables, grouping through TGroupsDlg
 * and DriverGrouping, printing through GridPrinter. Grid edits stay pending until Post(), which
 * runs on a row change and before each step that rereads; OK makes the selection active with its
 * texts, Cancel returns to the table saved at showing.
 */
#include "TSelTableDlg.h"

#include "AdminIcons.h"
#include "PreviewScrolling.h"
#include "DbError.h"
#include "DriverGrouping.h"
#include "GridPrinter.h"
#include "MessageBoxes.h"
#include "Places.h"
#include "RaceTableFields.h"
#include "RaceTables.h"
#include "TDBNavigator.h"
#include "TDatabase.h"
#include "TGroupsDlg.h"
#include "TTableDriversDelegate.h"
#include "TTableDriversModel.h"
#include "TTableNameDlg.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QFont bold(QFont f) {
    f.setBold(true);
    return f;
}

// A printer drawn at run time: no font needs to have a printer glyph.
constexpr int kSortCount = 8;
constexpr int kDefaultSort = 4; // "Runden (abst.)"

} // namespace

TSelTableDlg::TSelTableDlg(QWidget* parent) : TDialogBase(parent) {
    setObjectName(QStringLiteral("SelTableDlg"));
    Turnier = new QLabel(this);
    Turnier->setObjectName(QStringLiteral("Turnier"));
    Turnier->setFont(bold(Turnier->font()));
    Turnier->setAlignment(Qt::AlignCenter);
    Turnier->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Turnier->setAutoFillBackground(true);
    Turnier->setStyleSheet(
        QStringLiteral("QLabel { background-color: navy; color: white; padding: 4px; }"));
    Label1 = new QLabel(this);
    Label1->setFont(bold(Label1->font()));
    Liste = new QComboBox(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    Liste->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Liste->setMinimumContentsLength(40);
    NewTable = new QPushButton(this);
    NewTable->setObjectName(QStringLiteral("NewTable"));
    EditTable = new QPushButton(this);
    EditTable->setObjectName(QStringLiteral("EditTable"));
    ClearTable = new QPushButton(this);
    ClearTable->setObjectName(QStringLiteral("ClearTable"));
    Print = new QToolButton(this);
    Print->setObjectName(QStringLiteral("Print"));
    Print->setIcon(PrinterIcon());
    Print->setIconSize(QSize(20, 20));

    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setStyleSheet(QStringLiteral("QTableView { background-color: #ffffe1; }"));
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    Label2 = new QLabel(this);
    Sort = new QComboBox(this);
    Sort->setObjectName(QStringLiteral("Sort"));
    // Blank entries whose texts RetranslateUi() sets; the index is handed to
    // RaceTables::DriversOrderBy() as it is.
    for (int i = 0; i < kSortCount; ++i)
        Sort->addItem(QString());
    // Presses on the viewport reach eventFilter() before the grid handles them.
    DBGridEh1->viewport()->installEventFilter(this);
    DBNavigator1 = new TDBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetView(DBGridEh1);
    // Insert, delete and edit buttons are hidden; posting, cancelling and refreshing are wired in
    // SetDatabase().
    for (TDBNavigator::Button b : {TDBNavigator::Insert, TDBNavigator::Delete, TDBNavigator::Edit})
        DBNavigator1->SetButtonVisible(b, false);
    Gruppieren = new QPushButton(this);
    Gruppieren->setObjectName(QStringLiteral("Gruppieren"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Return means OK wherever the focus is, as the default button promises.
    for (QPushButton* b : {NewTable, EditTable, ClearTable, Gruppieren, CancelBtn})
        b->setAutoDefault(false);

    auto* table = new QHBoxLayout;
    table->addWidget(Label1);
    table->addWidget(Liste, 1);
    table->addWidget(NewTable);
    table->addWidget(EditTable);
    table->addWidget(ClearTable);
    table->addWidget(Print);
    auto* tools = new QHBoxLayout;
    tools->addWidget(DBNavigator1);
    tools->addStretch();
    tools->addWidget(Label2);
    tools->addWidget(Sort);
    tools->addWidget(Gruppieren);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Turnier);
    all->addLayout(table);
    all->addWidget(DBGridEh1, 1);
    all->addLayout(tools);
    all->addLayout(bottom);
    resize(820, 520);

    // Both sub-dialogs are created once and kept; they hand their power toggle to this dialog's
    // ActionF4Execute().
    TableNameDlg = new TTableNameDlg(this);
    TableNameDlg->SetPowerToggle([this] { ActionF4Execute(); });
    GroupsDlg = new TGroupsDlg(this);
    GroupsDlg->SetPowerToggle([this] { ActionF4Execute(); });

    // A new table and a new order both go through ListeClick(), which posts and reopens the
    // drivers.
    connect(Liste, &QComboBox::activated, this, &TSelTableDlg::ListeClick);
    connect(Sort, &QComboBox::activated, this, &TSelTableDlg::ListeClick);
    connect(NewTable, &QPushButton::clicked, this, &TSelTableDlg::NewTableClick);
    connect(EditTable, &QPushButton::clicked, this, &TSelTableDlg::EditTableClick);
    connect(ClearTable, &QPushButton::clicked, this, &TSelTableDlg::ClearTableClick);
    connect(Print, &QToolButton::clicked, this, &TSelTableDlg::PrintClick);
    connect(Gruppieren, &QPushButton::clicked, this, &TSelTableDlg::FormGroups);
    connect(OKBtn, &QPushButton::clicked, this, &TSelTableDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TSelTableDlg::reject);
    RetranslateUi();
    // No database yet, so Edit, Delete and Gruppieren start disabled.
    UpdateButtons();
}

void TSelTableDlg::SetDatabase(TDatabase* db) {
    m_db = db;
    // The model holds the connection open; it may not outlive it.
    DBGridEh1->setModel(nullptr);
    delete m_drivers;
    m_drivers = nullptr;
    m_currentTab = 0;
    // -1 makes the next ListeClick() copy the tournament places again for the new connection.
    m_placesTab = -1;
    if (!db)
        return;
    m_drivers = new TTableDriversModel(*db, this);
    DBGridEh1->setModel(m_drivers);
    DBGridEh1->setItemDelegate(new TTableDriversDelegate(*m_drivers, DBGridEh1));
    // The eight columns the operator works with, in their order; the others
    // hidden. Without a database (or its table) there are none to arrange.
    QHeaderView* header = DBGridEh1->horizontalHeader();
    // Every column is hidden first, then each known Column is shown and moved to visual position
    // k; one the model lacks (modelColumn -1) stays hidden. Example: a column at model column 5
    // with k 1 ends up second from the left.
    for (int c = 0; c < m_drivers->columnCount(); ++c)
        DBGridEh1->setColumnHidden(c, true);
    for (int k = 0; k < TTableDriversModel::ColumnCount; ++k) {
        const int c = m_drivers->modelColumn(TTableDriversModel::Column(k));
        if (c < 0)
            continue;
        DBGridEh1->setColumnHidden(c, false);
        header->moveSection(header->visualIndex(c), k);
    }
    const int nameColumn = m_drivers->modelColumn(TTableDriversModel::Name);
    // The name column takes the width left over.
    if (nameColumn >= 0)
        header->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    // Queued: the refusal comes from inside the grid's editor.
    connect(
        m_drivers, &TTableDriversModel::Refused, this, [](const QString& why) { ShowNotice(why); },
        Qt::QueuedConnection);
    // A row is posted when the grid moves to another one.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guarded([this] { Post(); }); });
    DBNavigator1->SetAction(TDBNavigator::Post, [this] { Post(); });
    // Cancel drops every pending edit of the grid, not only the current row's.
    DBNavigator1->SetAction(TDBNavigator::Cancel, [this] { m_drivers->revertAll(); });
    DBNavigator1->SetAction(TDBNavigator::Refresh, [this] { RefreshDrivers(); });
}

bool TSelTableDlg::eventFilter(QObject* watched, QEvent* event) {
    // A click on another row moves there before anything else happens: the
    // row left is stored first. A tick box takes the press for itself and
    // would otherwise tick a row while the current one still waits to be
    // stored, which the model refuses, and the typed row is lost.
    if (watched == DBGridEh1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QModelIndex at = DBGridEh1->indexAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && at.isValid() &&
            at.row() != DBGridEh1->currentIndex().row())
            DBGridEh1->setCurrentIndex(at);
    }
    // Only moves the current cell; whether the press goes on is left to the base class's filter.
    return TDialogBase::eventFilter(watched, event);
}

void TSelTableDlg::RetranslateUi() {
    setWindowTitle(tr("Aktive Tabelle auswählen"));
    Label1->setText(tr("Aktives Rennen"));
    NewTable->setText(tr("Neu"));
    EditTable->setText(tr("Bearbeiten"));
    ClearTable->setText(tr("Löschen"));
    Print->setToolTip(tr("Drucken"));
    Label2->setText(tr("Sortiere Nach:"));
    const QString items[kSortCount] = {tr("Fahrer"), tr("Name"),           tr("Fahrzeug"),
                                       tr("Starts"), tr("Runden (abst.)"), tr("Handicap (abst.)"),
                                       tr("Gruppe"), tr("Turnierplatz")};
    for (int i = 0; i < kSortCount; ++i)
        Sort->setItemText(i, items[i]);
    Gruppieren->setText(tr("Gruppieren"));
    CancelBtn->setText(tr("Abbrechen"));
    if (m_drivers)
        m_drivers->retranslate();
}

int32_t TSelTableDlg::SelectedTabID() const {
    // 0 when no item is current; otherwise the ID RaceTables reads from the item's text.
    return Liste->currentIndex() < 0 ? 0 : RaceTables::ItemTabID(Liste->currentText());
}

void TSelTableDlg::UpdateButtons() {
    // Edit and Delete need a table to work on.
    const bool selected = SelectedTabID() != 0;
    EditTable->setEnabled(selected);
    ClearTable->setEnabled(selected);
    // Grouping also needs the drivers model, which exists only after SetDatabase() with a
    // database.
    Gruppieren->setEnabled(selected && m_drivers);
}

void TSelTableDlg::Post() {
    // Writes only when something is pending, so a move between unchanged rows writes nothing.
    if (m_drivers && m_drivers->isDirty())
        m_drivers->post();
}

void TSelTableDlg::showEvent(QShowEvent* event) {
    TDialogBase::showEvent(event);
    // Only the showing by the program, not a window restored from an icon.
    if (event->spontaneous())
        return;
    // What Cancel goes back to: the table active when the operator opened
    // the dialog, whatever New, Edit and Delete selected since.
    m_savedTab = ActiveTabID;
    // The date mask is refreshed on each showing, as New and Edit do before they open the name
    // dialog.
    TableNameDlg->UpdateDateMask();
    ShowTables(true);
}

// Refills Liste in the order RaceTables lists the tables and selects ActiveTabID when it is there.
// byPlatform is true only for the showing: then a missing active table falls back to the first
// item; after New, Edit or Delete (false) the combo may stay without a selection, so
// SelectedTabID() gives 0. Example: tables 3, 2, 1 with ActiveTabID 2 give select 1 and
// m_highestTab 3.
void TSelTableDlg::ShowTables(bool byPlatform) {
    Turnier->setText(ActiveTourName);
    Liste->clear();
    m_highestTab = 0;
    m_placesTab = -1; // the places may have changed since the last showing
    if (m_db) {
        int select = -1;
        Guarded([&] {
            for (const RaceTables::Table& t : RaceTables::List(*m_db, ActiveTourID)) {
                // The highest TabID seen becomes the base of the number NewTableClick() proposes.
                m_highestTab = std::max(m_highestTab, t.TabID);
                if (t.TabID == ActiveTabID)
                    select = Liste->count();
                Liste->addItem(RaceTables::ItemText(t, LanesInUse));
            }
        });
        if (select < 0 && Liste->count() > 0 && byPlatform)
            select = 0; // the newest table
        // -1 leaves the combo without a current item.
        Liste->setCurrentIndex(select);
        RankTournament(*m_db, ActiveTourID);
    }
    // Each fill returns to the default order ("Runden (abst.)"); ListeClick() then opens the
    // drivers of the selected table.
    Sort->setCurrentIndex(kDefaultSort);
    ListeClick();
}

void TSelTableDlg::ListeClick() {
    // What was typed for the table shown so far is kept when it can be.
    Guarded([this] { Post(); });
    // ActiveTabID follows the selection at once; reject() restores the table saved at showing.
    m_currentTab = SelectedTabID();
    ActiveTabID = m_currentTab;
    // m_placesTab remembers the table whose places were copied last, so a change of order alone
    // copies nothing; ShowTables() and SetDatabase() reset it to -1.
    if (m_db && m_currentTab != 0 && m_currentTab != m_placesTab) {
        // The tournament places, for the order "Turnierplatz" and the grouping.
        RaceTables::CopyTournamentPlaces(*m_db, ActiveTourID, m_currentTab);
        m_placesTab = m_currentTab;
    }
    OpenDrivers(RaceTables::DriversOrderBy(Sort->currentIndex()));
    UpdateButtons();
}

// Points the model at the table, sets the order and reads; a failed select() becomes a DbError
// inside Guarded(). All rows are fetched so rowCount() covers every driver when printing and when
// the first row is made current after grouping.
void TSelTableDlg::OpenDrivers(const QString& orderBy) {
    if (!m_drivers)
        return;
    Guarded([&] {
        m_drivers->setRaceTable(ActiveTourID, m_currentTab);
        m_drivers->setOrderBy(orderBy);
        if (!m_drivers->select())
            throw DbError(m_drivers->lastError());
        while (m_drivers->canFetchMore())
            m_drivers->fetchMore();
    });
}

void TSelTableDlg::RefreshDrivers() {
    if (!m_drivers)
        return;
    Post();
    // With a table selected, RaceTables::AddMissingDrivers() runs before the drivers are reopened
    // in the order already in use.
    if (m_currentTab != 0)
        RaceTables::AddMissingDrivers(*m_db, ActiveTourID, m_currentTab);
    OpenDrivers(m_drivers->orderBy());
}

void TSelTableDlg::NewTableClick() {
    if (!m_db)
        return;
    if (!Guarded([this] { Post(); }))
        return;
    // The number shown is the highest listed TabID plus one, zero-padded to six digits: after
    // table 6 it reads 000007. Create() is not given it.
    const int32_t number = m_highestTab + 1;
    TableNameDlg->setWindowTitle(tr("Neue Tabelle"));
    TableNameDlg->UpdateDateMask();
    TableNameDlg->Datum->setText(RaceTableFields::DateFieldText(QDate::currentDate()));
    TableNameDlg->Name->clear();
    TableNameDlg->TabID->setText(QString::asprintf("%06i", number));
    // The heat duration keeps what it last held.
    if (TableNameDlg->exec() != QDialog::Accepted)
        return;
    const int32_t created =
        RaceTables::Create(*m_db, ActiveTourID, TableNameDlg->Name->text(),
                           TableNameDlg->Datum->text(), TableNameDlg->Time->text());
    // After a failure (reported) the table shown so far stays selected.
    if (created != 0)
        ActiveTabID = created;
    // false: a created table that the refilled list lacks leaves no selection instead of falling
    // back to the first item.
    ShowTables(false);
}

// Reads the table afresh from the stored list rather than from the combo text; a table not found
// there ends the edit with nothing shown. After Update() the same table stays selected when the
// list is refilled.
void TSelTableDlg::EditTableClick() {
    const int32_t tabID = SelectedTabID();
    if (!m_db || tabID == 0)
        return;
    Guarded([this, tabID] {
        Post();
        RaceTables::Table table;
        for (const RaceTables::Table& t : RaceTables::List(*m_db, ActiveTourID)) {
            if (t.TabID == tabID)
                table = t;
        }
        if (table.TabID == 0)
            return;
        TableNameDlg->setWindowTitle(tr("Tabelle bearbeiten"));
        TableNameDlg->UpdateDateMask();
        TableNameDlg->Datum->setText(RaceTableFields::DateFieldTextOf(table.DateText));
        TableNameDlg->Name->setText(table.Name);
        TableNameDlg->Time->setText(table.RaceTime);
        TableNameDlg->TabID->setText(QString::asprintf("%06i", tabID));
        if (TableNameDlg->exec() != QDialog::Accepted)
            return;
        RaceTables::Update(*m_db, ActiveTourID, tabID, TableNameDlg->Name->text(),
                           TableNameDlg->Datum->text(), TableNameDlg->Time->text());
        ActiveTabID = tabID;
        ShowTables(false);
    });
}

void TSelTableDlg::ClearTableClick() {
    const int32_t tabID = SelectedTabID();
    if (!m_db || tabID == 0)
        return;
    // Pending grid edits are dropped before the delete, since the table goes with all its entries.
    // Only a successful Delete() clears the active table; otherwise it stays selected in the
    // refilled list.
    if (!AskYesNo(tr("Tabelle wirklich mit allen Untereinträgen löschen?")))
        return;
    if (m_drivers)
        m_drivers->revertAll();
    if (RaceTables::Delete(*m_db, ActiveTourID, tabID)) {
        m_currentTab = 0;
        ActiveTabID = 0; // no table is selected afterwards
    }
    ShowTables(false);
}

void TSelTableDlg::FormGroups() {
    if (!m_db || !m_drivers || m_currentTab == 0)
        return;
    // Order and size are asked before posting, so a cancelled grouping writes nothing.
    GroupsDlg->SetLanes(LanesInUse);
    if (GroupsDlg->exec() != QDialog::Accepted)
        return;
    if (!Guarded([this] { Post(); }))
        return;
    const DriverGrouping::Order order = GroupsDlg->ChosenOrder();
    DriverGrouping::FormGroups(*m_db, ActiveTourID, m_currentTab, order,
                               GroupsDlg->MaxSize->value());
    // The drivers in the order they were seeded: group "A" first.
    if (order == DriverGrouping::Order::Handicap) {
        Sort->setCurrentIndex(5); // "Handicap (abst.)"
        ListeClick();
    } else {
        Sort->setCurrentIndex(-1);
        OpenDrivers(DriverGrouping::SeedingOrderBy(order));
    }
    if (m_drivers->rowCount() > 0)
        DBGridEh1->setCurrentIndex(
            m_drivers->index(0, m_drivers->modelColumn(TTableDriversModel::ShortName)));
}

// Collects what GridPrinter prints: the tournament name at the page head, the current list item as
// the middle line before the grid, and each Column in enum order with its header text, alignment
// and on-screen width (at least 1). The Inaktiv tick box prints as X when checked and empty
// otherwise; every other cell prints its display text. Without a model only the header parts are
// filled.
PrintedGrid TSelTableDlg::PrintData() const {
    PrintedGrid grid;
    grid.PageHeaderLeft = Turnier->text();
    grid.TextBefore = {QString(), Liste->currentIndex() < 0 ? QString() : Liste->currentText(),
                       QString()};
    if (!m_drivers)
        return grid;
    std::vector<int> columns;
    for (int k = 0; k < TTableDriversModel::ColumnCount; ++k) {
        const int c = m_drivers->modelColumn(TTableDriversModel::Column(k));
        columns.push_back(c);
        PrintedGrid::Column column;
        column.Caption = m_drivers->headerData(c, Qt::Horizontal).toString();
        column.Align = TTableDriversModel::Alignment(TTableDriversModel::Column(k));
        column.Width = std::max(1, DBGridEh1->columnWidth(c));
        grid.Columns.push_back(column);
    }
    const int inaktiv = m_drivers->modelColumn(TTableDriversModel::Inaktiv);
    for (int r = 0; r < m_drivers->rowCount(); ++r) {
        QStringList row;
        for (int c : columns) {
            const QModelIndex index = m_drivers->index(r, c);
            row << (c == inaktiv ? (index.data(Qt::CheckStateRole).toInt() == Qt::Checked
                                        ? QStringLiteral("X")
                                        : QString())
                                 : index.data().toString());
        }
        grid.Rows.push_back(row);
    }
    return grid;
}

void TSelTableDlg::PrintTo(QPrinter* printer) const {
    // Colour output, whatever the printer's default.
    printer->setColorMode(QPrinter::Color);
    GridPrinter(PrintData()).Print(*printer);
}

void TSelTableDlg::PrintClick() {
    Guarded([this] {
        // Posts first so the preview shows the stored rows; the preview calls PrintTo() again
        // whenever it redraws.
        Post();
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, this);
        KeepPreviewScrollBarSteady(&preview);
        connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* p) { PrintTo(p); });
        preview.exec();
    });
}

// Fills ActiveTabName, ActiveRaceTime and ActiveRaceInfo from the stored table and returns whether
// it was found. All three are cleared first, so a miss leaves them empty; tabID 0 counts as
// success, since there is no table to take, while a non-zero ID without a database fails.
bool TSelTableDlg::TakeActiveTable(int32_t tabID) {
    ActiveTabName.clear();
    ActiveRaceTime.clear();
    ActiveRaceInfo.clear();
    if (tabID == 0 || !m_db)
        return tabID == 0;
    bool found = false;
    Guarded([&] {
        for (const RaceTables::Table& t : RaceTables::List(*m_db, ActiveTourID)) {
            if (t.TabID != tabID)
                continue;
            ActiveTabName = t.Name;
            ActiveRaceTime = t.RaceTime;
            ActiveRaceInfo = RaceTables::RaceInfoText(LanesInUse, t.RaceTime);
            found = true;
        }
    });
    return found;
}

void TSelTableDlg::OKBtnClick() {
    const int32_t tabID = SelectedTabID();
    if (tabID == 0)
        return; // nothing to make active: the dialog stays open
    if (!Guarded([this] { Post(); }))
        return;
    // Read before TakeActiveTable() so a table the stored list no longer holds still gets an info
    // text from the combo.
    const QString itemText = Liste->currentText();
    if (!TakeActiveTable(tabID))
        ActiveRaceInfo = itemText;
    m_currentTab = tabID;
    // Keeps m_highestTab covering the accepted table for the next proposed number.
    m_highestTab = std::max(m_highestTab, tabID);
    ActiveTabID = tabID;
    accept();
}

void TSelTableDlg::reject() {
    // Back to the table active before, read as it is stored now: "Bearbeiten"
    // may have changed its title or heat duration, and heats must run with
    // what the table holds. A table deleted meanwhile is active no more.
    ActiveTabID = m_savedTab;
    // A saved table that is gone leaves no active table (0) and empty texts.
    if (!TakeActiveTable(ActiveTabID))
        ActiveTabID = 0;
    TDialogBase::reject();
}

void TSelTableDlg::done(int result) {
    // Edits not posted are dropped whichever way the dialog closes.
    if (m_drivers)
        m_drivers->revertAll();
    TDialogBase::done(result);
}
