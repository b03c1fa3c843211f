/*
 * Routes the link's notices and yes/no questions to the program's message boxes.
 */
#include "LinkMessageBoxes.h"

#include "MessageBoxes.h"
#include "TInterfaceLink.h"

void UseMessageBoxes(TInterfaceLink& link) {
    link.SetNoticeHandler([](const QString& text) { ShowNotice(text); });
    link.SetQuestionHandler([](const QString& text) { return AskYesNo(text); });
}
