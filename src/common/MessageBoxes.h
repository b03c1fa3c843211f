#pragma once

#include <QString>
#include <exception>

class QWidget;

// Modal boxes used by every window. The caption defaults to "Hinweis" and
// "Frage:". Both first restore the normal mouse cursor so a busy cursor set by
// the caller does not linger over the box.
void ShowNotice(const QString& text, const QString& caption = QString());
bool AskYesNo(const QString& text, const QString& caption = QString());

// Shows a caught error: a DisplayedError (a database error) with its message
// alone, anything else as "<type name> <message>".
void ReportError(const std::exception& error);
// For code that catches with `catch (...)`: reports the current exception.
void ReportCurrentError();

// Tests replace the boxes so that no modal loop blocks them. The hooks get
// the icon kind ('i' notice, '?' question), the caption and the text; the
// question hook returns the answer.
namespace MessageBoxHooks {
using NoticeHook = void (*)(const QString& caption, const QString& text);
using QuestionHook = bool (*)(const QString& caption, const QString& text);
void setNoticeHook(NoticeHook hook);
void setQuestionHook(QuestionHook hook);
} // namespace MessageBoxHooks

// The type name shown for a non-database error (demangled where possible).
QString ErrorTypeName(const std::exception& error);
