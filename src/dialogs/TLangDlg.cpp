/*
 * Asks once, in German and English side by side, which language the program uses. The constructor
 * binds the caller's int by reference; FormShow preselects from it at each show, and OKBtnClick
 * alone writes 1 for German or 2 for English into it.
 */
#include "TLangDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TLangDlg::TLangDlg(int32_t& language, QWidget* parent) : QDialog(parent), m_language(language) {
    // Shown before the program knows its language: both texts side by side.
    setWindowTitle(QStringLiteral("Language"));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("Bitte Sprache auswählen."), this);
    Label2 = new QLabel(QStringLiteral("Please select language."), this);
    L1 = new QRadioButton(QStringLiteral("Deutsch"), this);
    L2 = new QRadioButton(QStringLiteral("English"), this);
    L1->setChecked(true);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);

    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2->setFont(bold);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 18, 24, 16);
    box->setSpacing(8);
    box->addWidget(Label1);
    box->addWidget(Label2);
    box->addSpacing(6);
    box->addWidget(L1);
    box->addWidget(L2);
    box->addSpacing(8);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(OKBtn, QDialogButtonBox::AcceptRole);
    buttons->setCenterButtons(true);
    box->addWidget(buttons);
    // Fixed to the layout's size, at least 260 px wide.
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));

    connect(OKBtn, &QPushButton::clicked, this, &TLangDlg::OKBtnClick);
}

void TLangDlg::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TLangDlg::FormShow() {
    // The choice has the focus, so the arrow keys pick the language and
    // ENTER confirms it through the default button.
    QRadioButton* choice = m_language < 2 ? L1 : L2;
    choice->setChecked(true);
    choice->setFocus();
}

void TLangDlg::OKBtnClick() {
    m_language = L1->isChecked() ? 1 : 2;
    accept();
}
