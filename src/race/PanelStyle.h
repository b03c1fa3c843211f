#pragma once

#include <QFont>
#include <QPalette>
#include <QSize>

class QWidget;

// Shared look and sizing of the race display's panels (lane panel, clock).

// The panels were laid out in pixels with fonts given in points at 96 dots
// per inch. Turning the points into pixels here keeps the text in proportion
// to the pixel geometry whatever DPI the screen reports.
int PointsToPixels(int points);

// Bold "Arial" (Liberation Sans where Arial is missing) at `points`.
QFont PanelFont(int points);

void SetPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// Height of a panel of `width` whose width / height is `aspect`, truncated.
int HeightForWidth(int width, double aspect);

// The panels' sizing rule. With autoSize the height follows the width: sets
// it and returns the size to lay the panel out for. Without, forces `fixed`
// and returns an invalid size: the elements keep their places.
QSize FollowWidth(QWidget* widget, bool autoSize, const QSize& fixed, double aspect);
