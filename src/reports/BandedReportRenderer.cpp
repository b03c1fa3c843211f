/*
 * Lays a Report out on A4 pages and paints them. The first page opens with a title band holding
 * the title, a logo at the top right and header lines. Every page has a band of column captions,
 * striped detail rows and a footer with its page number. Text is measured at 72 dpi so that the
 * layout is in points on any device. Pages splits the rows by the room left on each page, and
 * PaintPage recomputes both the split and the title band for the page asked for, so Print and
 * PaintSheet draw the same result.
 */
#include "BandedReportRenderer.h"

#include "DeviceScale.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// Text lines are this many times their point size high.
constexpr double kLineFactor = 1.2;
// In points: cell text is inset by the padding on both sides, and a colour square follows its text
// after a gap; kLogoGapPt separates the logo and the right-hand headers from text beside them.
constexpr double kCellPaddingPt = 3;
constexpr double kSquarePt = 7;
constexpr double kSquareGapPt = 3;
constexpr double kLogoGapPt = 4;
constexpr double kTitleBandGapPt = 8;
const QColor kSilver(192, 192, 192);

// Loaded once; when it cannot be read the image is null, and the band is laid out and painted
// without a logo.
const QImage& logo() {
    static const QImage picture(QStringLiteral(":/pictures/logo.jpg"));
    return picture;
}

// Left edges of the columns and the right edge of the last, in points.
std::vector<double> columnEdges(const Report& report, double widthPt) {
    // Negative widths count as zero, so the edges never fall from left to right; when every width
    // is zero all edges are 0. Example: widths 1 and 3 on 400 pt give edges 0, 100 and 400.
    double total = 0;
    for (const ReportColumn& c : report.Columns)
        total += std::max(0.0, c.Width);
    std::vector<double> edges{0};
    double sum = 0;
    for (const ReportColumn& c : report.Columns) {
        sum += std::max(0.0, c.Width);
        edges.push_back(total > 0 ? widthPt * sum / total : 0);
    }
    return edges;
}

double lineHeight(double pointSize) {
    return pointSize * kLineFactor;
}

void drawCellText(QPainter& painter, const DeviceScale& scale, const ReportColumn& column,
                  const QString& text, const QColor& square, double left, double top, double width,
                  double height) {
    // The padding comes off both sides. A square, drawn only when the column asks for one and the
    // row's colour is valid, also takes its size and gap from the text's room, and the text is
    // elided at the right to what is left.
    const double innerLeft = left + kCellPaddingPt;
    const double innerWidth = std::max(0.0, width - 2 * kCellPaddingPt);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const bool withSquare = column.ColorSquare && square.isValid();
    const double squareSpace = withSquare ? kSquareGapPt + kSquarePt : 0;
    const QString shown = metrics.elidedText(text, Qt::ElideRight,
                                             scale.width(std::max(0.0, innerWidth - squareSpace)));
    if (!withSquare) {
        painter.drawText(scale.rect(innerLeft, top, innerWidth, height),
                         int(column.Align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, shown);
        return;
    }
    // Text and square are placed as one group.
    const double textWidth = scale.toPt(metrics.horizontalAdvance(shown));
    // Text, gap and square are aligned as one group. Example: with an inner width of 100 pt, a 40
    // pt text and 10 pt for the square, the group starts 50 pt in when right-aligned, 25 pt in
    // when centred, and at the left otherwise.
    const double group = textWidth + squareSpace;
    double x = innerLeft;
    if (column.Align & Qt::AlignRight)
        x = innerLeft + innerWidth - group;
    else if (column.Align & Qt::AlignHCenter)
        x = innerLeft + (innerWidth - group) / 2;
    painter.drawText(scale.rect(x, top, textWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
                     shown);
    // The square is centred vertically in the row, outlined with one design pixel of black and
    // filled with the row's colour; save and restore keep the caller's pen and brush.
    const double squareTop = top + (height - kSquarePt) / 2;
    painter.save();
    painter.setPen(scale.pen(Qt::black, BandedReportRenderer::DesignPixelPt));
    painter.setBrush(square);
    painter.drawRect(scale.rect(x + textWidth + kSquareGapPt, squareTop, kSquarePt, kSquarePt));
    painter.restore();
}

} // namespace

BandedReportRenderer::BandedReportRenderer(Report report) : m_report(std::move(report)) {}

// The report's orientation and millimetre margins on A4; this layout's paint rect in points is the
// content area that every other measure here rests on.
QPageLayout BandedReportRenderer::PageLayout() const {
    return QPageLayout(QPageSize(QPageSize::A4), m_report.Orientation, m_report.MarginsMm,
                       QPageLayout::Millimeter);
}

double BandedReportRenderer::contentHeightPt() const {
    return PageLayout().paintRect(QPageLayout::Point).height();
}

double BandedReportRenderer::titleBandHeightPt() const {
    return TitleBandLayout().Height;
}

BandedReportRenderer::TitleBand BandedReportRenderer::TitleBandLayout() const {
    const double widthPt = PageLayout().paintRect(QPageLayout::Point).width();
    TitleBand band;
    // The whole picture within 380 x 70, its proportions kept, at the top
    // right; its box keeps the rows below it free in any case.
    const double logoBoxHeight = LogoHeightDp * DesignPixelPt;
    const QSizeF fitted =
        logo().isNull() ? QSizeF()
                        : QSizeF(logo().size())
                              .scaled(QSizeF(LogoWidthDp * DesignPixelPt, logoBoxHeight),
                                      Qt::KeepAspectRatio);
    // The logo sits at the top right; with no logo the size is empty and the rect has zero width
    // at the right edge.
    band.Logo = QRectF(widthPt - fitted.width(), 0, fitted.width(), fitted.height());

    // What is taken from the right edge in a row span: the logo, and the
    // right-aligned headers stacked under it.
    struct Taken {
        double top, bottom, width;
    };
    // Each entry blocks its width at the right edge for the rows between its top and bottom;
    // room() gives the width left, from the left edge, to a line spanning those rows.
    std::vector<Taken> taken;
    if (!logo().isNull())
        taken.push_back({0, logoBoxHeight, fitted.width() + kLogoGapPt});
    // Right-aligned headers stack from below the logo box whether or not a logo was loaded, so the
    // band is always at least that box plus both gaps high.
    double right = logoBoxHeight + kLogoGapPt;
    band.Headers.resize(m_report.Headers.size());
    for (size_t i = 0; i < m_report.Headers.size(); ++i) {
        const ReportHeaderText& h = m_report.Headers[i];
        if (!h.RightAligned)
            continue;
        // The rect spans the whole width, and the text is right-aligned in it when painted; only
        // its measured width is reserved against left-hand lines.
        band.Headers[i] = {QRectF(0, right, widthPt, lineHeight(h.PointSize)), h.PointSize};
        taken.push_back({right, right + lineHeight(h.PointSize),
                         TextWidthPt(h.Text, h.PointSize, h.Bold) + kLogoGapPt});
        right += lineHeight(h.PointSize);
    }
    auto room = [&](double top, double height) {
        double width = widthPt;
        for (const Taken& t : taken)
            if (top < t.bottom && top + height > t.top)
                width = std::min(width, widthPt - t.width);
        return std::max(0.0, width);
    };

    const double titleHeight = lineHeight(m_report.TitlePointSize);
    const double titleRoom = room(0, titleHeight);
    const double titleWidth = TextWidthPt(m_report.Title, m_report.TitlePointSize, true);
    // A title wider than its room is drawn proportionally smaller: 300 pt wide at 18 pt in 240 pt
    // of room gives 14.4 pt.
    band.Title = {QRectF(0, 0, titleRoom, titleHeight),
                  titleWidth > titleRoom && titleWidth > 0
                      ? m_report.TitlePointSize * titleRoom / titleWidth
                      : m_report.TitlePointSize};
    double left = titleHeight;
    for (size_t i = 0; i < m_report.Headers.size(); ++i) {
        const ReportHeaderText& h = m_report.Headers[i];
        if (h.RightAligned)
            continue;
        const double height = lineHeight(h.PointSize);
        const double width = TextWidthPt(h.Text, h.PointSize, h.Bold);
        // A left-hand header that does not fit beside the logo or a right header, while its row
        // still lies within the logo box, moves below the box.
        if (width > room(left, height) && left < logoBoxHeight)
            left = std::max(left, logoBoxHeight + kLogoGapPt);
        // Still too wide for the page (a portrait one): a little smaller.
        const double roomLeft = room(left, height);
        band.Headers[i] = {QRectF(0, left, roomLeft, height),
                           width > roomLeft && width > 0 ? h.PointSize * roomLeft / width
                                                         : h.PointSize};
        left += height;
    }
    // The band ends below the lower of the two stacks, with a gap before the column captions.
    band.Height = std::max(left, right) + kTitleBandGapPt;
    return band;
}

double BandedReportRenderer::TextWidthPt(const QString& text, double pointSize, bool bold) {
    // Measured at 72 dpi, where a pixel is a point; a little spare for
    // devices whose hinting sets the text a hair wider.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 2835 dots per metre is 72 dpi, so one pixel of this image is one point.
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    QFont font = DeviceScale::Face(false);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return QFontMetricsF(font, &device).horizontalAdvance(text) * 1.03;
}

std::vector<PageRows> BandedReportRenderer::Pages() const {
    // Every page carries the caption band and the footer; the first page also loses the title
    // band. Example: 700 pt of body and 14 pt rows give 50 rows per page, and with a 100 pt title
    // band 600 / 14, about 42.9, for the first page; both are passed unrounded.
    const double body = contentHeightPt() - HeaderBandHeightPt - FooterHeightPt;
    return SplitIntoPages(int(m_report.Rows.size()), (body - titleBandHeightPt()) / RowHeightPt,
                          body / RowHeightPt);
}

bool BandedReportRenderer::Print(QPagedPaintDevice& device) const {
    return PrintPages(device, PageLayout(), PageCount(),
                      [this](QPainter& painter, int page, const QRectF& content) {
                          PaintPage(painter, page, content);
                      });
}

void BandedReportRenderer::PaintSheet(QPainter& painter, int page) const {
    const QPaintDevice* device = painter.device();
    const QRectF inner = PageLayout().paintRect(QPageLayout::Point);
    // Converts the paint rect from points into the device's logical pixels at its dpi; at 96 dpi a
    // 72 pt width becomes 96 pixels.
    const double kx = device->logicalDpiX() / 72.0;
    const double ky = device->logicalDpiY() / 72.0;
    PaintPage(painter, page,
              QRectF(inner.left() * kx, inner.top() * ky, inner.width() * kx, inner.height() * ky));
}

void BandedReportRenderer::PaintPage(QPainter& painter, int page, const QRectF& content) const {
    const std::vector<PageRows> pages = Pages();
    // The page split is recomputed on every call, and a page outside it paints nothing.
    if (page < 0 || page >= int(pages.size()))
        return;
    const DeviceScale scale(painter, content);
    const double widthPt = scale.toPt(content.width());
    const std::vector<double> edges = columnEdges(m_report, widthPt);
    const int columns = int(m_report.Columns.size());
    const QPen thinLine = scale.pen(Qt::black, DesignPixelPt);

    // Lines are drawn without antialiasing, text and the scaled logo with smoothing; the restore
    // at the end returns the caller's painter state.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setBrush(Qt::NoBrush);

    // Title band, first page only.
    double y = 0;
    if (page == 0) {
        const TitleBand band = TitleBandLayout();
        auto draw = [&](const TitleBand::Line& line, const QString& text, bool bold,
                        Qt::Alignment align) {
            painter.setFont(scale.font(line.PointSize, bold));
            const QRectF r = scale.rect(line.Rect.left(), line.Rect.top(), line.Rect.width(),
                                        line.Rect.height());
            const QFontMetricsF metrics(painter.font(), painter.device());
            painter.drawText(r, align | Qt::AlignVCenter,
                             metrics.elidedText(text, Qt::ElideRight, r.width()));
        };
        painter.setPen(Qt::black);
        draw(band.Title, m_report.Title, true, Qt::AlignLeft);
        if (!logo().isNull())
            painter.drawImage(scale.rect(band.Logo.left(), band.Logo.top(), band.Logo.width(),
                                         band.Logo.height()),
                              logo());
        for (size_t i = 0; i < m_report.Headers.size(); ++i) {
            const ReportHeaderText& h = m_report.Headers[i];
            // Headers have the same index in the report and in the band, so each one is drawn in
            // the rect and at the size computed for it.
            draw(band.Headers[i], h.Text, h.Bold, h.RightAligned ? Qt::AlignRight : Qt::AlignLeft);
        }
        y = band.Height;
    }

    // Column header band.
    const double headerTop = y;
    painter.fillRect(scale.rect(0, y, widthPt, HeaderBandHeightPt), m_report.HeaderBackground);
    painter.setPen(thinLine);
    painter.drawLine(QPointF(scale.x(0), scale.y(y)), QPointF(scale.x(widthPt), scale.y(y)));
    painter.drawLine(QPointF(scale.x(0), scale.y(y + HeaderBandHeightPt)),
                     QPointF(scale.x(widthPt), scale.y(y + HeaderBandHeightPt)));
    painter.setPen(Qt::black);
    for (int c = 0; c < columns;) {
        const ReportColumn& column = m_report.Columns[size_t(c)];
        // A caption may span several columns. A CaptionSpan below 1 counts as 1, and a span stops
        // at the last column, so a span of 2 on the last column covers only that column.
        const int end = std::min(columns, c + std::max(1, column.CaptionSpan));
        painter.setFont(scale.font(BodyPointSize, true, column.Italic));
        const double left = edges[size_t(c)] + kCellPaddingPt;
        const double width =
            std::max(0.0, edges[size_t(end)] - edges[size_t(c)] - 2 * kCellPaddingPt);
        painter.drawText(scale.rect(left, y, width, HeaderBandHeightPt),
                         int(column.Align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                         column.Caption);
        c = end;
    }
    y += HeaderBandHeightPt;

    // Detail rows. The row counter starts afresh on every page and counts
    // before each row: odd counts on white, even ones on light grey.
    const PageRows rows = pages[size_t(page)];
    double columnsEnd = y; // the column lines stop above the notes
    for (int i = 0; i < rows.Count; ++i) {
        const ReportRow& row = m_report.Rows[size_t(rows.First + i)];
        // A note writes its first text across the full width, with no background, cells or dotted
        // rule, and does not move columnsEnd.
        if (row.Note) {
            painter.setPen(Qt::black);
            painter.setFont(scale.font(BodyPointSize, false));
            painter.drawText(scale.rect(0, y, widthPt, RowHeightPt),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             row.Texts.value(0));
            y += RowHeightPt;
            continue;
        }
        // The counter is the row's position on the page, notes included, so a note shifts the
        // stripes of the rows after it.
        const int counter = i + 1;
        painter.fillRect(scale.rect(0, y, widthPt, RowHeightPt),
                         counter % 2 == 1 ? QColor(Qt::white) : QColor(AlternateRowRgb));
        painter.setPen(Qt::black);
        for (int c = 0; c < columns; ++c) {
            const ReportColumn& column = m_report.Columns[size_t(c)];
            painter.setFont(
                scale.font(BodyPointSize, column.Bold, column.Italic, column.FixedPitch));
            // A row with fewer texts than columns leaves the remaining cells empty.
            drawCellText(painter, scale, column, c < row.Texts.size() ? row.Texts[c] : QString(),
                         row.Square, edges[size_t(c)], y, edges[size_t(c) + 1] - edges[size_t(c)],
                         RowHeightPt);
        }
        y += RowHeightPt;
        columnsEnd = y;
        painter.setPen(scale.pen(kSilver, DesignPixelPt, Qt::DotLine));
        painter.drawLine(QPointF(scale.x(0), scale.y(y)), QPointF(scale.x(widthPt), scale.y(y)));
    }

    painter.setPen(thinLine);
    // Rules after columns marked LineAfter run from the top of the caption band to the last
    // regular row, so they also cross notes that lie between regular rows.
    for (int c = 0; c < columns; ++c) {
        if (!m_report.Columns[size_t(c)].LineAfter)
            continue;
        const double x = scale.x(edges[size_t(c) + 1]);
        painter.drawLine(QPointF(x, scale.y(headerTop)), QPointF(x, scale.y(columnsEnd)));
    }

    // Page footer at the foot of the page.
    const double footerTop = scale.heightToPt(content.height()) - FooterHeightPt;
    if (m_report.FooterLine) {
        painter.setPen(scale.pen(Qt::black, 2 * DesignPixelPt));
        painter.drawLine(QPointF(scale.x(0), scale.y(footerTop)),
                         QPointF(scale.x(widthPt), scale.y(footerTop)));
    }
    painter.setPen(Qt::black);
    painter.setFont(scale.font(BodyPointSize, false));
    painter.drawText(scale.rect(0, footerTop, widthPt, FooterHeightPt),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Seite %1").arg(page + 1));
    painter.restore();
}
