#pragma once

class TInterfaceLink;

// Lets the link ask and tell the operator through the program's message
// boxes (ShowNotice, AskYesNo).
void UseMessageBoxes(TInterfaceLink& link);
