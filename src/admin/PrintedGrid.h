#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <Qt>
#include <vector>

// A data grid as printed by the grid printer of the race table dialog: a
// page header on every page (left, Arial bold 12 points), lines of text
// before the grid on the first page, the column captions on every page and
// the rows with their grid lines, the columns fitted to the page width, in
// colour, A4 with margins of 2 mm. Plain data, filled by the window that
// shows the grid and painted by GridPrinter.
struct PrintedGrid {
    struct Column {
        QString Caption;
        Qt::Alignment Align = Qt::AlignLeft;
        double Width = 1; // share of the page width, relative to the others
    };
    QString PageHeaderLeft;
    QStringList TextBefore;
    std::vector<Column> Columns;
    std::vector<QStringList> Rows;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QMarginsF MarginsMm{2, 2, 2, 2};
};
