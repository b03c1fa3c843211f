/*
 * Lets race control review the stored laps of each heat's lanes and record corrections against
 * them. Reload takes passes and corrections from the CorrectionBook, builds the lane list of
 * distinct heat and track pairs, and refills both grids, keeping the selected rows where it can.
 * fillLaps derives the current lane's laps under the corrections in force and marks the laps the
 * audit finds doubtful. Correct builds a correction on the current lap's ending pass, tries it
 * first and refuses one that changes nothing, then adds it and reloads; ToggleUndo flips a
 * correction's undone flag. eventFilter maps Enter, T, E, S and Z to these steps.
 */
#include "TLapAuditDlg.h"

#include "MessageBoxes.h"
#include "RunCorrections.h"
#include "TimeTexts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <set>

namespace {
// The audit's reason in the window's language (the lap log and the board
// carry the German word as a key and translate it themselves).
QString doubtText(DoubtfulLap::Why why) {
    // A value outside the four reasons gives an empty text.
    switch (why) {
    case DoubtfulLap::Why::Short:
        return TLapAuditDlg::tr("zu kurz");
    case DoubtfulLap::Why::Long:
        return TLapAuditDlg::tr("zu lang");
    case DoubtfulLap::Why::DoubleTrigger:
        return TLapAuditDlg::tr("Doppelauslösung");
    case DoubtfulLap::Why::SilentLane:
        return TLapAuditDlg::tr("Bahn still");
    }
    return QString();
}

using LapCorrections::Verb;

// A selectable cell that cannot be edited or checked.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}
} // namespace

TLapAuditDlg::TLapAuditDlg(QWidget* parent) : TDialogBase(parent) {
    LaneList = new QListWidget(this);
    LapGrid = new QTableWidget(0, 4, this);
    CorrectionGrid = new QTableWidget(0, 6, this);
    for (QTableWidget* grid : {LapGrid, CorrectionGrid}) {
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->installEventFilter(this);
    }
    LaneList->installEventFilter(this);
    ReasonBox = new QComboBox(this);
    // Editable, so a reason not among the offered ones can be typed.
    ReasonBox->setEditable(true);
    SplitAtEdit = new QLineEdit(this);
    WhoEdit = new QLineEdit(this);
    WhoEdit->setMaxLength(30);
    SplitBtn = new QPushButton(this);
    RemoveBtn = new QPushButton(this);
    ThrowOutBtn = new QPushButton(this);
    UndoBtn = new QPushButton(this);
    CloseBtn = new QPushButton(this);
    // No button is a default one, so Enter in the list and grids reaches the event filter instead
    // of closing the dialog.
    for (QPushButton* b : {SplitBtn, RemoveBtn, ThrowOutBtn, UndoBtn, CloseBtn}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* form = new QFormLayout;
    m_reasonLabel = new QLabel(this);
    m_splitLabel = new QLabel(this);
    m_whoLabel = new QLabel(this);
    form->addRow(m_reasonLabel, ReasonBox);
    form->addRow(m_splitLabel, SplitAtEdit);
    form->addRow(m_whoLabel, WhoEdit);
    auto* verbs = new QHBoxLayout;
    verbs->addWidget(SplitBtn);
    verbs->addWidget(RemoveBtn);
    verbs->addWidget(ThrowOutBtn);
    verbs->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(LaneList, 1);
    auto* lapSide = new QVBoxLayout;
    lapSide->addWidget(LapGrid, 1);
    lapSide->addLayout(form);
    lapSide->addLayout(verbs);
    top->addLayout(lapSide, 3);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(UndoBtn);
    bottom->addWidget(CloseBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 3);
    m_correctionsLabel = new QLabel(this);
    layout->addWidget(m_correctionsLabel);
    layout->addWidget(CorrectionGrid, 1);
    layout->addLayout(bottom);

    // Reload blocks this signal while refilling the list and calls fillLaps once itself.
    connect(LaneList, &QListWidget::currentRowChanged, this, [this] { fillLaps(); });
    connect(SplitBtn, &QPushButton::clicked, this, [this] { Correct(Verb::Split); });
    connect(RemoveBtn, &QPushButton::clicked, this, [this] { Correct(Verb::Remove); });
    connect(ThrowOutBtn, &QPushButton::clicked, this, [this] { Correct(Verb::ThrowOut); });
    connect(UndoBtn, &QPushButton::clicked, this, &TLapAuditDlg::ToggleUndo);
    // Close just accepts: each correction went to the book when it was made.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 560);
    RetranslateUi();
}

// The offered reasons in the window's language; RetranslateUi rebuilds the box from them.
QStringList TLapAuditDlg::Reasons() {
    return {tr("Sensor verpasst"), tr("Doppelauslösung"), tr("Auto vom Streckenposten eingesetzt"),
            tr("Abkürzung"), tr("Strafe der Rennleitung")};
}

void TLapAuditDlg::RetranslateUi() {
    setWindowTitle(tr("Runden prüfen"));
    LapGrid->setHorizontalHeaderLabels({tr("Runde"), tr("Zeit"), tr("Ende"), tr("Hinweis")});
    CorrectionGrid->setHorizontalHeaderLabels(
        {tr("Lauf"), tr("Bahn"), tr("Fahrer"), tr("Korrektur"), tr("Grund"), tr("Stand")});
    m_reasonLabel->setText(tr("&Grund:"));
    m_reasonLabel->setBuddy(ReasonBox);
    m_splitLabel->setText(tr("Teilen bei (s, leer = Mitte):"));
    m_splitLabel->setBuddy(SplitAtEdit);
    m_whoLabel->setText(tr("Wer:"));
    m_whoLabel->setBuddy(WhoEdit);
    m_correctionsLabel->setText(tr("Korrekturen"));
    SplitBtn->setText(tr("&Teilen (T)"));
    RemoveBtn->setText(tr("&Entfernen (E)"));
    ThrowOutBtn->setText(tr("&Streichen (S)"));
    UndoBtn->setText(tr("&Rückgängig (Z)"));
    CloseBtn->setText(tr("Schließen"));
    // A typed or chosen reason survives a language switch: the text is kept, the items replaced,
    // the text restored. The default for WhoEdit is set only when it is empty, so a name from
    // SetWho stays.
    const QString typed = ReasonBox->currentText();
    ReasonBox->clear();
    ReasonBox->addItems(Reasons());
    if (!typed.isEmpty())
        ReasonBox->setCurrentText(typed);
    if (WhoEdit->text().isEmpty())
        WhoEdit->setText(tr("Rennleitung"));
    // Reloading puts the lane captions, notes and statuses into the new language.
    if (m_book)
        Reload();
}

void TLapAuditDlg::SetBook(CorrectionBook* book) {
    m_book = book;
    Reload();
}

void TLapAuditDlg::SetWho(const QString& who) {
    WhoEdit->setText(who);
}

void TLapAuditDlg::showEvent(QShowEvent* event) {
    // Only shows started by the program reload; restoring a minimised window keeps selection and
    // focus.
    if (!event->spontaneous()) {
        Reload();
        LaneList->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

void TLapAuditDlg::Reload() {
    // The selected rows are remembered before the lists are rebuilt, then restored clamped: lane
    // row 5 with three lanes becomes row 2.
    const int laneRow = LaneList->currentRow();
    const int lapRow = LapGrid->currentRow();
    m_passes = m_book ? m_book->Passes() : std::vector<LapPasses::Row>{};
    m_corrections = m_book ? m_book->Corrections() : std::vector<LapCorrections::Row>{};
    std::set<std::pair<int32_t, int32_t>> seen;
    m_lanes.clear();
    for (const LapPasses::Row& p : m_passes)
        if (seen.insert({p.heat, p.track}).second)
            m_lanes.push_back({p.heat, p.track, p.shortName});
    std::sort(m_lanes.begin(), m_lanes.end(), [](const Lane& a, const Lane& b) {
        return std::tie(a.heat, a.track) < std::tie(b.heat, b.track);
    });
    {
        // Without the blocker every addItem and setCurrentRow would refill the lap grid.
        const QSignalBlocker quiet(LaneList);
        LaneList->clear();
        for (const Lane& l : m_lanes)
            LaneList->addItem(
                tr("Lauf %1, Bahn %2: %3").arg(l.heat).arg(l.track).arg(l.shortName));
        if (m_lanes.empty())
            LaneList->addItem(tr("Keine Durchfahrten gespeichert"));
        // With no passes the placeholder row is shown but not current, so currentLane is null and
        // corrections do nothing.
        LaneList->setCurrentRow(m_lanes.empty() ? -1
                                                : std::clamp(laneRow, 0, int(m_lanes.size()) - 1));
    }
    fillLaps();
    // fillLaps made row 0 current; the remembered lap row replaces it, clamped to the new row
    // count.
    if (lapRow >= 0 && LapGrid->rowCount() > 0)
        LapGrid->setCurrentCell(std::min(lapRow, LapGrid->rowCount() - 1), 0);
    fillCorrections();
}

const TLapAuditDlg::Lane* TLapAuditDlg::currentLane() const {
    const int row = LaneList->currentRow();
    // Null for no selection or a row outside the lane entries.
    return row >= 0 && row < int(m_lanes.size()) ? &m_lanes[size_t(row)] : nullptr;
}

const CorrectedLap* TLapAuditDlg::currentLap() const {
    const int row = LapGrid->currentRow();
    return row >= 0 && row < int(m_laps.laps.size()) ? &m_laps.laps[size_t(row)] : nullptr;
}

void TLapAuditDlg::fillLaps() {
    LapGrid->setRowCount(0);
    m_laps = LaneLaps{};
    const Lane* lane = currentLane();
    if (!lane)
        return;
    // The lane's own passes give its laps; the doubt audit below takes all passes of the heat.
    const std::vector<LapPasses::Row> own =
        RunCorrections::LanePasses(m_passes, lane->heat, lane->track);
    m_laps = CorrectedLaps::Derive(own, LapCorrections::InForce(m_corrections));
    std::vector<LapPasses::Row> heat;
    for (const LapPasses::Row& p : m_passes)
        if (p.heat == lane->heat)
            heat.push_back(p);
    // Judged on the corrected log: a lap put right is no longer doubtful.
    const std::vector<DoubtfulLap> doubtful = LapAudit::Doubtful(
        CorrectedLaps::CorrectedLog(heat, LapCorrections::InForce(m_corrections)),
        m_minimumLapMs, m_thresholds);
    LapGrid->setRowCount(int(m_laps.laps.size()));
    // Only counting laps are numbered: counting, thrown out, counting gives 1, blank, 2.
    int number = 0;
    for (size_t i = 0; i < m_laps.laps.size(); ++i) {
        const CorrectedLap& lap = m_laps.laps[i];
        if (lap.counts())
            ++number;
        QStringList notes;
        // A doubtful contact marks the lap it ends, or a refused one the lap
        // that ended just before it.
        for (const DoubtfulLap& d : doubtful) {
            const LapPasses::Row* pass = nullptr;
            // The doubtful contact is looked up among this lane's passes; one of another lane
            // marks nothing here.
            for (const LapPasses::Row& p : own)
                if (p.seq == d.passSeq)
                    pass = &p;
            if (!pass)
                continue;
            const bool ends = pass->seq == lap.endSeq;
            // A refused contact belongs to the lap just before it: at or after this lap's end and
            // before the next lap's end, or anywhere after the last lap.
            const bool after = !PassCounts(pass->kind) && pass->ticks >= lap.endTicks &&
                               (i + 1 == m_laps.laps.size() ||
                                pass->ticks < m_laps.laps[i + 1].endTicks);
            if (ends || after)
                notes << QStringLiteral("? ") + doubtText(d.why);
        }
        if (lap.estimated)
            notes << tr("geschätzt");
        if (lap.thrownOut)
            notes << tr("gestrichen");
        else if (lap.corrected)
            notes << tr("korrigiert");
        const QString time =
            lap.timed || lap.estimated ? LapTimeText(lap.time()) : QStringLiteral("-");
        LapGrid->setItem(int(i), 0, cell(lap.counts() ? QString::number(number) : QString()));
        LapGrid->setItem(int(i), 1,
                         cell(lap.estimated ? QStringLiteral("~") + time : time));
        LapGrid->setItem(int(i), 2, cell(LapTimeText(lap.endTicks)));
        LapGrid->setItem(int(i), 3, cell(notes.join(QStringLiteral(", "))));
        // Doubt notes are added before any other note, so a leading '?' means the lap is doubtful
        // and the whole row is tinted.
        if (!doubtful.empty() && !notes.isEmpty() && notes.first().startsWith(QLatin1Char('?')))
            for (int c = 0; c < 4; ++c)
                LapGrid->item(int(i), c)->setBackground(QColor(255, 230, 160));
    }
    if (LapGrid->rowCount() > 0)
        LapGrid->setCurrentCell(0, 0);
}

// The selected row is kept; with none selected the last correction becomes current, so 4
// corrections with no selection select row 3.
void TLapAuditDlg::fillCorrections() {
    const int row = CorrectionGrid->currentRow();
    CorrectionGrid->setRowCount(int(m_corrections.size()));
    for (size_t i = 0; i < m_corrections.size(); ++i) {
        const LapCorrections::Row& c = m_corrections[i];
        CorrectionGrid->setItem(int(i), 0, cell(QString::number(c.heat)));
        CorrectionGrid->setItem(int(i), 1, cell(QString::number(c.track)));
        CorrectionGrid->setItem(int(i), 2, cell(c.shortName));
        // What it acted on: the moment of the pass on the heat clock.
        QString what = LapCorrections::VerbText(c.verb);
        // The pass is matched by heat and sequence number, and its time on the heat clock is added
        // in brackets.
        for (const LapPasses::Row& p : m_passes)
            if (p.heat == c.heat && p.seq == c.passSeq)
                what += QStringLiteral(" (") + LapTimeText(p.ticks) + QLatin1Char(')');
        CorrectionGrid->setItem(int(i), 3, cell(what));
        CorrectionGrid->setItem(int(i), 4, cell(c.reason));
        // The status is "rückgängig" for an undone correction, otherwise "gilt" with who made it.
        CorrectionGrid->setItem(int(i), 5,
                                cell(c.undone ? tr("rückgängig") : tr("gilt") +
                                                                     QStringLiteral(" (") +
                                                                     c.who + QLatin1Char(')')));
    }
    if (!m_corrections.empty())
        CorrectionGrid->setCurrentCell(
            std::clamp(row < 0 ? int(m_corrections.size()) - 1 : row, 0,
                       int(m_corrections.size()) - 1),
            0);
}

void TLapAuditDlg::Correct(Verb verb) {
    const Lane* lane = currentLane();
    const CorrectedLap* lap = currentLap();
    if (!m_book || !lane || !lap)
        return;
    // An end sequence of 0 marks a lap ending at a pass made by a split; it can only be undone,
    // not corrected again.
    if (lap->endSeq == 0) {
        ShowNotice(tr("Diese Durchfahrt ist selbst eine Korrektur: machen Sie die Teilung "
                      "rückgängig."));
        return;
    }
    // A reason is required; the focus goes to the box so one can be chosen or typed.
    const QString reason = ReasonBox->currentText().trimmed();
    if (reason.isEmpty()) {
        ShowNotice(tr("Bitte einen Grund wählen oder eingeben."));
        ReasonBox->setFocus(Qt::OtherFocusReason);
        return;
    }
    LapCorrections::Row c;
    c.heat = lane->heat;
    c.track = lane->track;
    c.shortName = lane->shortName;
    c.verb = verb;
    c.passSeq = lap->endSeq;
    c.reason = reason;
    c.who = WhoEdit->text().trimmed();
    // An empty field leaves splitAt as it is, which the label calls the middle of the lap.
    if (verb == Verb::Split) {
        const QString typed = SplitAtEdit->text().trimmed();
        if (!typed.isEmpty()) {
            bool ok = false;
            // Seconds are read in the locale's format and rounded to milliseconds. The point must
            // lie strictly inside the lap: for a lap from 12.000 to 15.500 s, 13.2 gives 13200 and
            // is taken, 12 gives 12000 and is refused.
            const double seconds = QLocale().toDouble(typed, &ok);
            const double ms = ok ? std::round(seconds * 1000.0) : 0.0;
            if (!ok || ms <= lap->startTicks || ms >= lap->endTicks) {
                ShowNotice(tr("Der Zeitpunkt muss innerhalb der Runde liegen (%1 bis %2 s).")
                               .arg(LapTimeText(lap->startTicks), LapTimeText(lap->endTicks)));
                SplitAtEdit->setFocus(Qt::OtherFocusReason);
                return;
            }
            c.splitAt = int32_t(ms);
        }
    }
    // A correction that would change nothing (a lap thrown out twice) is not
    // kept: the list of corrections says what was done to the result.
    {
        // A dry run: the probe is added to the corrections in force with ID -1, and the laps are
        // derived again. If -1 is among notApplied, the correction had no effect and is refused.
        std::vector<LapCorrections::Row> tried = LapCorrections::InForce(m_corrections);
        LapCorrections::Row probe = c;
        probe.corrID = -1;
        tried.push_back(probe);
        const LaneLaps result = CorrectedLaps::Derive(
            RunCorrections::LanePasses(m_passes, lane->heat, lane->track), tried);
        if (std::find(result.notApplied.begin(), result.notApplied.end(), -1) !=
            result.notApplied.end()) {
            ShowNotice(tr("Diese Korrektur ändert nichts an der Runde."));
            return;
        }
    }
    // The lap row is kept across the reload, clamped to the new row count, and the focus returns
    // to the laps for the next key.
    const int row = LapGrid->currentRow();
    if (m_book->Add(c)) {
        SplitAtEdit->clear();
        Reload();
        LapGrid->setCurrentCell(std::min(row, LapGrid->rowCount() - 1), 0);
        LapGrid->setFocus(Qt::OtherFocusReason);
    }
}

void TLapAuditDlg::ToggleUndo() {
    const int row = CorrectionGrid->currentRow();
    // Does nothing without a book or with no correction row selected.
    if (!m_book || row < 0 || row >= int(m_corrections.size()))
        return;
    const LapCorrections::Row& c = m_corrections[size_t(row)];
    // The correction stays in the list; only its undone flag flips, and the reload derives the
    // laps again.
    if (m_book->SetUndone(c.corrID, !c.undone))
        Reload();
}

bool TLapAuditDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return TDialogBase::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Plain means no modifier or only the keypad flag, so Shift+T or Ctrl+S pass on to the grid.
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter in the lane list moves on to that lane's laps.
    if (watched == LaneList && enter && plain) {
        LapGrid->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched == LapGrid && plain) {
        switch (key->key()) {
        case Qt::Key_T:
            Correct(Verb::Split);
            return true;
        case Qt::Key_E:
            Correct(Verb::Remove);
            return true;
        case Qt::Key_S:
            Correct(Verb::ThrowOut);
            return true;
        default:
            break;
        }
    }
    // Enter or Z on a correction undoes it, or restores an undone one.
    if (watched == CorrectionGrid && plain && (enter || key->key() == Qt::Key_Z)) {
        ToggleUndo();
        return true;
    }
    return TDialogBase::eventFilter(watched, event);
}
