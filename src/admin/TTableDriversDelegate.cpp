/*
 * Gives each column of the drivers table its own editor: no editor for Inaktiv, a one-letter
 * uppercase field for Grp, and the default editor for all other columns, whose positions come from
 * the model.
 */
#include "TTableDriversDelegate.h"

#include "TTableDriversModel.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

TTableDriversDelegate::TTableDriversDelegate(const TTableDriversModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QWidget* TTableDriversDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    // With no editor, the Inaktiv cell cannot be edited by typing.
    if (index.column() == m_model.modelColumn(TTableDriversModel::Inaktiv))
        return nullptr;
    if (index.column() != m_model.modelColumn(TTableDriversModel::Grp))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = new QLineEdit(parent);
    editor->setAlignment(Qt::AlignCenter);
    editor->setMaxLength(1);
    // The "?" lets the field be emptied to clear the group.
    editor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]?")), editor));
    // textEdited does not fire on setText, so typing "b" shows "B" without looping.
    connect(editor, &QLineEdit::textEdited, editor,
            [editor](const QString& text) { editor->setText(text.toUpper()); });
    return editor;
}

void TTableDriversDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    QStyledItemDelegate::setEditorData(editor, index);
    // A letter typed replaces the group shown.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
}
