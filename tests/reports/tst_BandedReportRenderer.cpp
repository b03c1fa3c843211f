#include "BandedReportRenderer.h"
#include "PdfWords.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Three columns, the middle one always empty, and `rows` numbered rows.
Report numberedRows(int rows) {
    Report report;
    report.Title = QStringLiteral("T");
    for (const char* caption : {"Nummer", "Leer", "Text"}) {
        ReportColumn c;
        c.Caption = QString::fromLatin1(caption);
        report.Columns.push_back(c);
    }
    for (int i = 1; i <= rows; ++i)
        report.Rows.push_back({{QString::number(i), QString(), QStringLiteral("Zeile%1").arg(i)}, {}});
    return report;
}

// The backgrounds met going down the page at x: W white, G light grey, H the
// header band; lines, dots and text are passed over, repeats folded.
QString backgroundsDown(const QImage& image, int x) {
    QString seen;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb p = image.pixel(x, y) & 0xffffff;
        const QChar c = p == 0xffffff ? 'W' : p == 0xf4f4f4 ? 'G' : p == 0xc8c8c8 ? 'H' : '.';
        if (c != '.' && (seen.isEmpty() || seen.back() != c))
            seen += c;
    }
    return seen;
}

} // namespace

// Pages of a banded report as they come out: the row colours of every page
// on an image, the page breaks in a PDF file.
class tst_BandedReportRenderer : public QObject {
    Q_OBJECT

private slots:
    void everyPageStartsWithAWhiteRow();
    void longReportBreaksIntoPages();
};

void tst_BandedReportRenderer::everyPageStartsWithAWhiteRow() {
    // A first page with an odd number of rows, so that a row counter that
    // ran on over the page break would begin the second page grey.
    Report report = numberedRows(70);
    for (int i = 0; i < 4 && BandedReportRenderer(report).Pages()[0].Count % 2 == 0; ++i)
        report.Headers.push_back({QStringLiteral("Kopf"), 16, true, false});
    const BandedReportRenderer renderer(report);
    const std::vector<PageRows> pages = renderer.Pages();
    QVERIFY(pages.size() >= 3);
    QVERIFY(pages[0].Count % 2 == 1);

    // A sheet of A4 landscape at 100 dpi.
    const int dpi = 100;
    for (int page = 0; page < int(pages.size()); ++page) {
        QImage sheet(qRound(297 / 25.4 * dpi), qRound(210 / 25.4 * dpi), QImage::Format_RGB32);
        sheet.setDotsPerMeterX(qRound(dpi / 0.0254));
        sheet.setDotsPerMeterY(qRound(dpi / 0.0254));
        sheet.fill(Qt::white);
        {
            QPainter painter(&sheet);
            renderer.PaintSheet(painter, page);
        }
        // Down the middle of the empty column: white above the header band,
        // then the rows from white on, then the empty page (white).
        QString expected = QStringLiteral("WH");
        for (int row = 0; row < pages[size_t(page)].Count; ++row)
            expected += row % 2 == 0 ? 'W' : 'G';
        if (!expected.endsWith('W'))
            expected += 'W';
        QCOMPARE(backgroundsDown(sheet, sheet.width() / 2), expected);
    }
}

void tst_BandedReportRenderer::longReportBreaksIntoPages() {
    const int rows = 70;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        QVERIFY(BandedReportRenderer(numberedRows(rows)).Print(writer));
    }
    const PdfText pdf = readPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QVERIFY(pdf.pages.size() >= 3);

    // Every row once, in order, each above its page's footer; the column
    // headers and the page number on every page.
    int lastPage = 1;
    double lastY = 0;
    for (int i = 1; i <= rows; ++i) {
        const std::vector<PdfWord> row = pdf.find(QStringLiteral("Zeile%1").arg(i));
        QCOMPARE(row.size(), size_t(1));
        QVERIFY(row[0].page > lastPage || (row[0].page == lastPage && row[0].yMin > lastY));
        const std::vector<PdfWord> footer = pdf.find(QStringLiteral("Seite"));
        QVERIFY(row[0].yMax < footer[size_t(row[0].page - 1)].yMin);
        lastPage = row[0].page;
        lastY = row[0].yMin;
    }
    QCOMPARE(lastPage, int(pdf.pages.size()));
    for (int page = 1; page <= int(pdf.pages.size()); ++page) {
        int headers = 0;
        for (const PdfWord& w : pdf.find(QStringLiteral("Nummer")))
            headers += w.page == page;
        QCOMPARE(headers, 1);
        bool numbered = false;
        for (const PdfWord& w : pdf.find(QString::number(page)))
            numbered |= w.page == page && w.yMin > pdf.find(QStringLiteral("Seite"))[0].yMin - 1;
        QVERIFY2(numbered, qPrintable(QString::number(page)));
    }
}

QTEST_MAIN(tst_BandedReportRenderer)
#include "tst_BandedReportRenderer.moc"
