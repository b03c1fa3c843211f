/*
 * Lays out a PrintedGrid in points and paints it through a DeviceScale that turns points into the
 * painter's device units. Pages() works out how many rows fit under the page header and the
 * caption row, with the first page also giving up room to TextBefore, and leaves the split to
 * SplitIntoPages. Print() hands the page count and PaintPage to PrintPages. PaintPage recomputes
 * the split on every call, so the same page index always gets the same rows. Each page then gets
 * the header, then the first-page text, the captions, that page's rows and the grid lines.
 */
#include "GridPrinter.h"

#include "DeviceScale.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kLineFactor = 1.2; // a text line is this many times its point size high
constexpr double kHeaderGapPt = 4;
constexpr double kCellPaddingPt = 3;
constexpr double kLinePt = 0.5;
const QColor kCaptionBackground(212, 208, 200); // the grid's title row

double lineHeight(double pointSize) {
    return pointSize * kLineFactor;
}

// Column edges in points, each column's width proportional to its share, with one more edge than
// columns. Example: widths 1, 2, 1 on 400 pt give edges 0, 100, 300, 400. A negative width counts
// as 0, and when every width is 0 all edges are 0.
std::vector<double> columnEdges(const PrintedGrid& grid, double widthPt) {
    double total = 0;
    for (const PrintedGrid::Column& c : grid.Columns)
        total += std::max(0.0, c.Width);
    std::vector<double> edges{0};
    double sum = 0;
    for (const PrintedGrid::Column& c : grid.Columns) {
        sum += std::max(0.0, c.Width);
        edges.push_back(total > 0 ? widthPt * sum / total : 0);
    }
    return edges;
}

void drawCell(QPainter& painter, const DeviceScale& scale, const QString& text, Qt::Alignment align,
              double left, double top, double width) {
    // The padding is taken from both sides. Text too wide for what is left is cut with an
    // ellipsis, measured in device units through the scale.
    const double innerWidth = std::max(0.0, width - 2 * kCellPaddingPt);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, scale.width(innerWidth));
    // Only the column's horizontal alignment is used; text is always centred vertically in the
    // row.
    painter.drawText(scale.rect(left + kCellPaddingPt, top, innerWidth, GridPrinter::RowHeightPt),
                     int(align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, shown);
}

} // namespace

GridPrinter::GridPrinter(PrintedGrid grid) : m_grid(std::move(grid)) {}

QPageLayout GridPrinter::PageLayout() const {
    return QPageLayout(QPageSize(QPageSize::A4), m_grid.Orientation, m_grid.MarginsMm,
                       QPageLayout::Millimeter);
}

double GridPrinter::headerHeightPt() const {
    return lineHeight(HeaderPointSize) + kHeaderGapPt;
}

double GridPrinter::beforeHeightPt() const {
    return m_grid.TextBefore.size() * lineHeight(BodyPointSize);
}

std::vector<PageRows> GridPrinter::Pages() const {
    // Height inside the margins in points. For A4 portrait (about 842 pt) with 2 mm margins this
    // is about 830.5 pt. The body is then about 830.5 − 18.4 − 16 = 796.1 pt, which is about 49.8
    // rows on a page. With three TextBefore lines the first page has (796.1 − 36) / 16, about 47.5
    // rows.
    const double content = PageLayout().paintRect(QPageLayout::Point).height();
    // Below the page header and the captions' row.
    const double body = content - headerHeightPt() - RowHeightPt;
    return SplitIntoPages(int(m_grid.Rows.size()), (body - beforeHeightPt()) / RowHeightPt,
                          body / RowHeightPt);
}

bool GridPrinter::Print(QPagedPaintDevice& device) const {
    return PrintPages(device, PageLayout(), int(Pages().size()),
                      [this](QPainter& painter, int page, const QRectF& content) {
                          PaintPage(painter, page, content);
                      });
}

void GridPrinter::PaintPage(QPainter& painter, int page, const QRectF& content) const {
    // An index outside the computed pages paints nothing.
    const std::vector<PageRows> pages = Pages();
    if (page < 0 || page >= int(pages.size()))
        return;
    const DeviceScale scale(painter, content);
    const double widthPt = scale.toPt(content.width());
    const std::vector<double> edges = columnEdges(m_grid, widthPt);
    const int columns = int(m_grid.Columns.size());

    // Saved here and restored at the end, so the caller's painter keeps its pen, brush, font and
    // hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);

    // Page header, every page.
    painter.setFont(scale.font(HeaderPointSize, true));
    painter.drawText(scale.rect(0, 0, widthPt, lineHeight(HeaderPointSize)),
                     Qt::AlignLeft | Qt::AlignVCenter, m_grid.PageHeaderLeft);
    // Everything below starts under the header line plus a 4 pt gap.
    double y = headerHeightPt();

    // The text before the grid, first page only.
    if (page == 0) {
        painter.setFont(scale.font(BodyPointSize, false));
        for (const QString& line : m_grid.TextBefore) {
            painter.drawText(scale.rect(0, y, widthPt, lineHeight(BodyPointSize)),
                             Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight(BodyPointSize);
        }
    }

    // Captions, then the rows.
    const double top = y;
    painter.fillRect(scale.rect(0, y, widthPt, RowHeightPt), kCaptionBackground);
    painter.setFont(scale.font(BodyPointSize, true));
    for (int c = 0; c < columns; ++c) {
        const PrintedGrid::Column& column = m_grid.Columns[size_t(c)];
        drawCell(painter, scale, column.Caption, column.Align, edges[size_t(c)], y,
                 edges[size_t(c) + 1] - edges[size_t(c)]);
    }
    y += RowHeightPt;
    painter.setFont(scale.font(BodyPointSize, false));
    const PageRows rows = pages[size_t(page)];
    for (int i = 0; i < rows.Count; ++i) {
        const QStringList& row = m_grid.Rows[size_t(rows.First + i)];
        for (int c = 0; c < columns; ++c) {
            const PrintedGrid::Column& column = m_grid.Columns[size_t(c)];
            // A row with fewer texts than columns gets empty cells; texts past the last column are
            // not printed.
            drawCell(painter, scale, c < row.size() ? row[c] : QString(), column.Align,
                     edges[size_t(c)], y, edges[size_t(c) + 1] - edges[size_t(c)]);
        }
        y += RowHeightPt;
    }

    // Grid lines around every cell.
    painter.setPen(scale.pen(Qt::black, kLinePt));
    // Rows.Count + 2 horizontal lines: one above the captions, then one under the captions and
    // under each row.
    for (int line = 0; line <= rows.Count + 1; ++line) {
        const double at = top + line * RowHeightPt;
        painter.drawLine(scale.point(0, at), scale.point(widthPt, at));
    }
    // The last edge equals the full width, so it is moved one device unit inward to fall inside
    // the content area.
    for (double x : edges)
        painter.drawLine(scale.point(std::min(x, widthPt - scale.toPt(1)), top),
                         scale.point(std::min(x, widthPt - scale.toPt(1)), y));
    painter.restore();
}
