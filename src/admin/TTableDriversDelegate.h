#pragma once

#include <QStyledItemDelegate>

class TTableDriversModel;

// The cell editors of a race table's drivers grid: the group takes one
// letter (upper case as it is typed) and replaces the one shown, the
// inactive flag is only a check box (no editor), the other columns get the
// editors their values ask for. Owned by the grid it edits; GUI thread.
class TTableDriversDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TTableDriversDelegate(const TTableDriversModel& model, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

private:
    const TTableDriversModel& m_model;
};
