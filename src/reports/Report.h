#pragma once

#include "ReportColumn.h"
#include "ReportHeaderText.h"
#include "ReportRow.h"

#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <vector>

// A printed report as data: what its title band, column header band, detail
// rows and page footer show, and its page set-up. The report builders fill
// it; BandedReportRenderer paints it, ReportCsv writes its rows. Plain value,
// no thread ties.
struct Report {
    QString Title;
    double TitlePointSize = 40;
    std::vector<ReportHeaderText> Headers;
    std::vector<ReportColumn> Columns;
    std::vector<ReportRow> Rows;

    // A4 always.
    QPageLayout::Orientation Orientation = QPageLayout::Landscape;
    // Left, top, right, bottom in millimetres.
    QMarginsF MarginsMm{25.4, 12.7, 25.4, 12.7};
    // Background of the column header band: the classic scroll-bar grey by
    // default.
    QColor HeaderBackground{200, 200, 200};
    // A 2-pixel line above the page footer.
    bool FooterLine = true;
    // Name of the print job and the suggested file name.
    QString DocName;
};
