/*
 * Edits the global driver list (tournament 0 of TDriverTableModel) in a grid bound to a navigator,
 * with a sort choice, an HTML print preview and CSV import and export. SetDatabase() creates the
 * model; until then the sort, print and CSV handlers return at once. Each action that rereads or
 * leaves the grid (sorting, printing, importing, exporting, OK, deleting) first calls Post(),
 * because the model keeps edits pending until post() and a select() would revert them. done()
 * reverts whatever is still pending, so closing without OK discards unposted edits.
 */
#include "TFahrerDlg.h"

#include "AdminIcons.h"
#include "CheckedFileSave.h"
#include "PreviewScrolling.h"
#include "DriverCsv.h"
#include "DriverCsvReportDlg.h"
#include "DriverGrid.h"
#include "MessageBoxes.h"
#include "TDBNavigator.h"
#include "TDatabase.h"
#include "TDriverTableModel.h"
#include "Translations.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Names sort as a reader of the interface's language expects.
QLocale interfaceLanguage() {
    // An English interface sorts with British English collation; any other language falls back to
    // German, which is also the model's own default.
    return Translations::Active() == Translations::English
               ? QLocale(QLocale::English, QLocale::UnitedKingdom)
               : QLocale(QLocale::German, QLocale::Germany);
}
} // namespace

TFahrerDlg::TFahrerDlg(QWidget* parent) : TDialogBase(parent) {
    setObjectName(QStringLiteral("FahrerDlg"));
    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBNavigator1 = new TDBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetView(DBGridEh1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setIcon(PrinterIcon());
    SpeedButton1->setIconSize(QSize(20, 20));
    Import = new QToolButton(this);
    Import->setObjectName(QStringLiteral("Import"));
    Import->setText(QStringLiteral("CSV ⇲"));
    Export = new QToolButton(this);
    Export->setObjectName(QStringLiteral("Export"));
    Export->setText(QStringLiteral("CSV ⇱"));
    Label1 = new QLabel(this);
    Sort = new QComboBox(this);
    Sort->setObjectName(QStringLiteral("Sort"));
    // Four blank entries, one per TDriverTableModel::Column in enum order, so SortChange can turn
    // the index straight into a Column; RetranslateUi() supplies the texts.
    Sort->addItems({QString(), QString(), QString(), QString()});

    auto* tools = new QHBoxLayout;
    tools->addWidget(DBNavigator1);
    tools->addStretch();
    tools->addWidget(Label1);
    tools->addWidget(Sort);
    tools->addWidget(SpeedButton1);
    tools->addWidget(Import);
    tools->addWidget(Export);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKBtn);
    auto* all = new QVBoxLayout(this);
    all->addLayout(tools);
    all->addWidget(DBGridEh1);
    all->addLayout(bottom);
    resize(640, 480);

    // Default file choices; the members are public and can be replaced. An empty path means
    // cancelled, and the click handlers return on it before touching the database.
    ImportFileChooser = [this] {
        return QFileDialog::getOpenFileName(this, tr("Datei importieren"), QString(),
                                            tr("CSV-Datei (*.csv *.txt)"));
    };
    ExportFileChooser = [this] {
        return QFileDialog::getSaveFileName(this, tr("Datei exportieren"), QString(),
                                            tr("CSV-Datei (*.csv *.txt)"));
    };
    // activated fires only on a choice by the user, so the setCurrentIndex(0) in showEvent does
    // not run SortChange; showEvent sorts by itself.
    connect(Sort, &QComboBox::activated, this, &TFahrerDlg::SortChange);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFahrerDlg::PrintClick);
    connect(Import, &QToolButton::clicked, this, &TFahrerDlg::ImportClick);
    connect(Export, &QToolButton::clicked, this, &TFahrerDlg::ExportClick);
    connect(OKBtn, &QPushButton::clicked, this, &TFahrerDlg::OKBtnClick);
    // Runs last because it sets texts on the widgets built above; m_model is still null here, so
    // the model's retranslate() is skipped.
    RetranslateUi();
}

void TFahrerDlg::SetDatabase(TDatabase* db) {
    m_db = db;
    // The model holds the connection open; it may not outlive it.
    DBGridEh1->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    if (!db)
        return;
    // Tournament 0 selects the global list; the model is parented to the dialog but is deleted
    // explicitly on the next SetDatabase() call.
    m_model = new TDriverTableModel(*db, 0, this);
    BindDriverGrid(DBGridEh1, DBNavigator1, m_model);
    // Deleting takes effect at once, without a question.
    DBNavigator1->SetAction(TDBNavigator::Delete, [this] {
        const QModelIndex current = DBGridEh1->currentIndex();
        if (!current.isValid())
            return;
        // removeRow only marks the row in the manual-submit model; Post() then writes it in one
        // transaction together with any other edits still pending in the grid.
        m_model->removeRow(current.row());
        Post();
    });
}

// The order of the Sort texts must match TDriverTableModel::Column, since SortChange turns the
// combo index into a Column: 0 short name, 1 name, 2 car, 3 handicap.
void TFahrerDlg::RetranslateUi() {
    setWindowTitle(tr("Globale Fahrerliste"));
    Label1->setText(tr("Sortiere nach:"));
    const QStringList items{tr("Fahrer"), tr("Name"), tr("Fahrzeug"), tr("Handicap")};
    for (int i = 0; i < items.size(); ++i)
        Sort->setItemText(i, items[i]);
    SpeedButton1->setToolTip(tr("Drucken"));
    Import->setToolTip(tr("Import"));
    Export->setToolTip(tr("Export"));
    if (m_model)
        m_model->retranslate();
}

// Every showing starts again from short-name order and rereads the rows, whatever order was chosen
// while the dialog was last open.
void TFahrerDlg::showEvent(QShowEvent* event) {
    TDialogBase::showEvent(event);
    Sort->setCurrentIndex(0);
    Guarded([this] {
        if (!m_model)
            return;
        m_model->sortBy(TDriverTableModel::ShortName, false, interfaceLanguage());
        m_model->select();
    });
}

void TFahrerDlg::SortChange(int item) {
    if (!m_model)
        return;
    Guarded([this, item] {
        // First, because select() rereads the table and would drop pending edits; if post()
        // throws, the rest of the lambda is skipped, so the order stays and the edits remain
        // pending.
        Post();
        // An index outside 0..3 falls back to the short name; item 3 gives Handicap, sorted
        // ascending because descending is passed as false.
        const auto column = item >= 0 && item < TDriverTableModel::ColumnCount
                                ? TDriverTableModel::Column(item)
                                : TDriverTableModel::ShortName;
        m_model->sortBy(column, false, interfaceLanguage());
        m_model->select();
    });
}

void TFahrerDlg::Post() {
    // Skips post() when nothing is pending, so an unchanged grid starts no transaction and is not
    // reread.
    if (m_model && m_model->isDirty())
        m_model->post();
}

// Builds the print from the model, not the view: a fixed English title, one header cell per Column
// with the model's header text, then every row the model holds in its current order. modelColumn()
// maps each of the four columns to its place in the wider table; all text is HTML-escaped.
QString TFahrerDlg::PrintHtml() const {
    QString html = QStringLiteral("<p style=\"font-family: Arial; font-size: 16pt; "
                                  "font-weight: bold\">Drivers List</p>"
                                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                  "width=\"100%\" style=\"font-size: 10pt\"><tr>");
    for (int c = 0; c < TDriverTableModel::ColumnCount; ++c) {
        const int column = m_model->modelColumn(TDriverTableModel::Column(c));
        html += QStringLiteral("<th bgcolor=\"#d4d0c8\">%1</th>")
                    .arg(m_model->headerData(column, Qt::Horizontal).toString().toHtmlEscaped());
    }
    html += QStringLiteral("</tr>");
    for (int r = 0; r < m_model->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < TDriverTableModel::ColumnCount; ++c) {
            const int column = m_model->modelColumn(TDriverTableModel::Column(c));
            // The first argument centres only the handicap cell; the second is the escaped display
            // text of the cell.
            html += QStringLiteral("<td%1>%2</td>")
                        .arg(c == TDriverTableModel::Handicap ? " align=\"center\"" : "",
                             m_model->index(r, column).data().toString().toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void TFahrerDlg::PrintTo(QPrinter* printer) const {
    printer->setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    QTextDocument document;
    // Point sizes: the printer's resolution decides the pixels.
    document.setHtml(PrintHtml());
    document.print(printer);
}

void TFahrerDlg::PrintClick() {
    if (!m_model)
        return;
    Guarded([this] {
        // Posts first so the preview shows the stored rows; the preview asks for its pages through
        // paintRequested whenever it redraws them, and each time PrintTo builds the HTML again.
        Post();
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, this);
        KeepPreviewScrollBarSteady(&preview);
        connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* p) { PrintTo(p); });
        preview.exec();
    });
}

void TFahrerDlg::ImportClick() {
    if (!m_model)
        return;
    Guarded([this] {
        const QString path = ImportFileChooser();
        if (path.isEmpty())
            return;
        // The file is opened before Post(), so a path that cannot be read leaves the grid's
        // pending edits untouched.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ShowNotice(tr("Die Datei %1 kann nicht gelesen werden.").arg(path));
            return;
        }
        // The import writes straight to the database and the select() below rereads the table, so
        // edits still pending in the grid have to be written now or they would be lost.
        Post();
        // A moment's import shows nothing; a longer one shows how far it is.
        QProgressDialog progress(tr("Fahrer werden übernommen …"), QString(), 0, 1, this);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        const DriverCsv::ImportReport report =
            DriverCsv::Import(*m_db, file.readAll(), [&progress](int done, int total) {
                progress.setMaximum(total);
                progress.setValue(done);
            });
        progress.reset();
        m_model->select();
        // Opens window-modal without blocking this handler and deletes itself when closed.
        auto* box = new DriverCsvReportDlg(report, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

void TFahrerDlg::ExportClick() {
    if (!m_model)
        return;
    Guarded([this] {
        const QString path = ExportFileChooser();
        if (path.isEmpty())
            return;
        // Posts before writing so the file holds the rows as stored; on failure the write's own
        // error text follows the message on a new line.
        Post();
        QString error;
        if (!CheckedFileSave::Write(path, DriverCsv::Export(*m_model), &error))
            ShowNotice(tr("Die Datei %1 kann nicht geschrieben werden.").arg(path) +
                       QLatin1Char('\n') + error);
    });
}

void TFahrerDlg::OKBtnClick() {
    // accept() runs only when Guarded() reports that Post() went through; otherwise the dialog
    // stays open with the edits still pending.
    if (Guarded([this] { Post(); }))
        accept();
}

void TFahrerDlg::done(int result) {
    // Edits not posted are dropped whichever way the dialog closes.
    if (m_model)
        m_model->revertAll();
    TDialogBase::done(result);
}
