/*
 * Shows the outcome of a driver-list import: a bold line with how many drivers were taken and, if
 * any were refused, how many lines; the notes as plain text; and one list entry for each refused
 * record. The notes and the list are hidden when empty, and the dialog opens smaller when nothing
 * was refused. The title and the counts line are rebuilt from m_report in RetranslateUi, while the
 * notes and refusal texts are set only once here.
 */
#include "DriverCsvReportDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

DriverCsvReportDlg::DriverCsvReportDlg(const DriverCsv::ImportReport& report, QWidget* parent)
    : TDialogBase(parent), m_report(report) {
    setObjectName(QStringLiteral("DriverCsvReportDlg"));
    Counts = new QLabel(this);
    Counts->setObjectName(QStringLiteral("Counts"));
    QFont bold = Counts->font();
    bold.setBold(true);
    Counts->setFont(bold);
    Notes = new QLabel(this);
    Notes->setObjectName(QStringLiteral("Notes"));
    Notes->setWordWrap(true);
    // Plain text, so a file field that looks like markup shows exactly as written.
    Notes->setTextFormat(Qt::PlainText);
    Notes->setText(report.notes.join(QLatin1Char('\n')));
    Notes->setVisible(!report.notes.isEmpty());
    Lines = new QListWidget(this);
    Lines->setObjectName(QStringLiteral("Lines"));
    Lines->addItems(report.rejected);
    Lines->setVisible(!report.rejected.isEmpty());
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKBtn);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Counts);
    all->addWidget(Notes);
    all->addWidget(Lines, 1);
    all->addLayout(bottom);
    resize(report.rejected.isEmpty() ? QSize(480, 160) : QSize(640, 420));
    RetranslateUi();
}

void DriverCsvReportDlg::RetranslateUi() {
    setWindowTitle(tr("Import der Fahrerliste"));
    QString counts = tr("%n Fahrer übernommen.", nullptr, m_report.accepted);
    if (!m_report.rejected.isEmpty())
        counts += QLatin1Char(' ') +
                  tr("%n Zeile(n) nicht übernommen:", nullptr, int(m_report.rejected.size()));
    Counts->setText(counts);
}
