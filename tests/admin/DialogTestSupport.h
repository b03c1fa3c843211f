#pragma once

#include "MessageBoxes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

// What the tests of the administration's dialogs share: message boxes that
// take notes and answer as told, a click on a grid's cell, and work done
// inside the next modal window.
namespace DialogTestSupport {

inline QStringList& notices() {
    static QStringList list;
    return list;
}
inline bool& answer() {
    static bool yes = true;
    return yes;
}
inline QStringList& questions() {
    static QStringList list;
    return list;
}

inline void hookMessageBoxes() {
    MessageBoxHooks::setNoticeHook([](const QString&, const QString& text) { notices() << text; });
    MessageBoxHooks::setQuestionHook([](const QString&, const QString& text) {
        questions() << text;
        return answer();
    });
}

inline void clickCell(QAbstractItemView* view, int row, int column) {
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// Shows a dialog modeless and makes it the active window, so that keys and
// shortcuts reach it (the offscreen platform activates nothing by itself).
inline bool showActive(QWidget* dialog) {
    dialog->show();
    QApplication::setActiveWindow(dialog);
    return QTest::qWaitForWindowActive(dialog);
}

// Runs `inside` with the modal window that the next step opens; a window
// still open afterwards is closed, so a failed step cannot hang the test.
// Returns a flag that tells whether a modal window came up.
inline std::shared_ptr<bool> duringNextModal(const std::function<void(QDialog&)>& inside) {
    auto seen = std::make_shared<bool>(false);
    QTimer::singleShot(0, [seen, inside] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        *seen = true;
        inside(*d);
        if (d->isVisible())
            d->reject();
    });
    return seen;
}

// Types `text` key by key; letters beyond ASCII come as key events that
// carry their text, as from a keyboard layout that has them.
inline void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types into the widget that has the focus (an open cell editor) and ends
// with Return, as an operator does.
inline void typeIntoFocus(const QString& text) {
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    typeText(w, text);
    QTest::keyClick(w, Qt::Key_Return);
}

} // namespace DialogTestSupport
