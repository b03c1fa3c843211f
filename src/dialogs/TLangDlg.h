#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;
class QRadioButton;

// The language choice of the first start. It speaks both languages at once
// and is therefore never translated. It writes the settings field Language
// (1 German, 2 English) only when closed with OK; closed otherwise, the field
// stays 0 and the question comes again at the next start.
class TLangDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLangDlg(int32_t& language, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QRadioButton* L1;
    QRadioButton* L2;
    QPushButton* OKBtn;

    void FormShow();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int32_t& m_language;
};
