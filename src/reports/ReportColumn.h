#pragma once

#include <QString>
#include <Qt>

// One column of a banded report: its caption in the column header band and
// how its cells print. Plain data, part of a Report.
struct ReportColumn {
    QString Caption;
    // Of the caption and of every cell (left, right or centred).
    Qt::Alignment Align = Qt::AlignLeft;
    // Share of the page width, relative to the other columns' widths.
    double Width = 1;
    bool Bold = false;   // cells in bold
    bool Italic = false; // cells and caption in italics
    // A thin vertical line at the right edge, from the header band down to
    // the last row of the page.
    bool LineAfter = false;
    // The row's colour square prints beside the cell's text; text and square
    // are aligned as one.
    bool ColorSquare = false;
    // How many columns the caption spans (one header over several cells).
    // The captions of the columns it covers do not print; they only name
    // those columns in the CSV file.
    int CaptionSpan = 1;
    // Cells in a fixed-pitch font: lines laid out with blanks keep their
    // columns.
    bool FixedPitch = false;

    static ReportColumn Make(const char* caption, Qt::Alignment align, double width,
                             bool bold = false, bool lineAfter = false) {
        ReportColumn c;
        c.Caption = QString::fromUtf8(caption);
        c.Align = align;
        c.Width = width;
        c.Bold = bold;
        c.LineAfter = lineAfter;
        return c;
    }
};
