#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QAbstractItemView;
class QToolButton;

// The record navigator of every grid of the program: first, previous, next,
// last, insert, delete, edit, post, cancel and refresh, with hints in the
// active language. Owned by the dialog that shows the grid; GUI thread.
//
// It moves the grid's current row itself and inserts, deletes and edits
// through the grid's model; what posting, cancelling and refreshing mean is
// the owner's (handed in with SetAction), as is a different insert or
// delete. Every action runs inside the dialogs' error boundary, and after
// any button the grid takes the focus.
//
// The keyboard reaches it too: its buttons are in the tab order (Space
// presses the focused one), and in the grid Insert inserts a row and
// Ctrl+Delete deletes one after a question, wherever the grid offers these
// buttons (or a delete key of the owner's, which asks its own question).
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int ButtonCount = 10;

    explicit TDBNavigator(QWidget* parent = nullptr);

    void SetView(QAbstractItemView* view);
    void SetAction(Button button, std::function<void()> action);
    // What Ctrl+Delete in the grid does where the navigator has no Delete
    // button (the owner's delete with its own question).
    void SetDeleteKey(std::function<void()> action) { m_deleteKey = std::move(action); }
    void SetButtonVisible(Button button, bool visible);
    QToolButton* button(Button b) const { return m_buttons[size_t(b)]; }
    // Runs what `b` does, as a click would.
    void Click(Button b);

    static QString Hint(Button b);

signals:
    void Clicked(Button button);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunDefault(Button b);
    // Closes a cell editor open in the grid, handing its value to the model
    // when `keep`.
    void EndEditor(bool keep);
    void Retranslate();

    QAbstractItemView* m_view = nullptr;
    std::array<QToolButton*, ButtonCount> m_buttons{};
    std::array<std::function<void()>, ButtonCount> m_actions;
    std::function<void()> m_deleteKey;
};
