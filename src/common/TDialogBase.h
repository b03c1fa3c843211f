#pragma once

#include <QDialog>
#include <functional>
#include <utility>

class QAction;
class QKeyEvent;

// Base of the program's dialogs. Owned by whoever creates the dialog (the
// main window creates them once and keeps them); GUI thread only.
//
// It gives every dialog three things the program wants everywhere:
// - F4 switches track power while the dialog is open (ActionF4, calling the
//   toggle the main window hands in);
// - a language switch reaches RetranslateUi() of every open or hidden dialog;
// - Guarded() is the boundary of a slot: an exception (a database error, a
//   conversion error, anything else) becomes ReportError's box and never
//   leaves the slot, which Qt does not allow.
class TDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit TDialogBase(QWidget* parent = nullptr);

    // What F4 does in this dialog; without a toggle, nothing.
    void SetPowerToggle(std::function<void()> toggle) { m_powerToggle = std::move(toggle); }
    void ActionF4Execute();

    // Runs `work`; an exception is reported and ends the work. Returns
    // whether the work ran to its end.
    template <class Work> static bool Guarded(Work&& work) {
        try {
            std::forward<Work>(work)();
            return true;
        } catch (...) {
            ReportCaught();
            return false;
        }
    }

    QAction* ActionF4 = nullptr;

protected:
    // Sets every caption of the active language; called on a language change.
    virtual void RetranslateUi() {}
    // For dialogs without a default button: Enter (or the keypad's) on the
    // push button that has the focus presses it, as Space does. True when
    // the key was taken.
    bool EnterPressesFocusedButton(const QKeyEvent* event);
    void changeEvent(QEvent* event) override;

private:
    static void ReportCaught();

    std::function<void()> m_powerToggle;
};
