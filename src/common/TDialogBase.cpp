/*
 * Gives the program's dialogs an F4 action that runs a power toggle handed in from outside, a
 * retranslation hook fired by Qt's LanguageChange event, and a key helper that lets Enter click
 * the focused push button.
 */
#include "TDialogBase.h"

#include "MessageBoxes.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

TDialogBase::TDialogBase(QWidget* parent) : QDialog(parent) {
    ActionF4 = new QAction(this);
    ActionF4->setObjectName(QStringLiteral("ActionF4"));
    ActionF4->setShortcut(QKeySequence(Qt::Key_F4));
    // Window context makes F4 fire wherever the focus sits inside this dialog, not only on one
    // widget.
    ActionF4->setShortcutContext(Qt::WindowShortcut);
    addAction(ActionF4);
    connect(ActionF4, &QAction::triggered, this, &TDialogBase::ActionF4Execute);
}

void TDialogBase::ActionF4Execute() {
    Guarded([this] {
        if (m_powerToggle)
            m_powerToggle();
    });
}

void TDialogBase::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    // RetranslateUi runs before the base class sees the event.
    QDialog::changeEvent(event);
}

void TDialogBase::ReportCaught() {
    ReportCurrentError();
}

bool TDialogBase::EnterPressesFocusedButton(const QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter arrives with KeypadModifier, so only that modifier is ignored;
    // Shift+Enter and the like stay unhandled.
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (!button)
        return false;
    button->click();
    return true;
}
