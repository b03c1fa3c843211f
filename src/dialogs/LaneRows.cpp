/*
 * Builds the shared lane grid of the lane dialogs: a head row, then one row per lane with label,
 * name field and tick. ShowLaneInUse later greys out the field and tick of a lane that is not in
 * use.
 */
#include "LaneRows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int NameLength = 12;
} // namespace

QGridLayout* BuildLaneRows(QGroupBox* box, QLabel*& nameHead, QLabel*& activeHead,
                           std::array<QLabel*, LaneRowCount>& labels,
                           std::array<QLineEdit*, LaneRowCount>& edits,
                           std::array<QCheckBox*, LaneRowCount>& ticks) {
    // Passing the box makes this grid the box's layout.
    auto* grid = new QGridLayout(box);
    nameHead = new QLabel(box);
    activeHead = new QLabel(box);
    grid->addWidget(nameHead, 0, 1);
    grid->addWidget(activeHead, 0, 2);
    for (size_t i = 0; i < LaneRowCount; ++i) {
        // Row 0 holds the heads, so lane i sits on row i + 1.
        const int row = int(i) + 1;
        labels[i] = new QLabel(box);
        edits[i] = new QLineEdit(box);
        edits[i]->setMaxLength(NameLength);
        edits[i]->setAutoFillBackground(true);
        ticks[i] = new QCheckBox(box);
        // The buddy lets the label's shortcut move focus to the name field.
        labels[i]->setBuddy(edits[i]);
        grid->addWidget(labels[i], row, 0);
        grid->addWidget(edits[i], row, 1);
        grid->addWidget(ticks[i], row, 2, Qt::AlignHCenter);
    }
    // Only the name column takes spare width.
    grid->setColumnStretch(1, 1);
    return grid;
}

// Lanes in use get white explicitly rather than keeping the palette's own base colour.
void ShowLaneInUse(QLineEdit* edit, QCheckBox* tick, bool used, const QColor& unusedBase) {
    edit->setEnabled(used);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, used ? QColor(Qt::white) : unusedBase);
    edit->setPalette(palette);
    tick->setEnabled(used);
}
