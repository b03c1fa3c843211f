/*
 * Wires a driver table model into its grid and navigator. Grid columns that none of the model's
 * four driver columns maps to are hidden, such as TourID or the counters. A refusal from the
 * model's setData reaches the user as a notice box. Post, Cancel and Refresh on the navigator act
 * on the model's pending edits.
 */
#include "DriverGrid.h"

#include "MessageBoxes.h"
#include "TDBNavigator.h"
#include "TDriverTableModel.h"

#include <QTableView>

void BindDriverGrid(QTableView* grid, TDBNavigator* navigator, TDriverTableModel* model) {
    grid->setModel(model);
    // A grid column stays visible only when modelColumn() of some driver column equals its index.
    for (int c = 0; c < model->columnCount(); ++c) {
        bool shown = false;
        for (int k = 0; k < TDriverTableModel::ColumnCount; ++k)
            shown = shown || model->modelColumn(TDriverTableModel::Column(k)) == c;
        grid->setColumnHidden(c, !shown);
    }
    // Queued: the refusal comes from inside the grid's editor.
    QObject::connect(
        model, &TDriverTableModel::Refused, grid, [](const QString& why) { ShowNotice(why); },
        Qt::QueuedConnection);
    navigator->SetAction(TDBNavigator::Post, [model] {
        if (model->isDirty())
            model->post();
    });
    navigator->SetAction(TDBNavigator::Cancel, [model] { model->revertAll(); });
    // revertAll() comes first so that select() rereads the rows without pending edits getting in
    // the way.
    navigator->SetAction(TDBNavigator::Refresh, [model] {
        model->revertAll();
        model->select();
    });
}
