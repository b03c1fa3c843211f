#pragma once

#include "PagedPrint.h"
#include "PrintedGrid.h"

#include <QPageLayout>
#include <QRectF>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// Lays out and paints a PrintedGrid on a printer or a PDF file. The layout
// is worked out in points, so every device gets the same pages; fonts and
// lines are turned into device pixels by the device's own logical
// resolution, so they have their printed size on any printer. GUI thread
// (fonts need the application).
class GridPrinter {
public:
    static constexpr double HeaderPointSize = 12;
    static constexpr double BodyPointSize = 10;
    static constexpr double RowHeightPt = 16;

    explicit GridPrinter(PrintedGrid grid);

    const PrintedGrid& grid() const { return m_grid; }
    QPageLayout PageLayout() const;
    // At least one page, so that an empty grid still prints its captions.
    std::vector<PageRows> Pages() const;

    // Gives `device` the page layout and prints every page on it; false when
    // no painter could begin on it.
    bool Print(QPagedPaintDevice& device) const;
    // Page `page` (from 0) into `content`, the area inside the margins in
    // pixels of the painter's device.
    void PaintPage(QPainter& painter, int page, const QRectF& content) const;

private:
    double headerHeightPt() const;
    double beforeHeightPt() const;

    PrintedGrid m_grid;
};
