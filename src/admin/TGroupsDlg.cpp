/*
 * Asks for the seeding order and the largest group size before a race table's drivers are grouped.
 * Three radio buttons choose the order, which ChosenOrder() reads back; a slider chooses the size,
 * and MaxInfo shows its value. SetLanes() sets the slider's range and value before each showing;
 * the constructor starts it at four lanes.
 */
#include "TGroupsDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Takes the font by value and returns a bold copy for the label to set.
QFont bold(QFont f) {
    f.setBold(true);
    return f;
}
} // namespace

TGroupsDlg::TGroupsDlg(QWidget* parent) : TDialogBase(parent) {
    setObjectName(QStringLiteral("GroupsDlg"));
    Label1 = new QLabel(this);
    Label1->setFont(bold(Label1->font()));
    G1 = new QRadioButton(this);
    G1->setObjectName(QStringLiteral("G1"));
    // Radio buttons with the same parent exclude each other, so G1 checked here is the first
    // choice.
    G1->setChecked(true);
    G2 = new QRadioButton(this);
    G2->setObjectName(QStringLiteral("G2"));
    G3 = new QRadioButton(this);
    G3->setObjectName(QStringLiteral("G3"));
    Label2 = new QLabel(this);
    Label2->setFont(bold(Label2->font()));
    MaxSize = new QSlider(Qt::Horizontal, this);
    MaxSize->setObjectName(QStringLiteral("MaxSize"));
    MaxSize->setMinimum(2);
    MaxSize->setSingleStep(1);
    MaxSize->setPageStep(1);
    MaxSize->setTickPosition(QSlider::TicksBothSides);
    MaxSize->setTickInterval(1);
    MaxInfo = new QLabel(this);
    MaxInfo->setObjectName(QStringLiteral("MaxInfo"));
    MaxInfo->setFont(bold(MaxInfo->font()));
    MaxInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for two digits, so a value of 10 or more does not shift the slider.
    MaxInfo->setMinimumWidth(MaxInfo->fontMetrics().horizontalAdvance(QStringLiteral("00")));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto* all = new QVBoxLayout(this);
    all->addWidget(Label1);
    all->addWidget(G1);
    all->addWidget(G2);
    all->addWidget(G3);
    all->addSpacing(8);
    all->addWidget(Label2);
    auto* size = new QHBoxLayout;
    size->addWidget(MaxSize, 1);
    size->addWidget(MaxInfo);
    all->addLayout(size);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    all->addLayout(buttons);

    connect(MaxSize, &QSlider::valueChanged, this,
            [this](int value) { MaxInfo->setText(QString::number(value)); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Four lanes until the owner calls SetLanes(): range 2 to 4, at 4.
    SetLanes(4);
    RetranslateUi();
}

void TGroupsDlg::SetLanes(int lanesInUse) {
    // Clamps to at least one lane: 0 lanes gives the range 1 to 1, 6 lanes gives 2 to 6; the value
    // always lands at the top of the range.
    const int lanes = std::max(1, lanesInUse);
    MaxSize->setMinimum(std::min(2, lanes));
    MaxSize->setMaximum(lanes);
    MaxSize->setValue(lanes);
    // Set directly because valueChanged does not fire when the slider already stood at this value.
    MaxInfo->setText(QString::number(MaxSize->value()));
}

DriverGrouping::Order TGroupsDlg::ChosenOrder() const {
    if (G2->isChecked())
        return DriverGrouping::Order::Handicap;
    if (G3->isChecked())
        return DriverGrouping::Order::LapsThenHandicap;
    // G1, or no button checked, gives the default order.
    return DriverGrouping::Order::PlaceThenHandicap;
}

void TGroupsDlg::RetranslateUi() {
    setWindowTitle(tr("Gruppen"));
    Label1->setText(tr("Gruppen bilden nach:"));
    G1->setText(tr("Turnierplatz dann Handicap absteigend (Standard)"));
    G2->setText(tr("Nur Handicap absteigend"));
    G3->setText(tr("Runden in diesem Rennen auf-, dann Handicap absteigend"));
    Label2->setText(tr("Maximale Gruppengrösse:"));
    CancelBtn->setText(tr("Abbrechen"));
}
