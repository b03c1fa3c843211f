/*
 * A modal preview dialog around a BandedReportRenderer. SetReport swaps in a new renderer, copies
 * its page layout and document name to the printer and asks the preview widget to repaint; the
 * widget calls back into the renderer through paintRequested. The toolbar actions print to that
 * printer, build a PDF in memory before saving it, or pass the rows to ReportCsv. When callbacks
 * are set, file and printer questions go to them; otherwise the system dialogs ask.
 */
#include "TReportPreview.h"

#include "CheckedFileSave.h"
#include "PreviewScrolling.h"
#include "ReportCsv.h"
#include "ReportFileError.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// PDF files get the resolution of a good printer, so that what is saved
// prints as sharply as what is printed.
constexpr int kPdfResolution = 1200;
} // namespace

TReportPreview::TReportPreview(QWidget* parent)
    : TDialogBase(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setModal(true);
    resize(1000, 760);

    ToolBar = new QToolBar(this);
    PrintAction = ToolBar->addAction(QString());
    PdfAction = ToolBar->addAction(QString());
    CsvAction = ToolBar->addAction(QString());
    ToolBar->addSeparator();
    ZoomInAction = ToolBar->addAction(QStringLiteral("+"));
    ZoomOutAction = ToolBar->addAction(QStringLiteral("\u2212"));
    ToolBar->addSeparator();
    CloseAction = ToolBar->addAction(QString());

    // The preview is drawn for m_printer, so the layout set in SetReport also shapes the preview
    // pages.
    Preview = new QPrintPreviewWidget(m_printer.get(), this);
    Preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    KeepPreviewScrollBarSteady(Preview);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar);
    layout->addWidget(Preview, 1);

    // On each repaint, the widget asks the renderer to print into the printer it passes.
    connect(Preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { m_renderer.Print(*printer); });
    connect(PrintAction, &QAction::triggered, this, &TReportPreview::PrintClick);
    connect(PdfAction, &QAction::triggered, this, &TReportPreview::PdfClick);
    connect(CsvAction, &QAction::triggered, this, &TReportPreview::CsvClick);
    connect(ZoomInAction, &QAction::triggered, this, [this] { Preview->zoomIn(); });
    connect(ZoomOutAction, &QAction::triggered, this, [this] { Preview->zoomOut(); });
    connect(CloseAction, &QAction::triggered, this, &QDialog::accept);
    // Texts are set only after all actions exist, because RetranslateUi dereferences each action
    // pointer.
    RetranslateUi();
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::RetranslateUi() {
    setWindowTitle(tr("Druckvorschau"));
    PrintAction->setText(tr("Drucken"));
    PdfAction->setText(tr("Als PDF speichern"));
    CsvAction->setText(tr("Als CSV speichern"));
    ZoomInAction->setToolTip(tr("Vergrößern"));
    ZoomOutAction->setToolTip(tr("Verkleinern"));
    CloseAction->setText(tr("Schließen"));
}

void TReportPreview::SetReport(Report report) {
    // The order matters: the new renderer must be in place before its layout and name go to the
    // printer and before updatePreview repaints from it.
    m_renderer = BandedReportRenderer(std::move(report));
    m_printer->setPageLayout(m_renderer.PageLayout());
    m_printer->setDocName(m_renderer.report().DocName);
    Preview->updatePreview();
}

void TReportPreview::PrintClick() {
    Guarded([this] {
        // A callback set through SetPrintDialog replaces the system dialog. A cancel from either
        // prints nothing and raises no error.
        const bool confirmed = m_askPrinter
                                   ? m_askPrinter(*m_printer)
                                   : QPrintDialog(m_printer.get(), this).exec() == QDialog::Accepted;
        // A failed print becomes a ReportFileError, which Guarded reports while the preview stays
        // open.
        if (confirmed && !m_renderer.Print(*m_printer))
            throw ReportFileError(tr("Der Bericht konnte nicht gedruckt werden."));
    });
}

void TReportPreview::PdfClick() {
    Guarded([this] {
        const QString path = chooseFile(tr("Als PDF speichern"), QStringLiteral(".pdf"),
                                        tr("PDF-Dateien (*.pdf)"));
        if (!path.isEmpty())
            SavePdf(path);
    });
}

void TReportPreview::CsvClick() {
    Guarded([this] {
        const QString path = chooseFile(tr("Als CSV speichern"), QStringLiteral(".csv"),
                                        tr("CSV-Dateien (*.csv)"));
        if (!path.isEmpty())
            SaveCsv(path);
    });
}

void TReportPreview::SavePdf(const QString& path) const {
    // Made in memory and saved in one checked piece: the PDF engine does not
    // notice a write the disk refuses, and would leave an empty or cut-off
    // file in place of an earlier one without a word.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    bool printed = false;
    {
        QPdfWriter pdf(&bytes);
        pdf.setResolution(kPdfResolution);
        pdf.setTitle(m_renderer.report().DocName);
        pdf.setCreator(QCoreApplication::applicationName());
        printed = m_renderer.Print(pdf);
    }
    QString error;
    // A failed render and a failed write give the same message; the save's own error text, when
    // there is one, goes on a second line.
    if (!printed || !CheckedFileSave::Write(path, bytes.data(), &error)) {
        throw ReportFileError(
            tr("%1 kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(path)) +
            (error.isEmpty() ? QString() : QLatin1Char('\n') + error));
    }
}

void TReportPreview::SaveCsv(const QString& path) const {
    ReportCsv::Write(m_renderer.report(), path);
}

QString TReportPreview::chooseFile(const QString& caption, const QString& extension,
                                   const QString& filter) {
    // An empty DocName falls back to "Bericht", so the suggestion is never just the extension. The
    // file is suggested in the current working directory, for example "Platzierung.pdf".
    const QString base = m_renderer.report().DocName.isEmpty() ? QStringLiteral("Bericht")
                                                               : m_renderer.report().DocName;
    const QString suggested = QDir::current().filePath(base + extension);
    if (m_chooseFile)
        return m_chooseFile(caption, suggested, filter);
    return QFileDialog::getSaveFileName(this, caption, suggested, filter);
}
