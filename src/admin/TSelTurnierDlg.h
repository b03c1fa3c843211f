#pragma once

#include "TDialogBase.h"

#include <QString>
#include <cstdint>

class QGroupBox;
class QModelIndex;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QToolButton;
class TDatabase;
class TDBNavigator;
class TDriverTableModel;
class TTurnierNameDlg;

// "Turnier verwalten": the tournament list with its comment, new / edit /
// delete of tournaments, the drivers of the selected tournament in an
// editable grid, and the choice of the active tournament. Created once by
// the main window, which hands in its connection and, around every showing,
// its ActiveTourID / ActiveTourName (changed by OK with a selected row, and
// cleared when the active tournament is deleted). GUI thread; every
// database step runs inside Guarded().
class TSelTurnierDlg : public TDialogBase {
    Q_OBJECT
public:
    explicit TSelTurnierDlg(QWidget* parent = nullptr);

    // The connection to work on; null lets go of it (before it closes).
    void SetDatabase(TDatabase* db);

    int32_t ActiveTourID = 0;
    QString ActiveTourName;
    // The active tournament was deleted while the dialog was open (it is
    // then 0, and a new one may get its number again).
    bool ActiveTourDeleted = false;

    // The TourID of the selected row, 0 when the list is empty.
    int32_t CurrentTourID() const;

    QLabel* Label1;
    QTableView* DBGridEh1; // tournaments
    QLabel* Label2;
    QPlainTextEdit* DBMemo1;
    QPushButton* NewTable;
    QPushButton* EditTable;
    QPushButton* ClearTable;
    QGroupBox* GroupBox1;
    QTableView* DBGridEh2; // drivers of the selected tournament
    TDBNavigator* DBNavigator1;
    QToolButton* DelDriver;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    TTurnierNameDlg* NameDlg;

    void NewTableClick();
    void EditTableClick();
    void ClearTableClick();
    void DelDriverClick();
    void OKBtnClick();

protected:
    void RetranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // Reads the list again and selects the row of `tourID`, else the first.
    void OpenTournaments(int32_t tourID);
    void RowChanged();
    void UpdateDelDriver();
    void PostDrivers();
    void DriverRowLeft(const QModelIndex& current, const QModelIndex& previous);

    TDatabase* m_db = nullptr;
    QSqlQueryModel* m_tournaments;
    TDriverTableModel* m_drivers = nullptr;
    bool m_postingRow = false;
};
