#include "TZeitenDlg.h"

#include "BandedReportRenderer.h"
#include "LapLogFilter.h"
#include "LapLogReport.h"

#include <QAction>
#include <QButtonGroup>
#include <QFont>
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
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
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
    Liste->setMinimumSize(500, 360);

    OkBtn = new QPushButton(QStringLiteral("Zurück"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    Print = new QPushButton(QStringLiteral("Drucken"), this);
    Print->setObjectName(QStringLiteral("Print"));
    Label1 = new QLabel(QStringLiteral("Bahnen:"), this);

    Lanes = new QButtonGroup(this);
    Lanes->setExclusive(true);
    auto* laneGrid = new QGridLayout;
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
            laneGrid->addWidget(button, 0, 0, 1, 2);
        } else {
            button->setMinimumWidth(32);
            laneGrid->addWidget(button, 1 + (k - 1) / 2, (k - 1) % 2);
        }
    }
    T[0]->setChecked(true);

    auto* side = new QVBoxLayout;
    side->addWidget(OkBtn);
    side->addWidget(Print);
    side->addSpacing(16);
    side->addWidget(Label1);
    side->addLayout(laneGrid);
    side->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Liste, 1);
    layout->addLayout(side);

    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(Print, &QPushButton::clicked, this, &TZeitenDlg::PrintClick);
    connect(Lanes, &QButtonGroup::idClicked, this, &TZeitenDlg::TClick);
}

void TZeitenDlg::SetViewerLines(const QStringList& lines) {
    Liste->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TZeitenDlg::ViewerLines() const {
    const QString text = Liste->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

int TZeitenDlg::lanesInUse() const {
    const int n = m_activeTracks ? m_activeTracks() : LaneCount;
    return std::clamp(n, 1, LaneCount);
}

void TZeitenDlg::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TZeitenDlg::FormShow() {
    m_fullLog = ViewerLines();
    T[0]->setChecked(true);
    const int inUse = lanesInUse();
    for (int k = 1; k <= LaneCount; ++k)
        T[size_t(k)]->setEnabled(k <= inUse);
    OkBtn->setFocus();
}

void TZeitenDlg::TClick(int k) {
    SetViewerLines(LapLogFilter::LinesOfLane(m_fullLog, k));
}

void TZeitenDlg::PrintClick() {
    QPrinter printer(QPrinter::HighResolution);
    const bool confirmed = m_askPrinter ? m_askPrinter(printer)
                                        : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
    if (!confirmed)
        return;
    // Painted by the report renderer, which sizes fonts by the printer's
    // resolution: the log prints at 10 pt on any printer.
    int lane = 0;
    for (int k = 0; k <= LaneCount; ++k)
        if (T[size_t(k)]->isChecked())
            lane = k;
    Report report = LapLogReport::Build(ViewerLines(), lane);
    report.DocName = QString::fromLatin1(PrintJobName);
    printer.setDocName(report.DocName);
    BandedReportRenderer(report).Print(printer);
}
