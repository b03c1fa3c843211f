/*
 * Runs the tournament dialog: a read-only list of tournaments, newest first, with the comment of
 * the selected one, and beside it an editable grid of that tournament's drivers. Moving to another
 * row in the list posts pending driver edits, then points the driver model at the new TourID and
 * reloads it. Leaving an edited driver row posts that row as well. New, Edit and Delete go through
 * the name dialog or a question and the Tournaments functions, then read the list again with
 * OpenTournaments. SetDatabase must run before the dialog is shown, because the driver model and
 * its connections only exist after it; done() drops unposted edits on every way out.
 */
#include "TSelTurnierDlg.h"

#include "DriverGrid.h"
#include "FieldReaders.h"
#include "MessageBoxes.h"
#include "TDBNavigator.h"
#include "TDatabase.h"
#include "TDriverTableModel.h"
#include "TTurnierNameDlg.h"
#include "Tournaments.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The code reads these columns of `select *` by position, so they must follow the column order of
// the tournaments table; the id and comment columns are hidden in the grid but still read for
// CurrentTourID and the memo.
enum TourColumn { ColTourID, ColName, ColComment };

QFont bold(QFont f) {
    f.setBold(true);
    return f;
}
} // namespace

TSelTurnierDlg::TSelTurnierDlg(QWidget* parent) : TDialogBase(parent) {
    setObjectName(QStringLiteral("SelTurnierDlg"));
    Label1 = new QLabel(this);
    Label1->setFont(bold(Label1->font()));
    m_tournaments = new QSqlQueryModel(this);
    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(m_tournaments);
    // Whole-row single selection without editing: the list only chooses, and CurrentTourID reads
    // the current row whichever cell is current.
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->verticalHeader()->hide();
    Label2 = new QLabel(this);
    Label2->setFont(bold(Label2->font()));
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setStyleSheet(QStringLiteral("background-color: yellow;"));
    NewTable = new QPushButton(this);
    NewTable->setObjectName(QStringLiteral("NewTable"));
    EditTable = new QPushButton(this);
    EditTable->setObjectName(QStringLiteral("EditTable"));
    ClearTable = new QPushButton(this);
    ClearTable->setObjectName(QStringLiteral("ClearTable"));

    GroupBox1 = new QGroupBox(this);
    DBGridEh2 = new QTableView(GroupBox1);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setStyleSheet(QStringLiteral("QTableView { background-color: #ffffe1; }"));
    DBGridEh2->verticalHeader()->hide();
    DBNavigator1 = new TDBNavigator(GroupBox1);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetView(DBGridEh2);
    DBNavigator1->SetButtonVisible(TDBNavigator::Delete, false);
    // Ctrl+Delete in the grid: "Fahrer löschen", with its question.
    DBNavigator1->SetDeleteKey([this] { DelDriverClick(); });
    DelDriver = new QToolButton(GroupBox1);
    DelDriver->setObjectName(QStringLiteral("DelDriver"));
    DelDriver->setText(QStringLiteral("✘"));
    DelDriver->setCursor(Qt::PointingHandCursor);
    // UpdateDelDriver turns it on once the driver model has rows.
    DelDriver->setEnabled(false);
    auto* drivers = new QVBoxLayout(GroupBox1);
    drivers->addWidget(DBGridEh2);
    auto* nav = new QHBoxLayout;
    nav->addWidget(DBNavigator1, 1);
    nav->addWidget(DelDriver);
    drivers->addLayout(nav);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Return means OK wherever the focus is, as the default button promises.
    for (QPushButton* b : {NewTable, EditTable, ClearTable, CancelBtn})
        b->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(DBGridEh1, 2);
    left->addWidget(Label2);
    left->addWidget(DBMemo1, 1);
    auto* tourButtons = new QHBoxLayout;
    tourButtons->addWidget(NewTable);
    tourButtons->addWidget(EditTable);
    tourButtons->addWidget(ClearTable);
    left->addLayout(tourButtons);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addWidget(GroupBox1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(bottom);
    resize(760, 440);

    // One name dialog serves both New and Edit; each click fills all of its fields before exec, so
    // nothing left over from the last use shows.
    NameDlg = new TTurnierNameDlg(this);

    connect(NewTable, &QPushButton::clicked, this, &TSelTurnierDlg::NewTableClick);
    connect(EditTable, &QPushButton::clicked, this, &TSelTurnierDlg::EditTableClick);
    connect(ClearTable, &QPushButton::clicked, this, &TSelTurnierDlg::ClearTableClick);
    connect(DelDriver, &QToolButton::clicked, this, &TSelTurnierDlg::DelDriverClick);
    connect(OKBtn, &QPushButton::clicked, this, &TSelTurnierDlg::OKBtnClick);
    // QDialog::reject ends in done(), where unposted driver edits are reverted.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    RetranslateUi();
}

// The old driver model is dropped and the tournament query cleared before anything else, whether
// or not a new connection follows; with a connection, a new driver model sorted by handicap is
// bound to the grid and navigator.
void TSelTurnierDlg::SetDatabase(TDatabase* db) {
    m_db = db;
    NameDlg->SetPowerToggle([this] { ActionF4Execute(); });
    // The models hold the connection open; none may outlive it.
    DBGridEh2->setModel(nullptr);
    delete m_drivers;
    m_drivers = nullptr;
    m_tournaments->clear();
    if (!db)
        return;
    m_drivers = new TDriverTableModel(*db, -1, this);
    m_drivers->sortBy(TDriverTableModel::Handicap, true);
    BindDriverGrid(DBGridEh2, DBNavigator1, m_drivers);
    // The Delete-driver button follows the row count through resets, inserts and removals.
    connect(m_drivers, &QAbstractItemModel::modelReset, this, &TSelTurnierDlg::UpdateDelDriver);
    connect(m_drivers, &QAbstractItemModel::rowsInserted, this, &TSelTurnierDlg::UpdateDelDriver);
    connect(m_drivers, &QAbstractItemModel::rowsRemoved, this, &TSelTurnierDlg::UpdateDelDriver);
    // Connected after BindDriverGrid, to the selection model the grid has once the new model is
    // set.
    connect(DBGridEh2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TSelTurnierDlg::DriverRowLeft);
}

// Runs on every change of the current driver row and returns at once while its own post is
// running, since that post reloads the rows and moves the cursor. Example: handicap edited in row
// 3, the operator clicks row 5 whose short name is "AB"; row 3 is dirty, PostDrivers stores and
// reloads, and the cursor is put on the row named "AB" again, in the column that was clicked.
void TSelTurnierDlg::DriverRowLeft(const QModelIndex& current, const QModelIndex& previous) {
    if (!m_drivers || !previous.isValid() || m_postingRow)
        return;
    // Only a row with edits (not the move into a row just inserted).
    bool edited = false;
    // Stops at the first dirty cell of the row that was left.
    for (int c = 0; c < m_drivers->columnCount() && !edited; ++c)
        edited = m_drivers->isDirty(m_drivers->index(previous.row(), c));
    if (!edited)
        return;
    // Leaving a row stores it, as in every grid of the program: a driver
    // typed and left is not lost to Esc. Posting reads the rows again, so
    // the row the operator went to is found again by its short name.
    const int nameColumn = m_drivers->modelColumn(TDriverTableModel::ShortName);
    const QString target =
        current.isValid() ? m_drivers->index(current.row(), nameColumn).data().toString()
                          : QString();
    // With no target row the column is never used, since no row is searched for.
    const int column = current.isValid() ? current.column() : nameColumn;
    m_postingRow = true;
    const bool posted = Guarded([this] { PostDrivers(); });
    // When the post fails, the cursor stays where the failed step left it.
    if (posted && !target.isEmpty()) {
        for (int r = 0; r < m_drivers->rowCount(); ++r)
            if (m_drivers->index(r, nameColumn).data().toString() == target) {
                DBGridEh2->setCurrentIndex(m_drivers->index(r, column));
                break;
            }
    }
    m_postingRow = false;
}

void TSelTurnierDlg::RetranslateUi() {
    setWindowTitle(tr("Turnier verwalten"));
    Label1->setText(tr("Aktives Turnier:"));
    Label2->setText(tr("Kommentar:"));
    NewTable->setText(tr("Neu"));
    EditTable->setText(tr("Bearbeiten"));
    ClearTable->setText(tr("Löschen"));
    GroupBox1->setTitle(tr("Fahrer"));
    DelDriver->setToolTip(tr("Fahrer löschen"));
    CancelBtn->setText(tr("Abbrechen"));
    m_tournaments->setHeaderData(ColName, Qt::Horizontal, tr("Titel"));
    if (m_drivers)
        m_drivers->retranslate();
}

// Reads the id column of the current row, whatever column is current.
int32_t TSelTurnierDlg::CurrentTourID() const {
    const QModelIndex current = DBGridEh1->currentIndex();
    if (!current.isValid())
        return 0;
    return m_tournaments->index(current.row(), ColTourID).data().toInt();
}

// Only a show made by the program clears ActiveTourDeleted, not one the window system sends, so
// the flag lasts for one showing; every show reads the list again and selects the active
// tournament.
void TSelTurnierDlg::showEvent(QShowEvent* event) {
    TDialogBase::showEvent(event);
    if (!event->spontaneous())
        ActiveTourDeleted = false;
    Guarded([this] { OpenTournaments(ActiveTourID); });
}

void TSelTurnierDlg::OpenTournaments(int32_t tourID) {
    if (!m_db)
        return;
    m_tournaments->setQuery(
        m_db->exec(QStringLiteral("select * from tournaments\norder by tourid desc"), {}, false));
    // QSqlQueryModel fetches in batches; without this loop rowCount covers only the first batch,
    // and the search below could miss an older tournament.
    while (m_tournaments->canFetchMore())
        m_tournaments->fetchMore();
    m_tournaments->setHeaderData(ColName, Qt::Horizontal, tr("Titel"));
    DBGridEh1->setColumnHidden(ColTourID, true);
    DBGridEh1->setColumnHidden(ColComment, true);
    // UniqueConnection keeps each reread from adding another connection to the same selection
    // model.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TSelTurnierDlg::RowChanged, Qt::UniqueConnection);
    // Row 0, the newest given the descending order, when tourID is not found, e.g. tourID 0 after
    // the active tournament was deleted.
    int row = 0;
    for (int r = 0; r < m_tournaments->rowCount(); ++r) {
        if (m_tournaments->index(r, ColTourID).data().toInt() == tourID)
            row = r;
    }
    // With an empty list there is no current index, so RowChanged shows an empty memo and gives
    // the driver model TourID 0.
    if (m_tournaments->rowCount() > 0)
        DBGridEh1->setCurrentIndex(m_tournaments->index(row, ColName));
    // Called directly too, because selecting the row that is already current emits no
    // currentRowChanged, and the drivers must still be reloaded.
    RowChanged();
}

void TSelTurnierDlg::RowChanged() {
    const QModelIndex current = DBGridEh1->currentIndex();
    DBMemo1->setPlainText(current.isValid()
                              ? m_tournaments->index(current.row(), ColComment).data().toString()
                              : QString());
    if (!m_drivers)
        return;
    // Another tournament's drivers: what was typed for the last one is kept
    // when it can be (else it was reported, and is dropped).
    if (m_drivers->tourID() != CurrentTourID())
        Guarded([this] { PostDrivers(); });
    // Always sets the TourID and reads again, even for the same tournament, so every reread of the
    // list also reloads the drivers.
    Guarded([this] {
        m_drivers->setTourID(CurrentTourID());
        m_drivers->select();
    });
}

void TSelTurnierDlg::UpdateDelDriver() {
    DelDriver->setEnabled(m_drivers && m_drivers->rowCount() > 0);
}

// Posts only when some cell is dirty; callers run it inside Guarded, which reports a failure.
void TSelTurnierDlg::PostDrivers() {
    if (m_drivers && m_drivers->isDirty())
        m_drivers->post();
}

// Offers the number from Tournaments::NextTourID, an empty name and memo, and the Drivers box
// checked and enabled, whose state goes to Create. Pending driver edits are posted first, because
// the reread after Create reloads the driver model and would drop them.
void TSelTurnierDlg::NewTableClick() {
    if (!m_db)
        return;
    Guarded([this] {
        NameDlg->TourID->setText(QString::number(Tournaments::NextTourID(*m_db)));
        NameDlg->Name->clear();
        NameDlg->Memo->clear();
        NameDlg->Drivers->setEnabled(true);
        NameDlg->Drivers->setChecked(true);
        if (NameDlg->exec() != QDialog::Accepted)
            return;
        PostDrivers();
        Tournaments::Create(*m_db, NameDlg->Name->text(), NameDlg->Memo->toPlainText(),
                            NameDlg->Drivers->isChecked());
        // The active tournament stays selected; without one, the new (first) row.
        OpenTournaments(ActiveTourID);
    });
}

// The Drivers box is off and disabled here, since Update takes no such choice.
void TSelTurnierDlg::EditTableClick() {
    const int32_t tourID = CurrentTourID();
    if (tourID == 0)
        return;
    Guarded([this, tourID] {
        const int row = DBGridEh1->currentIndex().row();
        NameDlg->TourID->setText(QString::number(tourID));
        NameDlg->Name->setText(m_tournaments->index(row, ColName).data().toString());
        NameDlg->Memo->setPlainText(m_tournaments->index(row, ColComment).data().toString());
        NameDlg->Drivers->setEnabled(false);
        NameDlg->Drivers->setChecked(false);
        if (NameDlg->exec() != QDialog::Accepted)
            return;
        PostDrivers();
        Tournaments::Update(*m_db, tourID, NameDlg->Name->text(), NameDlg->Memo->toPlainText());
        // Selects the tournament just edited rather than the active one.
        OpenTournaments(tourID);
    });
}

// Asks before anything is touched; the row is taken before the question, so it is the one the
// operator saw selected.
void TSelTurnierDlg::ClearTableClick() {
    const int32_t tourID = CurrentTourID();
    if (tourID == 0)
        return;
    if (!AskYesNo(tr("Turnier wirklich mit allen Untereinträgen löschen?")))
        return;
    Guarded([this, tourID] {
        // Unposted edits of the tournament being deleted are dropped, so the reread cannot post
        // them to a tournament that is gone.
        m_drivers->revertAll();
        Tournaments::Delete(*m_db, tourID); // a failure throws: nothing was deleted
        // Nothing may go on working on a tournament that is gone, whichever
        // way the dialog closes.
        if (tourID == ActiveTourID) {
            ActiveTourID = 0;
            ActiveTourName.clear();
            ActiveTourDeleted = true;
        }
        OpenTournaments(ActiveTourID);
    });
}

// The short name is read before the question, from the row that was current when the operator
// asked to delete.
void TSelTurnierDlg::DelDriverClick() {
    const int32_t tourID = CurrentTourID();
    const QModelIndex current = DBGridEh2->currentIndex();
    if (tourID == 0 || !current.isValid())
        return;
    const QString shortName =
        m_drivers->index(current.row(), m_drivers->modelColumn(TDriverTableModel::ShortName))
            .data()
            .toString();
    if (!AskYesNo(tr("Fahrer und Ergebnisse wirklich löschen?")))
        return;
    Guarded([this, tourID, shortName] {
        // A row typed but never posted is only dropped; the others are kept.
        m_drivers->revertRow(DBGridEh2->currentIndex().row());
        // Posting the other dirty rows first keeps them from being lost to the select() below.
        PostDrivers();
        Tournaments::DeleteDriver(*m_db, tourID, shortName);
        m_drivers->select();
    });
}

// A failed post ends the Guarded step before accept, so the dialog stays open; with an empty list
// the Active... fields keep their values.
void TSelTurnierDlg::OKBtnClick() {
    Guarded([this] {
        PostDrivers();
        const int32_t tourID = CurrentTourID();
        if (tourID != 0) {
            ActiveTourID = tourID;
            ActiveTourName =
                m_tournaments->index(DBGridEh1->currentIndex().row(), ColName).data().toString();
        }
        accept();
    });
}

// OK's accept, Cancel, Escape and the close box all end here; after OK the edits were already
// posted, so nothing is left to revert.
void TSelTurnierDlg::done(int result) {
    // Edits not posted are dropped whichever way the dialog closes.
    if (m_drivers)
        m_drivers->revertAll();
    TDialogBase::done(result);
}
