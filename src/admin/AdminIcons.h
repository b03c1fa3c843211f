#pragma once

#include <QIcon>

// Drawn here rather than taken from a font or an icon theme: a track-side PC
// may have neither the printer glyph nor a theme, and an empty box on the
// print button tells the operator nothing.
QIcon PrinterIcon();
