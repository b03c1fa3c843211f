#pragma once

#include "BandedReportRenderer.h"
#include "Report.h"
#include "TDialogBase.h"

#include <functional>
#include <memory>

class QAction;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;

// The modal print preview of a report: shows its pages as they will print,
// prints them, saves them as a PDF file and saves the rows as a CSV file.
//
// The main window creates it once and keeps it; before every exec() the
// caller hands in the report with SetReport(). GUI thread.
class TReportPreview : public TDialogBase {
    Q_OBJECT
public:
    // Asks for a file to save to: window caption, suggested file name and
    // file filter; an empty answer cancels.
    using FileChooser =
        std::function<QString(const QString& caption, const QString& suggested, const QString& filter)>;

    explicit TReportPreview(QWidget* parent = nullptr);
    ~TReportPreview() override;

    void SetReport(Report report);
    const Report& CurrentReport() const { return m_renderer.report(); }

    // Without these the system's file and print dialogs ask (tests put their
    // own answers in).
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void SetPrintDialog(std::function<bool(QPrinter&)> ask) { m_askPrinter = std::move(ask); }

    // The toolbar's actions; each is guarded: a failure is reported and the
    // preview stays open.
    void PrintClick();
    void PdfClick();
    void CsvClick();

    // The pages as a PDF file at 1200 dpi, the rows as a CSV file. Throw
    // ReportFileError when the file cannot be written.
    void SavePdf(const QString& path) const;
    void SaveCsv(const QString& path) const;

    QToolBar* ToolBar = nullptr;
    QAction* PrintAction = nullptr;
    QAction* PdfAction = nullptr;
    QAction* CsvAction = nullptr;
    QAction* ZoomInAction = nullptr;
    QAction* ZoomOutAction = nullptr;
    QAction* CloseAction = nullptr;
    QPrintPreviewWidget* Preview = nullptr;

protected:
    void RetranslateUi() override;

private:
    QString chooseFile(const QString& caption, const QString& extension, const QString& filter);

    BandedReportRenderer m_renderer{Report{}};
    std::unique_ptr<QPrinter> m_printer;
    FileChooser m_chooseFile;
    std::function<bool(QPrinter&)> m_askPrinter;
};
