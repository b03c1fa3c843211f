/*
 * Builds a row of ten tool buttons whose clicks, like the grid's Insert and Ctrl+Delete keys
 * caught by an event filter, all go through Click. Click first ends any open cell editor, then
 * runs the owner's action for the button or the default one inside TDialogBase::Guarded, gives the
 * grid the focus and emits Clicked. The defaults move the current index or call the model's
 * insertRow, removeRow, submit and revert. Until SetView is called, neither the keys nor the
 * defaults do anything.
 */
#include "TDBNavigator.h"

#include "MessageBoxes.h"
#include "TDialogBase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QToolButton>

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    // Both arrays are indexed by Button, so their order must match the enum; the names give object
    // names such as NavFirst.
    static const char* const glyphs[ButtonCount] = {"|◀", "◀", "▶", "▶|", "+",
                                                    "−",  "▲", "✔", "✘",  "↻"};
    static const char* const names[ButtonCount] = {"First",  "Prior", "Next", "Last",   "Insert",
                                                   "Delete", "Edit",  "Post", "Cancel", "Refresh"};
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(glyphs[i]));
        b->setObjectName(QStringLiteral("Nav") + QLatin1String(names[i]));
        // Reached by Tab, not taken by a click: the grid keeps the focus.
        b->setFocusPolicy(Qt::TabFocus);
        layout->addWidget(b);
        m_buttons[size_t(i)] = b;
        // The index is captured by value, so each button keeps its own.
        connect(b, &QToolButton::clicked, this, [this, i] { Click(Button(i)); });
    }
    layout->addStretch();
    Retranslate();
}

void TDBNavigator::SetView(QAbstractItemView* view) {
    // The filter moves from the old view to the new, so only one view feeds keys in.
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = view;
    if (m_view)
        m_view->installEventFilter(this);
}

bool TDBNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked off so that keypad Insert and Delete count like the main keys.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // A key acts only when its button is visible and enabled and the navigator itself is enabled.
    auto offered = [this](Button b) {
        return !button(b)->isHidden() && button(b)->isEnabled() && isEnabled();
    };
    if (key->key() == Qt::Key_Insert && modifiers == Qt::NoModifier && offered(Insert)) {
        Click(Insert);
        return true;
    }
    if (key->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
        // The owner's delete key comes first and asks its own question. Otherwise Delete needs an
        // offered button and a current row; when neither applies, the key passes on unhandled.
        if (m_deleteKey) {
            TDialogBase::Guarded(m_deleteKey);
        } else if (offered(Delete) && m_view->currentIndex().isValid()) {
            // Yes goes through Click, so the owner's Delete action or removeRow runs just as from
            // the button.
            if (AskYesNo(tr("Datensatz wirklich löschen?")))
                Click(Delete);
        } else {
            return QWidget::eventFilter(watched, event);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TDBNavigator::SetAction(Button button, std::function<void()> action) {
    // An empty function restores the default for that button.
    m_actions[size_t(button)] = std::move(action);
}

void TDBNavigator::SetButtonVisible(Button button, bool visible) {
    m_buttons[size_t(button)]->setVisible(visible);
}

QString TDBNavigator::Hint(Button b) {
    switch (b) {
    case First:
        return tr("Erster Datensatz");
    case Prior:
        return tr("Vorheriger Datensatz");
    case Next:
        return tr("Nächster Datensatz");
    case Last:
        return tr("Letzter Datensatz");
    case Insert:
        return tr("Datensatz einfügen");
    case Delete:
        return tr("Datensatz löschen");
    case Edit:
        return tr("Datensatz bearbeiten");
    case Post:
        return tr("Übernehmen");
    case Cancel:
        return tr("Bearbeiten abbrechen");
    case Refresh:
        return tr("Daten aktualisieren");
    }
    return QString();
}

void TDBNavigator::Retranslate() {
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[size_t(i)]->setToolTip(Hint(Button(i)));
}

void TDBNavigator::changeEvent(QEvent* event) {
    // Tooltips are set again on a language change so they follow the active translation.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void TDBNavigator::EndEditor(bool keep) {
    if (!m_view)
        return;
    QWidget* editor = QApplication::focusWidget();
    // Only an editor inside this grid's viewport is ended; focus elsewhere leaves nothing to
    // close.
    if (!editor || !m_view->viewport()->isAncestorOf(editor))
        return;
    if (keep)
        QMetaObject::invokeMethod(m_view, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(
        m_view, "closeEditor", Q_ARG(QWidget*, editor),
        Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

void TDBNavigator::Click(Button b) {
    // A cell still being typed in belongs to the row the button acts on.
    EndEditor(b != Cancel);
    TDialogBase::Guarded([this, b] {
        if (m_actions[size_t(b)])
            m_actions[size_t(b)]();
        else
            RunDefault(b);
    });
    // The grid takes the focus, unless a cell editor the button opened has it.
    QWidget* focus = QApplication::focusWidget();
    if (m_view && !(focus && m_view->viewport()->isAncestorOf(focus)))
        m_view->setFocus();
    // Emitted last, after the action and the focus move.
    emit Clicked(b);
}

void TDBNavigator::RunDefault(Button b) {
    if (!m_view || !m_view->model())
        return;
    QAbstractItemModel* model = m_view->model();
    const QModelIndex current = m_view->currentIndex();
    const int rows = model->rowCount();
    // Navigation keeps the current column, or uses column 0 when there is no current row.
    const int column = current.isValid() ? current.column() : 0;
    auto go = [&](int row) {
        // Targets outside the rows are ignored: Prior on the first row, Next on the last and Last
        // on an empty model (row −1) do nothing.
        if (row >= 0 && row < model->rowCount())
            m_view->setCurrentIndex(model->index(row, column));
    };
    switch (b) {
    case First:
        go(0);
        break;
    case Prior:
        // With no current row, Prior and Next both go to the first row.
        go(current.isValid() ? current.row() - 1 : 0);
        break;
    case Next:
        go(current.isValid() ? current.row() + 1 : 0);
        break;
    case Last:
        go(rows - 1);
        break;
    case Insert: {
        // Inserts below the current row, or appends when there is none; a model that refuses
        // leaves the view untouched.
        const int row = current.isValid() ? current.row() + 1 : rows;
        if (!model->insertRow(row))
            break;
        // The new row is typed from its first editable column.
        int first = 0;
        while (first < model->columnCount() &&
               !(model->flags(model->index(row, first)) & Qt::ItemIsEditable))
            ++first;
        // When no column is editable, column 0 is used.
        m_view->setCurrentIndex(model->index(row, first < model->columnCount() ? first : 0));
        m_view->edit(m_view->currentIndex());
        break;
    }
    case Delete:
        if (current.isValid())
            model->removeRow(current.row());
        break;
    case Edit:
        if (current.isValid())
            m_view->edit(current);
        break;
    case Post:
        // The results of submit and revert are ignored.
        model->submit();
        break;
    case Cancel:
        model->revert();
        break;
    case Refresh:
        // Refresh has no default; only an owner's action gives it an effect.
        break;
    }
}
