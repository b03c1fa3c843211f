#pragma once

class QWidget;
struct TInterfaceInfo;

// Shows the link state on the main window's panel: caption (when the panel
// has a text property, e.g. a QLabel), background colour and hint.
void ShowInterfaceInfo(QWidget* panel, const TInterfaceInfo& info);
