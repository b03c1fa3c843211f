#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPixmap;
class QPushButton;

// The info box: names the program and its version. Its texts are the same
// in both languages of the program.
class TInfoDlg : public QDialog {
    Q_OBJECT

public:
    explicit TInfoDlg(QWidget* parent = nullptr);

    // The 249 x 45 picture at the top of the box, drawn by the program.
    static QPixmap LogoPicture();

    QFrame* Frame;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* OKBtn;
};
