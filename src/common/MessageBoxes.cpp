/*
 * Shows notices and yes/no questions as modal boxes, or passes them to hooks that tests set
 * instead, and turns caught exceptions into notices. Each box first clears every override cursor
 * and takes the active modal dialog as its parent, else the active window. ReportError prefers a
 * DisplayedError's own message and otherwise puts the demangled type name in front of what().
 */
#include "MessageBoxes.h"

#include "DisplayedError.h"

#include <QApplication>
#include <QMessageBox>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {
MessageBoxHooks::NoticeHook g_noticeHook = nullptr;
MessageBoxHooks::QuestionHook g_questionHook = nullptr;

void restoreCursor() {
    // Override cursors stack, so restoring only once would drop just the top one.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QWidget* boxParent() {
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                             : QApplication::activeWindow();
}
} // namespace

void MessageBoxHooks::setNoticeHook(NoticeHook hook) { g_noticeHook = hook; }
void MessageBoxHooks::setQuestionHook(QuestionHook hook) { g_questionHook = hook; }

void ShowNotice(const QString& text, const QString& caption) {
    restoreCursor();
    const QString title = caption.isEmpty() ? QStringLiteral("Hinweis") : caption;
    if (g_noticeHook) {
        // With a hook set, no box and no modal loop is created.
        g_noticeHook(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, boxParent());
    box.exec();
}

bool AskYesNo(const QString& text, const QString& caption) {
    restoreCursor();
    const QString title = caption.isEmpty() ? QStringLiteral("Frage:") : caption;
    if (g_questionHook)
        return g_questionHook(title, text);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    boxParent());
    // Enter answers Yes and Esc answers No.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString ErrorTypeName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free. When it fails (status not 0), the
    // mangled name is shown as it is.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

void ReportError(const std::exception& error) {
    if (const auto* shown = dynamic_cast<const DisplayedError*>(&error)) {
        ShowNotice(shown->message());
        return;
    }
    ShowNotice(ErrorTypeName(error) + QLatin1Char(' ') + QString::fromLocal8Bit(error.what()));
}

void ReportCurrentError() {
    try {
        // Rethrows the exception being handled, so this must be called inside a catch block; with
        // none active, throw calls std::terminate.
        throw;
    } catch (const std::exception& e) {
        ReportError(e);
    } catch (...) {
        ShowNotice(QStringLiteral("Unknown error"));
    }
}
