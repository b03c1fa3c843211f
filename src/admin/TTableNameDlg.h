#pragma once

#include "TDialogBase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Date, title and heat duration of a new or edited race table. Created once
// by the race table dialog, which sets the caption and the fields, shows it
// and reads the fields back. OK closes it only when the date is a date and
// the duration a duration (RaceTableFields); otherwise it says why, beeps
// and puts the focus on the field. GUI thread.
class TTableNameDlg : public TDialogBase {
    Q_OBJECT
public:
    explicit TTableNameDlg(QWidget* parent = nullptr);

    QLabel* Label4;
    QLineEdit* Datum; // the short date order, masked; takes the focus
    QLabel* Label1;
    QLineEdit* Name; // at most the 40 characters of the column
    QGroupBox* GroupBox1;
    QLabel* TabID;
    QLabel* Label2;
    QLineEdit* Time; // "hh:mm:ss", masked; "00:01:00" at program start
    QLabel* Label3;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The date field's mask follows the locale as it is now.
    void UpdateDateMask();
    void OKBtnClick();

protected:
    void RetranslateUi() override;
    void showEvent(QShowEvent* event) override;
};
