/*
 * Splits rows into page ranges and runs the page loop that prints them on a paged device.
 */
#include "PagedPrint.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

std::vector<PageRows> SplitIntoPages(int rows, double firstPageRows, double otherPageRows) {
    // Fractional capacities are truncated and raised to at least 1; e.g. 25 rows with 10.7 and 8.2
    // give pages {0,10}, {10,8}, {18,7}.
    const int firstPage = std::max(1, int(firstPageRows));
    const int otherPages = std::max(1, int(otherPageRows));
    std::vector<PageRows> pages;
    int first = 0;
    do {
        const int count = std::min(rows - first, pages.empty() ? firstPage : otherPages);
        pages.push_back({first, count});
        first += count;
    } while (first < rows);
    return pages;
}

bool PrintPages(QPagedPaintDevice& device, const QPageLayout& layout, int pages,
                const std::function<void(QPainter&, int, const QRectF&)>& paint) {
    device.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The rect is read after setPageLayout and begin, then scaled from points by the device's
    // logical dpi, starting at 0,0.
    const QRectF inner = device.pageLayout().paintRect(QPageLayout::Point);
    const QRectF content(0, 0, inner.width() * device.logicalDpiX() / 72.0,
                         inner.height() * device.logicalDpiY() / 72.0);
    for (int page = 0; page < pages; ++page) {
        // The device is already on its first page, so only later pages call newPage.
        if (page > 0)
            device.newPage();
        paint(painter, page, content);
    }
    return painter.end();
}
