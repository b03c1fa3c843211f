/*
 * Helpers the race panels share for fonts sized in pixels, palette colours and keeping a panel's
 * height tied to its width.
 */
#include "PanelStyle.h"

#include <QWidget>
#include <algorithm>

// Adding 36 before dividing by 72 rounds half up: 10 points gives (960 + 36) / 72 = 13 pixels;
// results below 1 become 1.
int PointsToPixels(int points) {
    // Rounded to the nearest pixel, as the font height of the original layout.
    return std::max(1, (points * 96 + 36) / 72);
}

QFont PanelFont(int points) {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(PointsToPixels(points));
    return font;
}

void SetPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(role, colour);
    widget->setPalette(p);
}

int HeightForWidth(int width, double aspect) {
    return static_cast<int>(width / aspect);
}

QSize FollowWidth(QWidget* widget, bool autoSize, const QSize& fixed, double aspect) {
    if (!autoSize) {
        // Resizing only on a difference keeps a resize from re-triggering itself.
        if (widget->size() != fixed)
            widget->resize(fixed);
        return QSize();
    }
    const QSize size(widget->width(), HeightForWidth(widget->width(), aspect));
    if (widget->size() != size)
        widget->resize(size); // re-enters through resizeEvent, harmlessly
    return size;
}
