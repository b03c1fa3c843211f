/*
 * Builds and runs the line-up dialog for the next start: the active table's drivers in a list,
 * eight lane fields with ticks, and the auto-restart settings. FormShow, run on each
 * non-spontaneous show, disables the lanes beyond the lanes in use, reloads the restart fields
 * from the settings and refills the list. Single drivers reach the lanes through PlaceDriver, from
 * drops and keys that eventFilter routes to laneDrag, laneKey and listKey; F8 fills them directly
 * from NextGroup. Edit1Change and Aktiv1Click keep each tick tied to its lane's text. OKBtnClick
 * refuses a line-up without a tick, then writes the lanes, resets the race display and stores
 * duration and restart countdown.
 */
#include "TDlgZeit.h"

#include "DialogIcons.h"
#include "EditValues.h"
#include "LaneRows.h"
#include "Places.h"
#include "TMAEditEx.h"
#include "TRaceDriverA.h"
#include "TSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDataStream>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// What Qt's item views put on a drag: rows with their columns' roles.
const QString ItemListFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");

// A sunken caption panel. Its minimum height is one text line plus 8 px, so an empty panel keeps
// its height and the rows do not jump when captions are set.
QLabel* panel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumHeight(label->fontMetrics().height() + 8);
    return label;
}
} // namespace

TDlgZeit::TDlgZeit(QWidget* parent) : TDialogBase(parent) {
    // Turnier is the heading: 16 px bold in navy; the other panels keep the normal font.
    Turnier = panel(this);
    QFont title = Turnier->font();
    title.setPixelSize(16);
    title.setBold(true);
    Turnier->setFont(title);
    QPalette navy = Turnier->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Turnier->setPalette(navy);
    Rennen = panel(this);
    Gruppe = panel(this);
    Gruppe->setAlignment(Qt::AlignCenter);
    Zeit = panel(this);
    Zeit->setAlignment(Qt::AlignCenter);
    auto* captions = new QHBoxLayout;
    captions->addWidget(Rennen, 2);
    captions->addWidget(Gruppe, 1);
    captions->addWidget(Zeit, 1);

    GroupBox1 = new QGroupBox(this);
    QGridLayout* lanes = BuildLaneRows(GroupBox1, Label9, Label11, TrackLabel, Edit, Aktiv);
    for (int i = 0; i < LaneCount; ++i) {
        // The lane fields are read-only, so names arrive only by drop, by key or by F8. The event
        // filter passes their drag and key events to laneDrag and laneKey, and accepting drops
        // lets those events reach it at all.
        Edit[i]->setReadOnly(true);
        Edit[i]->setAcceptDrops(true);
        Edit[i]->installEventFilter(this);
        // textChanged also fires for setText from code, so every name placed by PlaceDriver or
        // NextGrpClick ticks its lane. Each lambda captures its own i, so every field reports its
        // own lane.
        connect(Edit[i], &QLineEdit::textChanged, this, [this, i] { Edit1Change(i); });
        connect(Aktiv[i], &QCheckBox::clicked, this, [this, i] { Aktiv1Click(i); });
    }
    Restart = new QCheckBox(GroupBox1);
    Restart->setLayoutDirection(Qt::RightToLeft); // the text left of the box
    Label10 = new QLabel(GroupBox1);
    Delay = new TMAEditEx(GroupBox1);
    Delay->SetEditType(etNumeric);
    Delay->SetAlignment(Qt::AlignRight);
    Delay->setText(QStringLiteral("0"));
    // Wide enough for six digits plus the frame.
    Delay->setMaximumWidth(Delay->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    Label10->setBuddy(Delay);
    // The restart tick and the wait row go into the grid rows after LaneCount, spanning three
    // columns.
    lanes->addWidget(Restart, LaneCount + 1, 0, 1, 3);
    auto* delayRow = new QHBoxLayout;
    delayRow->addWidget(Label10);
    delayRow->addWidget(Delay);
    delayRow->addStretch(1);
    lanes->addLayout(delayRow, LaneCount + 2, 0, 1, 3);

    ListeBox = new QGroupBox(this);
    Liste = new QTreeWidget(ListeBox);
    Liste->setColumnCount(3);
    Liste->setRootIsDecorated(false);
    Liste->setUniformRowHeights(true);
    Liste->setSelectionMode(QAbstractItemView::SingleSelection);
    Liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list is only a drag source. Its drags carry the item-list format, which draggedDriver
    // reads on the lane side.
    Liste->setDragEnabled(true);
    Liste->setDragDropMode(QAbstractItemView::DragOnly);
    Liste->setAllColumnsShowFocus(true);
    Liste->setColumnWidth(0, 112);
    Liste->setColumnWidth(1, 46);
    Liste->setColumnWidth(2, 32);
    Liste->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    QPalette info = Liste->palette();
    // The list's background takes the tooltip base colour of the palette.
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    Liste->setPalette(info);
    Liste->installEventFilter(this);
    DragDrop = new QLabel(ListeBox);
    DragDrop->setWordWrap(true);
    auto* listLayout = new QVBoxLayout(ListeBox);
    listLayout->addWidget(Liste, 1);
    listLayout->addWidget(DragDrop);

    auto* middle = new QHBoxLayout;
    middle->addWidget(GroupBox1, 1);
    middle->addWidget(ListeBox, 1);

    ClearEdit = new QToolButton(this);
    ClearEdit->setIcon(ClearFieldsIcon());
    ClearEdit->setAutoRaise(true);
    NextGrp = new QPushButton(this);
    OKBtn = new QPushButton(this);
    Button2 = new QPushButton(this);
    // Enter belongs to the list and the lanes, never to a button.
    for (QPushButton* b : {NextGrp, OKBtn, Button2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ClearEdit);
    buttons->addWidget(NextGrp);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Turnier);
    layout->addLayout(captions);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    // Tab order: the list first (where a line-up starts), the lanes with
    // their ticks, the restart settings, then the buttons.
    setTabOrder(Liste, Edit[0]);
    QWidget* previous = Edit[0];
    for (int i = 0; i < LaneCount; ++i) {
        setTabOrder(previous, Edit[i]);
        setTabOrder(Edit[i], Aktiv[i]);
        previous = Aktiv[i];
    }
    setTabOrder(previous, Restart);
    setTabOrder(Restart, Delay);
    setTabOrder(Delay, OKBtn);
    setTabOrder(OKBtn, Button2);
    setTabOrder(Button2, NextGrp);
    setTabOrder(NextGrp, ClearEdit);

    // A window-wide shortcut, so F8 works whichever child has the focus. It runs the same
    // NextGrpClick as the button.
    ActionF8 = new QAction(this);
    ActionF8->setObjectName(QStringLiteral("ActionF8"));
    ActionF8->setShortcut(QKeySequence(Qt::Key_F8));
    ActionF8->setShortcutContext(Qt::WindowShortcut);
    addAction(ActionF8);

    connect(ClearEdit, &QToolButton::clicked, this, &TDlgZeit::ClearEditClick);
    connect(NextGrp, &QPushButton::clicked, this, &TDlgZeit::NextGrpClick);
    connect(ActionF8, &QAction::triggered, this, &TDlgZeit::NextGrpClick);
    connect(OKBtn, &QPushButton::clicked, this, &TDlgZeit::OKBtnClick);
    // Cancel only rejects: no lane, setting or result is written.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    RetranslateUi();
}

void TDlgZeit::RetranslateUi() {
    setWindowTitle(tr("Neuer Start"));
    GroupBox1->setTitle(tr("Nächster Start"));
    Label9->setText(tr("Name"));
    Label11->setText(tr("Aktiv"));
    for (int i = 0; i < LaneCount; ++i)
        TrackLabel[i]->setText(tr("Bahn%1:").arg(i + 1));
    Restart->setText(tr("Bahnwechsel Autorestart:"));
    Label10->setText(tr("Wartezeit in Sec.:"));
    ListeBox->setTitle(tr("Auswahl Fahrer"));
    Liste->setHeaderLabels({tr("Name"), tr("Starts"), tr("Grp")});
    DragDrop->setText(tr("Fahrer per Drag und Drop aus der Tabelle in die Eingabefelder der "
                         "Bahnen ziehen!"));
    ClearEdit->setToolTip(tr("Eingabefelder löschen"));
    NextGrp->setText(tr("F8 - Nächste Gruppe"));
    OKBtn->setText(tr("OK"));
    Button2->setText(tr("Abbrechen"));
    // The group caption is rebuilt only when an F8 fill left a group, so a language switch keeps
    // it in the new language.
    if (!m_group.isEmpty())
        Gruppe->setText(tr("Gruppe") + QLatin1Char(' ') + m_group);
}

int TDlgZeit::lanesInUse() const {
    // Without settings all eight lanes are used. The clamp keeps the count in 1 to 8: ActiveTracks
    // 0 gives 1, 12 gives 8.
    const int n = m_settings ? int(m_settings->ActiveTracks) : LaneCount;
    return std::clamp(n, 1, LaneCount);
}

// All eight texts, unused lanes included, as the rules in StartLineUp take them.
StartLineUp::Lanes TDlgZeit::laneTexts() const {
    StartLineUp::Lanes texts;
    for (int i = 0; i < LaneCount; ++i)
        texts[size_t(i)] = Edit[i]->text();
    return texts;
}

QString TDlgZeit::currentDriver() const {
    const QTreeWidgetItem* item = Liste->currentItem();
    // Column 0 holds the short name; with no current item the result is empty.
    return item ? item->text(0) : QString();
}

// Only shows started by the program refill the dialog. A show from the window system, such as
// restoring a minimised window, keeps the list and fields as they are.
void TDlgZeit::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TDlgZeit::FormShow() {
    const int inUse = lanesInUse();
    for (int i = 0; i < LaneCount; ++i) {
        const bool used = i < inUse;
        ShowLaneInUse(Edit[i], Aktiv[i], used, palette().color(QPalette::Window));
        // A lane beyond the lanes in use loses its tick, so it takes no part even if it kept a
        // name from a larger set-up.
        if (!used)
            Aktiv[i]->setChecked(false);
    }
    // The caption set by the run is parsed to a duration and printed back, so it shows in one
    // format; OK parses the same caption again.
    Zeit->setText(StartLineUp::DurationText(StartLineUp::HeatDuration(Zeit->text())));
    // The restart fields are reloaded from the settings at every show, so edits left by a Cancel
    // are dropped.
    if (m_settings) {
        Restart->setChecked(m_settings->AutoRestart);
        Delay->setText(QString::number(m_settings->AutoRestartDelay));
    }
    fillDriverList();
    Liste->setFocus(Qt::OtherFocusReason);
}

void TDlgZeit::fillDriverList() {
    // Cleared first, so without a database the list stays empty.
    Liste->clear();
    if (!m_db)
        return;
    // Renumbered first, so that the list and F8 go by today's places.
    RankTournament(*m_db, m_tourID);
    Guarded([this] {
        for (const StartLineUp::Driver& d :
             StartLineUp::ActiveDrivers(*m_db, m_tourID, m_tabID)) {
            auto* item =
                new QTreeWidgetItem(Liste, {d.ShortName, QString::number(d.Starts), d.Group});
            item->setTextAlignment(2, Qt::AlignCenter);
        }
    });
    // The first driver is made current, so a digit or Enter in the list acts at once.
    if (Liste->topLevelItemCount() > 0)
        Liste->setCurrentItem(Liste->topLevelItem(0));
}

// Only ticks, never unticks: the paths that empty a lane untick it themselves.
void TDlgZeit::Edit1Change(int lane) {
    if (!Edit[lane]->text().isEmpty())
        Aktiv[lane]->setChecked(true);
}

// clicked fires only for the user's clicks. Ticking an empty lane is undone, and unticking empties
// the lane, so a lane stays ticked just when it has a name.
void TDlgZeit::Aktiv1Click(int lane) {
    if (Aktiv[lane]->isChecked()) {
        if (Edit[lane]->text().isEmpty())
            Aktiv[lane]->setChecked(false);
    } else {
        Edit[lane]->clear();
    }
}

bool TDlgZeit::PlaceDriver(int lane, const QString& name) {
    // The rules are judged on the current texts and the lanes in use. On success setText ticks the
    // lane through Edit1Change.
    if (!StartLineUp::CanPlace(laneTexts(), lanesInUse(), lane, name)) {
        QApplication::beep();
        return false;
    }
    Edit[lane]->setText(name);
    return true;
}

void TDlgZeit::ClearEditClick() {
    for (int i = 0; i < LaneCount; ++i) {
        // Clearing emits textChanged, but Edit1Change ignores an empty text, so the untick is
        // explicit.
        Edit[i]->clear();
        Aktiv[i]->setChecked(false);
    }
    m_group.clear();
    Gruppe->clear();
}

void TDlgZeit::NextGrpClick() {
    // Cleared first, so a failed look-up or no next group leaves blank lanes and no group caption.
    ClearEditClick();
    if (!m_db)
        return;
    Guarded([this] {
        const std::optional<StartLineUp::GroupFill> fill =
            StartLineUp::NextGroup(*m_db, m_tourID, m_tabID, lanesInUse());
        if (!fill)
            return;
        m_group = fill->Group;
        Gruppe->setText(tr("Gruppe") + QLatin1Char(' ') + m_group);
        // The names go to lanes 1, 2, ... in order, each ticked through Edit1Change.
        for (int i = 0; i < fill->Names.size(); ++i)
            Edit[i]->setText(fill->Names[i]);
    });
}

void TDlgZeit::OKBtnClick() {
    const int inUse = lanesInUse();
    // Names are trimmed before they are written to the lanes.
    for (int i = 0; i < inUse; ++i)
        Edit[i]->setText(Edit[i]->text().trimmed());
    // Checked before anything is written: a refused OK leaves the lanes of
    // the last run as they were.
    bool anyTicked = false;
    for (int i = 0; i < inUse; ++i)
        anyTicked = anyTicked || Aktiv[i]->isChecked();
    // Only the ticks of lanes in use count: with three lanes in use and only lane 5 ticked, OK
    // beeps and puts the focus on lane 1's tick.
    if (!anyTicked) {
        QApplication::beep();
        Aktiv[0]->setFocus(Qt::OtherFocusReason);
        return;
    }

    writeLanes(inUse);
    if (m_resetRaceDisplay)
        m_resetRaceDisplay(true);
    // The duration comes from the Zeit caption, not from a field the operator edits.
    m_duration = StartLineUp::HeatDuration(Zeit->text());
    // A negative wait is no wait: the start lights then wait for ENTER.
    const int32_t delay = std::max(0, IntegerValueOfText(Delay->text()));
    if (m_settings) {
        m_settings->AutoRestart = Restart->isChecked();
        m_settings->AutoRestartDelay = delay;
    }
    // The countdown is the wait only when Restart is ticked: ticked with 15 gives 15, unticked
    // gives 0 whatever the wait field holds.
    m_restartCountdown = Restart->isChecked() ? delay : 0;
    accept();
}

// Every lane in use is rewritten; an unticked one gets an empty name and Aktiv false. FullName and
// Car are cleared first, so a lane whose look-up fails or is skipped never keeps the previous
// driver's.
void TDlgZeit::writeLanes(int lanes) {
    for (int i = 0; i < lanes; ++i) {
        TRaceDriverA* lane = m_lanes[size_t(i)];
        if (!lane)
            continue;
        const bool active = Aktiv[i]->isChecked();
        lane->SetDriverName(active ? Edit[i]->text() : QString());
        lane->SetAktiv(active);
        lane->SetStartTrack(i);
        lane->SetFullName(QString());
        lane->SetCar(QString());
        // The look-up needs a ticked lane, a table ID above 0 and a database.
        if (!active || m_tabID <= 0 || !m_db)
            continue;
        // A failed look-up is reported; the other lanes still get theirs.
        Guarded([&] {
            if (const auto details =
                    StartLineUp::LookUp(*m_db, m_tourID, m_tabID, Edit[i]->text())) {
                lane->SetFullName(details->Name);
                lane->SetCar(details->Car);
            }
        });
    }
}

// The item-list format holds, for each dragged cell, its row, its column and a map of its roles.
// The first column-0 entry decides; a stream error gives an empty name.
QString TDlgZeit::draggedDriver(const QMimeData* data) const {
    if (!data || !data->hasFormat(ItemListFormat))
        return QString();
    QByteArray bytes = data->data(ItemListFormat);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    while (!stream.atEnd()) {
        int row = 0;
        int column = 0;
        QMap<int, QVariant> roles;
        stream >> row >> column >> roles;
        if (stream.status() != QDataStream::Ok)
            return QString();
        // Columns 1 and 2, starts and group, carry no name.
        if (column != 0)
            continue;
        // Only a driver of this list: what another view drags is not one.
        const QTreeWidgetItem* item = Liste->topLevelItem(row);
        const QString name = roles.value(Qt::DisplayRole).toString();
        return item && item->text(0) == name ? name : QString();
    }
    return QString();
}

// DragEnter, DragMove and Drop are judged alike, so a refused lane shows the no-drop cursor
// already while hovering. Returning true keeps the read-only field from handling the drop itself;
// a disabled lane refuses.
bool TDlgZeit::laneDrag(int lane, QEvent* event) {
    auto* drag = static_cast<QDropEvent*>(event);
    const QString name = draggedDriver(drag->mimeData());
    const bool allowed =
        Edit[lane]->isEnabled() && StartLineUp::CanPlace(laneTexts(), lanesInUse(), lane, name);
    if (!allowed) {
        drag->ignore();
        return true;
    }
    drag->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        PlaceDriver(lane, name);
    return true;
}

bool TDlgZeit::laneKey(int lane, int key) {
    // Enter puts the list's current driver on this lane and moves the list one row down on
    // success, so repeated Enter fills lane after lane. Other keys return false, so Tab and the
    // arrows keep working.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (PlaceDriver(lane, currentDriver()))
            Liste->setCurrentItem(Liste->itemBelow(Liste->currentItem()));
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        Edit[lane]->clear();
        Aktiv[lane]->setChecked(false);
        return true;
    default:
        return false;
    }
}

bool TDlgZeit::listKey(int key) {
    int lane = -1;
    // Digits 1 to 8 name the lane directly: key 3 gives lane index 2.
    if (key >= Qt::Key_1 && key <= Qt::Key_8)
        lane = key - Qt::Key_1;
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        lane = StartLineUp::FirstFreeLane(laneTexts(), lanesInUse());
    else
        return false;
    QTreeWidgetItem* item = Liste->currentItem();
    if (item && PlaceDriver(lane, item->text(0))) {
        // On to the next driver, so that the lanes fill with one key each.
        if (QTreeWidgetItem* next = Liste->itemBelow(item))
            Liste->setCurrentItem(next);
    } else if (!item) {
        // A refused placement beeps inside PlaceDriver; this beep is for an empty list with no
        // current driver.
        QApplication::beep();
    }
    return true;
}

void TDlgZeit::keyPressEvent(QKeyEvent* event) {
    // No button is a default one (Enter belongs to the list and the lanes),
    // so Enter on the button that has the focus presses it, as Space does:
    // a line-up is made and started from the keyboard alone.
    if (EnterPressesFocusedButton(event))
        return;
    TDialogBase::keyPressEvent(event);
}

bool TDlgZeit::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == Liste && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key with Ctrl, Alt or Meta passes to the list untouched; only Shift and keypad keys
        // are taken as line-up keys.
        if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
            return false;
        return listKey(key->key());
    }
    for (int i = 0; i < LaneCount; ++i) {
        if (watched != Edit[i])
            continue;
        if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)
            return laneDrag(i, event);
        if (type == QEvent::KeyPress)
            return laneKey(i, static_cast<QKeyEvent*>(event)->key());
        // Any other event of a lane field goes on to the field without the base filter.
        return false;
    }
    return TDialogBase::eventFilter(watched, event);
}
