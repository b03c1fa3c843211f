#pragma once

#include <QPageLayout>
#include <QRectF>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// What the report renderer and the grid printer share: the split of their
// rows into pages and the loop that prints the pages on a printer or PDF.

// The rows one page prints: index of the first and how many.
struct PageRows {
    int First = 0;
    int Count = 0;
};

// `rows` rows, `firstPage` of them on the first page and `otherPages` on each
// further one (at least one a page, however small the paper). Always at
// least one page, so that nothing still prints its title and captions.
std::vector<PageRows> SplitIntoPages(int rows, double firstPageRows, double otherPageRows);

// Gives `device` the page layout and paints pages 0 to pages - 1 on it, each
// into the area inside the margins in the device's pixels (the painter's
// origin there). False when no painter could begin on it (a PDF file that
// cannot be written, a printer that refuses).
bool PrintPages(QPagedPaintDevice& device, const QPageLayout& layout, int pages,
                const std::function<void(QPainter&, int page, const QRectF& content)>& paint);
