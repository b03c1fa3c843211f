#include "../common/ScopedFileSizeLimit.h"
#include "MessageBoxes.h"
#include "PdfWords.h"
#include "ReportCsv.h"
#include "TReportPreview.h"

#include <QAction>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
Report twoRows() {
    Report report;
    report.Title = QStringLiteral("Rennergebnis");
    report.DocName = QStringLiteral("Rennergebnis");
    ReportColumn place;
    place.Caption = QStringLiteral("Platz");
    ReportColumn driver;
    driver.Caption = QStringLiteral("Fahrer");
    report.Columns = {place, driver};
    report.Rows = {{{"1", "Bea"}, {}}, {{"2", "Al"}, {}}};
    return report;
}

QStringList g_notices;
} // namespace

// The preview's file actions: what they save, and what a cancelled or a
// failed save leaves.
class tst_TReportPreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void savesPdfAndCsvWhereTheOperatorChose();
    void cancelledOrFailedSaveLeavesNoFile();
    void fullDiskKeepsTheEarlierFile_data();
    void fullDiskKeepsTheEarlierFile();
    void settlesAtEverySize();
};

void tst_TReportPreview::initTestCase() {
    MessageBoxHooks::setNoticeHook([](const QString&, const QString& text) { g_notices << text; });
}

void tst_TReportPreview::savesPdfAndCsvWhereTheOperatorChose() {
    QTemporaryDir dir;
    TReportPreview preview;
    preview.SetReport(twoRows());
    QStringList suggested;
    QString answer;
    preview.SetFileChooser([&](const QString&, const QString& name, const QString&) {
        suggested << QFileInfo(name).fileName();
        return answer;
    });

    answer = dir.filePath(QStringLiteral("run.pdf"));
    preview.PdfAction->trigger();
    answer = dir.filePath(QStringLiteral("run.csv"));
    preview.CsvAction->trigger();

    QCOMPARE(suggested, (QStringList{"Rennergebnis.pdf", "Rennergebnis.csv"}));
    const PdfText pdf = readPdfWords(dir.filePath(QStringLiteral("run.pdf")));
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QVERIFY(pdf.has("Rennergebnis") && pdf.has("Bea") && pdf.has("Al"));
    QFile csv(dir.filePath(QStringLiteral("run.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), QByteArray("Platz;Fahrer\r\n1;Bea\r\n2;Al\r\n"));
    QVERIFY(g_notices.isEmpty());
}

void tst_TReportPreview::cancelledOrFailedSaveLeavesNoFile() {
    QTemporaryDir dir;
    TReportPreview preview;
    preview.SetReport(twoRows());
    QString answer;
    preview.SetFileChooser([&](const QString&, const QString&, const QString&) { return answer; });

    preview.PdfAction->trigger(); // cancelled: an empty answer
    preview.CsvAction->trigger();
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(g_notices.isEmpty());

    answer = dir.filePath(QStringLiteral("no/such/folder/run.csv"));
    preview.CsvAction->trigger();
    QCOMPARE(g_notices.size(), 1);
    QVERIFY(g_notices[0].contains(answer));
    answer = dir.filePath(QStringLiteral("no/such/folder/run.pdf"));
    preview.PdfAction->trigger();
    QCOMPARE(g_notices.size(), 2);
    QVERIFY(g_notices[1].contains(answer));
    QVERIFY(QDir(dir.path()).isEmpty());
    g_notices.clear();
}

void tst_TReportPreview::fullDiskKeepsTheEarlierFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("PDF") << QStringLiteral("run.pdf");
    QTest::newRow("CSV") << QStringLiteral("run.csv");
}

// Saved again on a disk that takes nothing more: the operator is told, and
// the file saved before is still whole.
void tst_TReportPreview::fullDiskKeepsTheEarlierFile() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    TReportPreview preview;
    preview.SetReport(twoRows());
    preview.SetFileChooser([&](const QString&, const QString&, const QString&) { return path; });
    QAction* save = name.endsWith(".pdf") ? preview.PdfAction : preview.CsvAction;
    save->trigger();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray earlier = file.readAll();
    file.close();
    QVERIFY(!earlier.isEmpty());
    QVERIFY(g_notices.isEmpty());
    {
        ScopedFileSizeLimit full(0);
        QVERIFY(full.Active());
        save->trigger();
    }
    QCOMPARE(g_notices.size(), 1);
    QVERIFY2(g_notices[0].contains(path), qPrintable(g_notices[0]));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    g_notices.clear();
}

// Fitted to its width, a page whose height is about the window's height
// needs a scroll bar only as long as there is none: shown, it narrows the
// page so much that it is not needed, and the preview flipped it on and off
// without end, eating the processor and the operator's clicks.
void tst_TReportPreview::settlesAtEverySize() {
    TReportPreview preview;
    preview.SetReport(twoRows());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    auto* view = preview.findChild<QAbstractScrollArea*>();
    QVERIFY(view);
    // An endless flip never returns from the event queue; the watcher
    // counts the flips and breaks the cycle so that the test fails instead
    // of hanging.
    struct FlipWatch : QObject {
        QAbstractScrollArea* view;
        int flips = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && ++flips == 200)
                view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            return false;
        }
    } watch;
    watch.view = view;
    view->verticalScrollBar()->installEventFilter(&watch);
    for (int height = 500; height <= 900; ++height) {
        watch.flips = 0;
        preview.resize(1000, height);
        QCoreApplication::processEvents();
        QVERIFY2(watch.flips < 200, qPrintable(QStringLiteral("height %1").arg(height)));
    }
}

QTEST_MAIN(tst_TReportPreview)
#include "tst_TReportPreview.moc"
