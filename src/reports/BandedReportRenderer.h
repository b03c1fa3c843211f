#pragma once

#include "PagedPrint.h"
#include "Report.h"

#include <QPageLayout>
#include <QRectF>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// Lays out and paints a Report on any paint device: a printer or a PDF file
// (Print), an image standing for one sheet (PaintSheet). Title band on the
// first page, column header band on every page, detail rows in alternating
// colours, page footer "Seite n".
//
// The layout is worked out in points, so every device gets the same pages
// and the same row breaks; painting turns points into device pixels by the
// device's own logical resolution. Fonts and lines therefore have their
// printed size on a 1200 dpi printer as on the screen preview.
//
// Holds its own copy of the report; GUI thread (fonts and images need the
// application).
class BandedReportRenderer {
public:
    // The design pixel of the report layouts (logo, footer line): 1/96 inch.
    static constexpr double DesignPixelPt = 0.75;
    static constexpr double BodyPointSize = 10;
    static constexpr double RowHeightPt = 16;
    static constexpr double HeaderBandHeightPt = 18;
    static constexpr double FooterHeightPt = 18;
    static constexpr int LogoWidthDp = 380;
    static constexpr int LogoHeightDp = 70;
    // Background of every second row of a page.
    static constexpr QRgb AlternateRowRgb = 0xfff4f4f4;

    explicit BandedReportRenderer(Report report);

    const Report& report() const { return m_report; }
    // A4 in the report's orientation, with its margins.
    QPageLayout PageLayout() const;
    // The pages and their rows; always at least one page, so that an empty
    // report still prints its title and column headers.
    std::vector<PageRows> Pages() const;
    int PageCount() const { return int(Pages().size()); }

    // Gives `device` the report's page layout and prints every page on it.
    // False when no painter could begin on it (a PDF file that cannot be
    // written, a printer that refuses).
    bool Print(QPagedPaintDevice& device) const;
    // Paints page `page` (from 0) on a device that stands for the whole sheet
    // (an image of A4 at some resolution): the margins are left free.
    void PaintSheet(QPainter& painter, int page) const;
    // Paints page `page` into `content`, the area inside the margins, in
    // device pixels of the painter's device.
    void PaintPage(QPainter& painter, int page, const QRectF& content) const;

    // Where the first page's title band puts its texts, in points from the
    // top left of the content. A text never runs under the logo or into a
    // right-aligned header: a title longer than the room beside the logo is
    // set smaller; a left-aligned header that does not fit beside the logo
    // goes below it (and the headers after it follow), and is set smaller
    // when even the page's width is too narrow for it.
    struct TitleBand {
        struct Line {
            QRectF Rect; // the room the text may take
            double PointSize = 0;
        };
        Line Title;
        std::vector<Line> Headers; // in the order of the report's headers
        QRectF Logo;
        double Height = 0;
    };
    TitleBand TitleBandLayout() const;
    // The width of a line of text of the title band in points.
    static double TextWidthPt(const QString& text, double pointSize, bool bold);

private:
    double titleBandHeightPt() const;
    double contentHeightPt() const;

    Report m_report;
};
