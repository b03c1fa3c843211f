#pragma once

#include <QColor>
#include <QStringList>

// One detail row of a banded report: a text per column and the colour of the
// square that columns with ColorSquare show (none when invalid). A note (a
// line under the rows, such as a correction made to the result) prints its
// first text across the whole width; CSV writes it in the first column.
struct ReportRow {
    QStringList Texts;
    QColor Square;
    bool Note = false;
};
