#pragma once

#include "DriverGrouping.h"
#include "TDialogBase.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

// "Gruppen": the seeding order and the maximum group size for the grouping
// of a race table's drivers. Created once by the race table
// dialog, which sets the track bar with SetLanes() before every showing and
// reads ChosenOrder() and MaxSize afterwards; the chosen order stays chosen
// between showings. GUI thread.
class TGroupsDlg : public TDialogBase {
    Q_OBJECT
public:
    explicit TGroupsDlg(QWidget* parent = nullptr);

    QLabel* Label1;
    QRadioButton* G1; // tournament place, then handicap descending (default)
    QRadioButton* G2; // handicap descending
    QRadioButton* G3; // laps in this race ascending, then handicap descending
    QLabel* Label2;
    QSlider* MaxSize; // the maximum group size
    QLabel* MaxInfo;  // its position in decimal
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The track bar from 2 to the lanes in use, at the lanes in use. With
    // fewer than two lanes a group can hold only one driver: 1 to 1.
    void SetLanes(int lanesInUse);
    DriverGrouping::Order ChosenOrder() const;

protected:
    void RetranslateUi() override;
};
