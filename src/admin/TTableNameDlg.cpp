/*
 * Builds the race table name dialog in code: a date field, a title field and a duration field with
 * their labels, the table ID shown read-only in a group box, and OK and Cancel on one grid. The
 * date mask comes from RaceTableFields, and UpdateDateMask() can apply it again when the locale
 * changes. The duration field starts at the default duration. Cancel rejects at once. OK goes
 * through OKBtnClick(), which checks the date and then the duration and accepts only when both
 * pass.
 */
#include "TTableNameDlg.h"

#include "MessageBoxes.h"
#include "RaceTableFields.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTableNameDlg::TTableNameDlg(QWidget* parent) : TDialogBase(parent) {
    setObjectName(QStringLiteral("TableNameDlg"));
    Label4 = new QLabel(this);
    Datum = new QLineEdit(this);
    Datum->setObjectName(QStringLiteral("Datum"));
    // Datum must exist first, since UpdateDateMask() reads and sets its mask.
    UpdateDateMask();
    Label1 = new QLabel(this);
    Name = new QLineEdit(this);
    Name->setObjectName(QStringLiteral("Name"));
    // The title is capped at the column's length while typing.
    Name->setMaxLength(RaceTableFields::TitleMax);
    GroupBox1 = new QGroupBox(QStringLiteral("TabID"), this);
    TabID = new QLabel(GroupBox1);
    TabID->setObjectName(QStringLiteral("TabID"));
    TabID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (new QVBoxLayout(GroupBox1))->addWidget(TabID);
    Label2 = new QLabel(this);
    Time = new QLineEdit(this);
    Time->setObjectName(QStringLiteral("Time"));
    Time->setInputMask(RaceTableFields::DurationMask());
    // The default is set after the mask, so the text is laid into the mask's positions.
    Time->setText(RaceTableFields::DefaultDuration());
    Label3 = new QLabel(QStringLiteral("hh:mm:ss"), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // OK is the default button, so Enter runs the validation. Cancel never becomes default, even
    // when it has the focus.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(Datum, 0, 1);
    // The ID box spans rows 0 and 1, beside both the date and the title.
    grid->addWidget(GroupBox1, 0, 2, 2, 1);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Name, 1, 1);
    grid->addWidget(Label2, 2, 0);
    auto* time = new QHBoxLayout;
    time->addWidget(Time);
    time->addWidget(Label3);
    time->addStretch();
    grid->addLayout(time, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 3, 0, 1, 3);
    // Only the field column grows with the dialog; labels and the ID box keep their width.
    grid->setColumnStretch(1, 1);
    // The title field is at least about 32 average characters wide.
    Name->setMinimumWidth(Name->fontMetrics().averageCharWidth() * 32);

    connect(OKBtn, &QPushButton::clicked, this, &TTableNameDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Only the captions that change with the language are set in RetranslateUi(); "OK", "hh:mm:ss"
    // and "TabID" are fixed above.
    RetranslateUi();
}

void TTableNameDlg::UpdateDateMask() {
    const QString mask = RaceTableFields::DateMask();
    // The mask is set only when it differs, so an unchanged locale leaves the field and its text
    // alone.
    if (Datum->inputMask() != mask)
        Datum->setInputMask(mask);
}

void TTableNameDlg::RetranslateUi() {
    Label4->setText(tr("Datum"));
    Label1->setText(tr("Titel"));
    Label2->setText(tr("Laufzeit:"));
    CancelBtn->setText(tr("Abbrechen"));
}

void TTableNameDlg::showEvent(QShowEvent* event) {
    TDialogBase::showEvent(event);
    // Each showing starts typing at the first position of the date.
    Datum->setFocus();
    Datum->setCursorPosition(0);
}

void TTableNameDlg::OKBtnClick() {
    // The fields are checked in the order they are shown; the first refused
    // one takes the focus.
    QString why = RaceTableFields::DateRefusal(Datum->text());
    // field follows the check being made. It moves to Time only after the date passed, so when
    // both are bad the date is reported and focused.
    QLineEdit* field = Datum;
    if (why.isEmpty()) {
        why = RaceTableFields::DurationRefusal(Time->text());
        field = Time;
    }
    if (why.isEmpty()) {
        accept();
        return;
    }
    QApplication::beep();
    ShowNotice(why);
    field->setFocus();
    // The whole text is selected so that retyping replaces the refused value.
    field->selectAll();
}
