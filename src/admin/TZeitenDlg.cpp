/*
 * Shows the lap log in a read-only fixed-pitch viewer beside a column of controls: lane buttons, a
 * toggle for doubtful laps with their count, printing and CSV export. On each showing that the
 * program starts, FormShow() copies the viewer's text into m_fullLog, resets the filters, counts
 * the doubtful lines and enables only the lanes in use. Lane and toggle clicks then rebuild the
 * viewer from that copy through LapLogFilter. Printing renders what the viewer shows at that
 * moment, and CSV export writes the rows given to SetPassLog(). Callbacks can replace the print
 * dialog, the save dialog and the count of lanes in use.
 */
#include "TZeitenDlg.h"

#include "BandedReportRenderer.h"
#include "LapLogFilter.h"
#include "LapLogReport.h"
#include "MessageBoxes.h"
#include "PassLogCsv.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateTime>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The log's columns line up only in a fixed-pitch font.
QFont ViewerFont() {
    // The style hint and fixed pitch let the font matching fall back to another typewriter font
    // when this family is missing.
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // A pixel size, not a point size, so the viewer's width does not depend on the screen's dpi
    // setting.
    font.setPixelSize(13);
    return font;
}
} // namespace

TZeitenDlg::TZeitenDlg(QWidget* parent) : TDialogBase(parent) {
    setWindowTitle(QStringLiteral("Rundenzeiten"));

    Liste = new QPlainTextEdit(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    Liste->setReadOnly(true);
    Liste->setFont(ViewerFont());
    Liste->setLineWrapMode(QPlainTextEdit::NoWrap);
    Liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Wide enough for a lap line with the audit's reasons after it.
    Liste->setMinimumSize(QFontMetrics(Liste->font()).horizontalAdvance(QLatin1Char('0')) * 84,
                          360);

    OkBtn = new QPushButton(QStringLiteral("Zurück"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    Print = new QPushButton(QStringLiteral("Drucken"), this);
    Print->setObjectName(QStringLiteral("Print"));
    Label1 = new QLabel(QStringLiteral("Bahnen:"), this);
    Doubtful = new QToolButton(this);
    Doubtful->setObjectName(QStringLiteral("Doubtful"));
    Doubtful->setText(QStringLiteral("Nur ?"));
    Doubtful->setToolTip(QStringLiteral("Nur die zweifelhaften Runden zeigen"));
    Doubtful->setCheckable(true);
    Doubtful->setFocusPolicy(Qt::StrongFocus);
    // The toggle stretches to the width of the side column.
    Doubtful->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    DoubtCount = new QLabel(this);
    DoubtCount->setObjectName(QStringLiteral("DoubtCount"));
    Csv = new QPushButton(QStringLiteral("Rohdaten (CSV)"), this);
    Csv->setObjectName(QStringLiteral("Csv"));
    // Stays disabled until SetPassLog() supplies at least one row.
    Csv->setEnabled(false);

    Lanes = new QButtonGroup(this);
    // Exclusive: once one button is checked, exactly one stays checked, and chosenLane() relies on
    // that.
    Lanes->setExclusive(true);
    auto* laneGrid = new QGridLayout;
    // Nine buttons, k = 0 to 8. The button id equals its index in T and the lane number, so
    // idClicked delivers the lane directly.
    for (int k = 0; k <= LaneCount; ++k) {
        auto* button = new QToolButton(this);
        button->setText(k == 0 ? QStringLiteral("Alle") : QString::number(k));
        button->setObjectName(QStringLiteral("T%1").arg(k));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
        Lanes->addButton(button, k);
        T[size_t(k)] = button;
        if (k == 0) {
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // "Alle" spans both columns of row 0.
            laneGrid->addWidget(button, 0, 0, 1, 2);
        } else {
            button->setMinimumWidth(32);
            // Lanes fill two columns: lane k goes to row 1 + (k - 1) / 2, column (k - 1) % 2; lane
            // 5 lands at row 3, column 0 and lane 6 at row 3, column 1.
            laneGrid->addWidget(button, 1 + (k - 1) / 2, (k - 1) % 2);
        }
    }
    // "Alle" is the starting choice; FormShow() restores it at each showing.
    T[0]->setChecked(true);

    auto* side = new QVBoxLayout;
    side->addWidget(OkBtn);
    side->addWidget(Print);
    side->addSpacing(16);
    side->addWidget(Label1);
    side->addLayout(laneGrid);
    side->addSpacing(16);
    side->addWidget(Doubtful);
    side->addWidget(DoubtCount);
    side->addStretch(1);
    side->addWidget(Csv);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Liste, 1);
    layout->addLayout(side);

    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(Print, &QPushButton::clicked, this, &TZeitenDlg::PrintClick);
    connect(Lanes, &QButtonGroup::idClicked, this, &TZeitenDlg::TClick);
    connect(Doubtful, &QToolButton::clicked, this, &TZeitenDlg::DoubtfulClick);
    connect(Csv, &QPushButton::clicked, this, &TZeitenDlg::CsvClick);
}

void TZeitenDlg::SetPassLog(std::vector<LapPasses::Row> rows) {
    m_passes = std::move(rows);
    // An empty log disables the button, and CsvClick() also returns at once on one.
    Csv->setEnabled(!m_passes.empty());
}

void TZeitenDlg::SetViewerLines(const QStringList& lines) {
    Liste->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TZeitenDlg::ViewerLines() const {
    const QString text = Liste->toPlainText();
    // Empty text gives an empty list rather than one empty line, which split would return.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

int TZeitenDlg::lanesInUse() const {
    const int n = m_activeTracks ? m_activeTracks() : LaneCount;
    // The callback's answer is clamped, so 0 becomes 1 and 12 becomes 8; without a callback all
    // eight lanes count.
    return std::clamp(n, 1, LaneCount);
}

void TZeitenDlg::showEvent(QShowEvent* event) {
    // Showings from the window system, such as restoring a minimised window, keep the current copy
    // and filters; only a showing by the program resets them.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TZeitenDlg::FormShow() {
    // The full log is taken from the viewer, so SetViewerLines() must run before the window is
    // shown.
    m_fullLog = ViewerLines();
    T[0]->setChecked(true);
    Doubtful->setChecked(false);
    // Counts doubtful lines over all lanes (lane 0), whichever lane is chosen later.
    const int doubtful = int(LapLogFilter::LinesOfLane(m_fullLog, 0, true).size());
    DoubtCount->setText(QStringLiteral("%1 zweifelhaft").arg(doubtful));
    const int inUse = lanesInUse();
    for (int k = 1; k <= LaneCount; ++k)
        T[size_t(k)]->setEnabled(k <= inUse);
    OkBtn->setFocus();
}

int TZeitenDlg::chosenLane() const {
    // The first checked button wins; 0 ("Alle") when none is checked.
    for (int k = 0; k <= LaneCount; ++k)
        if (T[size_t(k)]->isChecked())
            return k;
    return 0;
}

void TZeitenDlg::showChosen() {
    // Always filters m_fullLog rather than the viewer's current text, so narrowing and widening
    // again never loses lines.
    SetViewerLines(LapLogFilter::LinesOfLane(m_fullLog, chosenLane(), Doubtful->isChecked()));
}

// The id is not used; chosenLane() reads which button is checked.
void TZeitenDlg::TClick(int) {
    showChosen();
}

void TZeitenDlg::DoubtfulClick() {
    showChosen();
}

void TZeitenDlg::CsvClick() {
    if (m_passes.empty())
        return;
    // The suggested name carries the current date and time down to the minute, so exports at
    // different times get different names.
    const QString suggested =
        QStringLiteral("Durchfahrten_%1.csv")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmm")));
    const QString path =
        m_askPath ? m_askPath(suggested)
                  : QFileDialog::getSaveFileName(this, QStringLiteral("Rohdaten speichern"),
                                                 suggested, QStringLiteral("CSV (*.csv)"));
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty())
        return;
    QString error;
    // A write failure is reported as a notice with the path and the writer's message; nothing is
    // thrown.
    if (!PassLogCsv::Write(m_passes, path, &error))
        ShowNotice(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(path, error));
}

void TZeitenDlg::PrintClick() {
    QPrinter printer(QPrinter::HighResolution);
    // A callback, when set, replaces the system dialog, so printing can run without user
    // interaction.
    const bool confirmed = m_askPrinter ? m_askPrinter(printer)
                                        : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
    if (!confirmed)
        return;
    // Painted by the report renderer, which sizes fonts by the printer's
    // resolution: the log prints at 10 pt on any printer.
    const int lane = chosenLane();
    // Built from the lines shown now, after the lane and doubt filters, not from the full log.
    Report report = LapLogReport::Build(ViewerLines(), lane);
    report.DocName = QString::fromLatin1(PrintJobName);
    // The printer's document name comes from the same constant as the report's.
    printer.setDocName(report.DocName);
    BandedReportRenderer(report).Print(printer);
}
