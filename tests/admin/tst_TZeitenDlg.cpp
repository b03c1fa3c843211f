/*
 * Tests the lap-time window TZeitenDlg by driving its widgets with QTest mouse and key events.
 * Each test builds a dialog, installs hooks in place of the lane count, print dialog, track power
 * and save dialog, then fills the viewer with the sample Log through SetViewerLines and shows it.
 * Lane buttons T[0] to T[8] and the Doubtful toggle narrow ViewerLines while FullLog keeps every
 * line. Printing is redirected to a PDF that the poppler tools and readPdfWords read back, and the
 * pass-log export is compared byte by byte.
 */
#include "PdfWords.h"
#include "TZeitenDlg.h"

#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// A log of four lanes as the main window writes it, with one line that
// names no lane (it belongs to "Alle" only).
const QStringList Log{
    "Track 1 [AAA         ]:    1.Lap   5.000 sec =   7.20 km/h",
    "Track 3 [CCC         ]:    1.Lap   5.210 sec =   6.91 km/h",
    "Track 2 [BBB         ]:    1.Lap   5.530 sec =   6.51 km/h",
    "Track 3 [CCC         ]:    2.Lap   4.980 sec =   7.23 km/h",
    "Track [---]: Neustart",
    "Track 1 [AAA         ]:    2.Lap   5.120 sec =   7.03 km/h",
    "Track 2 [BBB         ]:    2.Lap   5.300 sec =   6.79 km/h",
};

// Builds an expected view from Log indexes; for example, lane 3 is {1, 3}.
QStringList linesOf(std::initializer_list<int> indexes) {
    QStringList lines;
    for (int i : indexes)
        lines << Log[i];
    return lines;
}

// The text of a PDF file, one entry per non-empty line, blanks simplified.
QStringList pdfLines(const QString& file) {
    QProcess p;
    // "-" makes pdftotext write to standard output, and -layout keeps each log line on a single
    // text line.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {QStringLiteral("<pdftotext failed>")};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QString s = line.simplified();
        if (!s.isEmpty())
            lines << s;
    }
    return lines;
}

QString pdfTitle(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Title:")))
            return line.mid(6).trimmed();
    return {};
}

// The expected lines are simplified the same way pdfLines simplifies the extracted text, so
// padding inside the brackets does not matter.
QStringList simplified(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines)
        out << line.simplified();
    return out;
}
} // namespace

class tst_TZeitenDlg : public QObject {
    Q_OBJECT
private slots:
    void showingEnablesLanesAndPutsAlleDown();
    void laneButtons_data();
    void laneButtons();
    void printing_data();
    void printing();
    void f4SwitchesTrackPower();
    void doubtfulLapsMarkedAndFiltered();
    void passLogSavedAsCsv();

private:
    // Fills the viewer as the main window does and shows the window.
    void open(TZeitenDlg& dlg, const QStringList& log = Log);
};

void tst_TZeitenDlg::open(TZeitenDlg& dlg, const QStringList& log) {
    dlg.SetViewerLines(log);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
}

void tst_TZeitenDlg::showingEnablesLanesAndPutsAlleDown() {
    TZeitenDlg dlg;
    int lanes = 4;
    // lanes is captured by reference, so setting it to 6 before the second showing checks that the
    // source is asked again each time the window is shown.
    dlg.SetActiveTracksSource([&lanes] { return lanes; });
    open(dlg);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Rundenzeiten"));
    QVERIFY(QFontInfo(dlg.Liste->font()).fixedPitch());
    QCOMPARE(dlg.Liste->font().pixelSize(), 13);
    QVERIFY(dlg.Liste->isReadOnly());
    QCOMPARE(dlg.ViewerLines(), Log);
    for (int k = 0; k <= 8; ++k)
        QCOMPARE(dlg.T[size_t(k)]->isEnabled(), k <= 4);
    QVERIFY(dlg.T[0]->isChecked());

    // A disabled lane button cannot be chosen.
    QTest::mouseClick(dlg.T[6], Qt::LeftButton);
    QVERIFY(dlg.T[0]->isChecked());
    QCOMPARE(dlg.ViewerLines(), Log);

    // Lane 3 chosen, then "Zurück": the next showing starts at "Alle" again,
    // with the lanes in use at that time.
    QTest::mouseClick(dlg.T[3], Qt::LeftButton);
    QVERIFY(dlg.T[3]->isChecked() && !dlg.T[0]->isChecked());
    // OkBtn hides the window with an Accepted result.
    QTest::mouseClick(dlg.OkBtn, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    lanes = 6;
    open(dlg);
    QVERIFY(dlg.T[0]->isChecked() && !dlg.T[3]->isChecked());
    QCOMPARE(dlg.ViewerLines(), Log);
    for (int k = 1; k <= 8; ++k)
        QCOMPARE(dlg.T[size_t(k)]->isEnabled(), k <= 6);

    // Enter closes the window too.
    QTest::keyClick(&dlg, Qt::Key_Return);
    QVERIFY(!dlg.isVisible());
}

void tst_TZeitenDlg::laneButtons_data() {
    QTest::addColumn<QList<int>>("pressed");
    QTest::addColumn<QStringList>("shown");
    // The "Track [---]" line names no lane, so every lane view leaves it out: lane 1 gives only
    // indexes 0 and 5.
    QTest::newRow("lane 3") << QList<int>{3} << linesOf({1, 3});
    QTest::newRow("lane 3, then Alle") << QList<int>{3, 0} << Log;
    QTest::newRow("lane 2, then lane 1") << QList<int>{2, 1} << linesOf({0, 5});
    // Lane 4 is enabled but has no lines, so its view is empty until Alle is chosen again.
    QTest::newRow("lane without laps") << QList<int>{4} << QStringList{};
    QTest::newRow("lane without laps, then Alle") << QList<int>{4, 0} << Log;
}

void tst_TZeitenDlg::laneButtons() {
    QFETCH(QList<int>, pressed);
    QFETCH(QStringList, shown);
    TZeitenDlg dlg;
    dlg.SetActiveTracksSource([] { return 4; });
    open(dlg);
    for (int k : pressed) {
        // Keyboard for the lanes, the mouse for "Alle": both are the operator's ways.
        if (k == 0) {
            QTest::mouseClick(dlg.T[0], Qt::LeftButton);
        } else {
            // Focus is set first so that the Space key reaches that button.
            dlg.T[size_t(k)]->setFocus();
            QTest::keyClick(dlg.T[size_t(k)], Qt::Key_Space);
        }
        QVERIFY(dlg.T[size_t(k)]->isChecked());
    }
    QCOMPARE(dlg.ViewerLines(), shown);
    // Filtering never changes the full log.
    QCOMPARE(dlg.FullLog(), Log);
}

void tst_TZeitenDlg::printing_data() {
    QTest::addColumn<int>("lane");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("Alle") << 0 << true << Log;
    QTest::newRow("lane 2") << 2 << true << linesOf({2, 6});
    QTest::newRow("lane without laps: empty document") << 4 << true << QStringList{};
    // The print hook returns false here, so no file may be written, although the hook is still
    // called once.
    QTest::newRow("cancelled") << 1 << false << QStringList{};
}

void tst_TZeitenDlg::printing() {
    QFETCH(int, lane);
    QFETCH(bool, confirmed);
    QFETCH(QStringList, printed);
    // Without both tools the printed document cannot be read back, so the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdftotext and pdfinfo (poppler-utils) read the printed document");

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    TZeitenDlg dlg;
    int asked = 0;
    int resolution = 0;
    // The hook stands in for the print dialog: it records the printer's resolution and sends the
    // output to the temporary PDF.
    dlg.SetPrintDialog([&](QPrinter& printer) {
        ++asked;
        resolution = printer.resolution();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return confirmed;
    });
    open(dlg);
    QTest::mouseClick(dlg.T[size_t(lane)], Qt::LeftButton);
    QTest::mouseClick(dlg.Print, Qt::LeftButton);

    QCOMPARE(asked, 1);
    QCOMPARE(QFile::exists(pdf), confirmed);
    if (!confirmed)
        return;
    // Title, lane choice and column header, the lines, and the page number
    // at the foot.
    const QString choice =
        lane == 0 ? QStringLiteral("Alle Bahnen") : QStringLiteral("Bahn %1").arg(lane);
    // Expected page: title, lane choice, the header line beginning "Runden", the chosen lines, and
    // "Seite 1".
    const QStringList expected = QStringList{"Rundenzeiten", choice, "Runden"}
                                 << simplified(printed) << QStringLiteral("Seite 1");
    QCOMPARE(pdfLines(pdf), expected);
    // The document title in the PDF metadata is "LapTimes".
    QCOMPARE(pdfTitle(pdf), QStringLiteral("LapTimes"));
    // On paper the log is as large as on the screen (13 px at 96 dpi, about
    // 10 pt), not 13 of the printer's 1200 dots an inch.
    QCOMPARE(resolution, 1200);
    if (!printed.isEmpty()) {
        // Each log line begins with "Track", so the words found count the printed lines, and their
        // height checks the font size.
        const std::vector<PdfWord> lineStarts = readPdfWords(pdf).find(QStringLiteral("Track"));
        QCOMPARE(int(lineStarts.size()), printed.size());
        const double height = lineStarts[0].height();
        // A height between 7 and 13 points rules out a font sized in printer dots.
        QVERIFY2(height > 7.0 && height < 13.0, qPrintable(QString::number(height)));
    }
    QCOMPARE(dlg.ViewerLines(), printed); // printing leaves the viewer alone
}

void tst_TZeitenDlg::f4SwitchesTrackPower() {
    TZeitenDlg dlg;
    int toggles = 0;
    dlg.SetPowerToggle([&toggles] { ++toggles; });
    open(dlg);
    QTest::mouseClick(dlg.T[1], Qt::LeftButton);
    // F4 on a lane button and F4 on the viewer each call the power toggle once, and the window
    // stays open.
    QTest::keyClick(dlg.T[1], Qt::Key_F4);
    QTest::keyClick(dlg.Liste, Qt::Key_F4);
    QCOMPARE(toggles, 2);
    QVERIFY(dlg.isVisible());
}

// The audit's marks stay on the lines; "Nur ?" narrows to them, together
// with the lane chosen, by mouse and by key.
void tst_TZeitenDlg::doubtfulLapsMarkedAndFiltered() {
    QStringList log = Log;
    // Appending text that starts with "?" marks three lines as doubtful, which DoubtCount reports
    // as "3 zweifelhaft".
    log[1] += QStringLiteral("  ? zu kurz");
    log[5] += QStringLiteral("  ? Doppelauslösung");
    log[6] += QStringLiteral("  ? zu lang, Bahn still");
    TZeitenDlg dlg;
    dlg.SetActiveTracksSource([] { return 4; });
    open(dlg, log);
    QCOMPARE(dlg.ViewerLines(), log);
    QCOMPARE(dlg.DoubtCount->text(), QStringLiteral("3 zweifelhaft"));
    QVERIFY(!dlg.Doubtful->isChecked());

    QTest::mouseClick(dlg.Doubtful, Qt::LeftButton);
    QCOMPARE(dlg.ViewerLines(), (QStringList{log[1], log[5], log[6]}));
    dlg.T[1]->setFocus();
    QTest::keyClick(dlg.T[1], Qt::Key_Space);
    // Lane 1 together with Doubtful leaves only log[5]; clearing Doubtful gives back both lane 1
    // lines, 0 and 5.
    QCOMPARE(dlg.ViewerLines(), QStringList{log[5]});
    dlg.Doubtful->setFocus();
    QTest::keyClick(dlg.Doubtful, Qt::Key_Space);
    QCOMPARE(dlg.ViewerLines(), (QStringList{log[0], log[5]}));
    QCOMPARE(dlg.FullLog(), log);

    // The next showing starts with every lap again.
    QTest::mouseClick(dlg.Doubtful, Qt::LeftButton);
    // Return closes the window; the next showing must clear Doubtful and show every line.
    QTest::keyClick(&dlg, Qt::Key_Return);
    open(dlg, log);
    QVERIFY(!dlg.Doubtful->isChecked());
    QCOMPARE(dlg.ViewerLines(), log);
}

void tst_TZeitenDlg::passLogSavedAsCsv() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    TZeitenDlg dlg;
    QString suggested;
    dlg.SetSaveDialog([&](const QString& s) {
        suggested = s;
        return path;
    });
    open(dlg);
    // The CSV button stays disabled until SetPassLog hands over rows.
    QVERIFY(!dlg.Csv->isEnabled()); // no contacts handed over
    LapPasses::Row armed, lap;
    armed.heat = lap.heat = 2;
    armed.seq = 1;
    armed.track = lap.track = 3;
    // The semicolon forces quoting in the semicolon-separated file, and the ö checks UTF-8 output.
    armed.shortName = lap.shortName = QStringLiteral("Jö;rg");
    armed.ticks = 480;
    armed.kind = PassKind::Armed;
    lap.seq = 2;
    lap.ticks = 7480;
    lap.kind = PassKind::Timed;
    lap.lapTime = 7000;
    // The armed row sets no lapTime and is exported with 0; Armed is written as "Start" and Timed
    // as "Runde".
    dlg.SetPassLog({armed, lap});
    QVERIFY(dlg.Csv->isEnabled());
    QTest::mouseClick(dlg.Csv, Qt::LeftButton);
    // The suggested file name handed to the save hook ends in ".csv"; the hook returns the
    // temporary path.
    QVERIFY(suggested.endsWith(QStringLiteral(".csv")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with the UTF-8 byte order mark.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Lines end in CRLF, including the last one, which leaves an empty string after the split.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n")),
             (QStringList{"Lauf;Nr;Bahn;Fahrer;Zeit (ms);Art;Art-Nr;Rundenzeit (ms)",
                          "2;1;3;\"Jö;rg\";480;Start;1;0", "2;2;3;\"Jö;rg\";7480;Runde;2;7000",
                          ""}));
}

QTEST_MAIN(tst_TZeitenDlg)
#include "tst_TZeitenDlg.moc"
