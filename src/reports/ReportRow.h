#pragma once

#include <QColor>
#include <QStringList>

// One detail row of a banded report: a text per column and the colour of the
// square that columns with ColorSquare show (none when invalid).
struct ReportRow {
    QStringList Texts;
    QColor Square;
};
