#pragma once

#include "DriverCsv.h"
#include "TDialogBase.h"

class QLabel;
class QListWidget;
class QPushButton;

// What a CSV import of the driver list did: the counts on top, then notes
// (encoding, header, defaulted columns), then the refused lines in a list
// that scrolls, so the box fits the screen however many lines were refused.
// Created by the driver list window for one import, deleted when closed.
class DriverCsvReportDlg : public TDialogBase {
    Q_OBJECT
public:
    DriverCsvReportDlg(const DriverCsv::ImportReport& report, QWidget* parent = nullptr);

    QLabel* Counts;
    QLabel* Notes;
    QListWidget* Lines;
    QPushButton* OKBtn;

protected:
    void RetranslateUi() override;

private:
    DriverCsv::ImportReport m_report;
};
