#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPixmap;
class QPushButton;

// The info box: names the program, its version and the folder its data is
// kept in. Its texts are the same in both languages of the program.
class TInfoDlg : public QDialog {
    Q_OBJECT

public:
    explicit TInfoDlg(QWidget* parent = nullptr);

    // Names the folder of the database, the settings and the logo.
    void SetDataFolder(const QString& folder);

    // The 249 x 45 picture at the top of the box, drawn by the program.
    static QPixmap LogoPicture();

    QFrame* Frame;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* DataFolder;
    QPushButton* OKBtn;
};
