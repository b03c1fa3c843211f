/*
 * Copies a link state onto a panel widget: the caption through its dynamic text property, an
 * optional background colour, and the hint as its tooltip.
 */
#include "InterfaceInfoView.h"

#include "TInterfaceInfo.h"

#include <QColor>
#include <QPalette>
#include <QVariant>
#include <QWidget>

void ShowInterfaceInfo(QWidget* panel, const TInterfaceInfo& info) {
    if (!panel)
        return;
    panel->setProperty("text", info.Caption);
    if (info.HasColour) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, QColor::fromRgba(info.Colour));
        panel->setPalette(palette);
        panel->setAutoFillBackground(true);
    }
    // Without a hint the tooltip is cleared.
    panel->setToolTip(info.Hint ? TInterfaceInfo::HintText() : QString());
}
