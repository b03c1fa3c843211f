#pragma once

#include "Report.h"
#include "TableReportInput.h"

#include <QLocale>

// What the five table reports share: the printing time at the right of the
// title band, the grey header band of the standings, the run header texts.
// Stateless helpers.
class TableReportLayout {
public:
    static ReportHeaderText Bold16(const QString& text) { return {text, 16, true, false}; }
    static ReportHeaderText Right12(const QString& text) { return {text, 12, false, true}; }
    static ReportHeaderText PrintedAt(const TableReportInput& in) {
        const QDateTime at = in.PrintedAt.isValid() ? in.PrintedAt : QDateTime::currentDateTime();
        return Right12(QLocale().toString(at, QLocale::ShortFormat));
    }
    // The standings print wider: narrower side margins and a light grey
    // column header band.
    static void Standings(Report& report) {
        report.MarginsMm = QMarginsF(12.7, 12.7, 12.7, 12.7);
        report.HeaderBackground = QColor(217, 221, 219);
        report.FooterLine = false;
    }
};
