/*
 * Runs poppler's pdftotext with -bbox on a PDF file and turns its XHTML output into page sizes and
 * words with their boxes, so tests can check what a printed report shows and where. readPdfWords
 * returns a PdfText whose ok stays false, with error set, when the tool is not found, fails to
 * finish or exits with a non-zero code. Each word gets the number of page elements read before it,
 * so it belongs to the page most recently opened. find and has match whole words exactly.
 */
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <vector>

// The words of a PDF file with their boxes in points, as poppler's
// `pdftotext -bbox` reads them: what a printed page really shows, and how big.
struct PdfWord {
    QString text;
    int page = 0; // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // The box's extent in y, in points; the tests use it as a rough measure of the font size.
    double height() const { return yMax - yMin; }
};

struct PdfText {
    // Set only after pdftotext exited with code 0; otherwise error says why, and it may be empty
    // when the process never started.
    bool ok = false;
    QString error;
    std::vector<PdfWord> words;
    std::vector<QSizeF> pages; // width and height in points

    // Exact, case-sensitive match on a whole word, copied out in the order pdftotext wrote them;
    // an empty vector when the word is absent.
    std::vector<PdfWord> find(const QString& text) const {
        std::vector<PdfWord> found;
        for (const PdfWord& w : words)
            if (w.text == text)
                found.push_back(w);
        return found;
    }
    bool has(const QString& text) const { return !find(text).empty(); }
};

// "&amp;" is replaced last so that an escaped entity such as "&amp;lt;" ends as the text "&lt;"
// and not as "<".
inline QString unescapeXml(QString s) {
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

inline PdfText readPdfWords(const QString& pdfPath) {
    PdfText result;
    // Searches PATH; an empty string means the tool is not there.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        result.error = QStringLiteral("pdftotext (poppler-utils) is not installed");
        return result;
    }
    QProcess p;
    // The output file "-" sends the XHTML to standard output, which is read below.
    p.start(tool, {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    // A timeout of -1 waits as long as the tool runs; waitForFinished is false when the process
    // never started or crashed.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        result.error = QString::fromLocal8Bit(p.readAllStandardError());
        return result;
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // One pass over the output: either a page element (width and height in groups 1 and 2) or a
    // word element (box in groups 3 to 6, text in 7, still XML-escaped); built once for all calls.
    static const QRegularExpression item(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|"
                       "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Group 1 is filled only by a page match.
        if (!m.captured(1).isEmpty()) {
            result.pages.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        // Words seen after the first page element get page 1; a word before any page element would
        // get 0.
        result.words.push_back({unescapeXml(m.captured(7)), int(result.pages.size()),
                                m.captured(3).toDouble(), m.captured(4).toDouble(),
                                m.captured(5).toDouble(), m.captured(6).toDouble()});
    }
    result.ok = true;
    return result;
}
