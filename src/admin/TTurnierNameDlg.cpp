/*
 * Builds the tournament name dialog in code: a title line capped at the column length, a comment
 * memo, the tournament ID shown read-only in a group box, a check box that starts checked, and OK
 * and Cancel. Both buttons close the dialog at once, with no checking; the caller fills the public
 * widgets before showing and reads them afterwards.
 */
#include "TTurnierNameDlg.h"

#include "Tournaments.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTurnierNameDlg::TTurnierNameDlg(QWidget* parent) : TDialogBase(parent) {
    setObjectName(QStringLiteral("TurnierNameDlg"));
    Label1 = new QLabel(this);
    Name = new QLineEdit(this);
    Name->setObjectName(QStringLiteral("Name"));
    Name->setMaxLength(Tournaments::TitleMax);
    Label2 = new QLabel(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    // The scroll bar is always shown, so the memo's width does not change as text grows.
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setStyleSheet(QStringLiteral("background-color: #ffffe1;"));
    // Tab moves the focus on instead of inserting a tab character, so the keyboard can leave the
    // memo.
    Memo->setTabChangesFocus(true);
    GroupBox1 = new QGroupBox(QStringLiteral("ID"), this);
    TourID = new QLabel(GroupBox1);
    TourID->setObjectName(QStringLiteral("TourID"));
    TourID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (new QVBoxLayout(GroupBox1))->addWidget(TourID);
    Drivers = new QCheckBox(this);
    Drivers->setObjectName(QStringLiteral("Drivers"));
    // Only the constructor checks it; a showing does not reset it, so it keeps whatever the caller
    // or the user left.
    Drivers->setChecked(true);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Name, 1, 0);
    // The ID box spans rows 0 and 1, to the right of the title label and field.
    grid->addWidget(GroupBox1, 0, 1, 2, 1);
    grid->addWidget(Label2, 2, 0);
    // The memo and the check box span both columns, under the ID box as well.
    grid->addWidget(Memo, 3, 0, 1, 2);
    grid->addWidget(Drivers, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 5, 0, 1, 2);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    RetranslateUi();
}

void TTurnierNameDlg::RetranslateUi() {
    setWindowTitle(tr("Turnier Neu/Ändern"));
    Label1->setText(tr("Titel"));
    Label2->setText(tr("Kommentar:"));
    Drivers->setText(tr("Globale Fahrertabelle übernehmen"));
    CancelBtn->setText(tr("Abbrechen"));
}

void TTurnierNameDlg::showEvent(QShowEvent* event) {
    TDialogBase::showEvent(event);
    // Every showing puts the focus on the title.
    Name->setFocus();
}
