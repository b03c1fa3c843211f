#pragma once

#include "TDialogBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Title and comment of a new or edited tournament. Created once by the
// tournament dialog, which fills it, shows it and reads it back; it has no
// logic of its own. GUI thread.
class TTurnierNameDlg : public TDialogBase {
    Q_OBJECT
public:
    explicit TTurnierNameDlg(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Name; // at most the 40 characters of the column
    QLabel* Label2;
    QPlainTextEdit* Memo;
    QGroupBox* GroupBox1;
    QLabel* TourID;
    QCheckBox* Drivers;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void RetranslateUi() override;
    void showEvent(QShowEvent* event) override;
};
