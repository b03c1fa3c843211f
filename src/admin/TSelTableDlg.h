#pragma once

#include "PrintedGrid.h"
#include "TDialogBase.h"

#include <QString>
#include <cstdint>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QTableView;
class QToolButton;
class TDatabase;
class TDBNavigator;
class TGroupsDlg;
class TTableDriversModel;
class TTableNameDlg;

// "Aktive Tabelle auswählen": the race tables of the active
// tournament, newest first, with new / edit / delete; the drivers of the
// selected table in a grid where handicap, group and the inactive flag are
// edited, in one of eight orders; missing tournament drivers added by the
// navigator's Refresh; the forming of groups; a print preview of
// the grid; and the choice of the active race table.
//
// Created once by the main window, which hands in its connection and,
// around every showing, its competition state: ActiveTourID and
// ActiveTourName (read), the lanes in use (read), ActiveTabID (set while the
// operator clicks through the list, and finally by OK, Cancel, New, Edit and
// Delete), ActiveTabName, ActiveRaceTime and ActiveRaceInfo (set by OK and
// by Cancel, read from the stored table). GUI thread;
// every database step runs inside an error scope that reports and leaves
// the dialog open.
class TSelTableDlg : public TDialogBase {
    Q_OBJECT
public:
    explicit TSelTableDlg(QWidget* parent = nullptr);

    // The connection to work on; null lets go of it (before it closes).
    void SetDatabase(TDatabase* db);

    int32_t ActiveTourID = 0;
    QString ActiveTourName;
    int LanesInUse = 4; // ActiveTracks of the settings
    int32_t ActiveTabID = 0;
    QString ActiveTabName;
    QString ActiveRaceTime; // heat duration "hh:mm:ss"
    QString ActiveRaceInfo; // "4 x 00:03:00"

    // The number at the start of the selected list item; 0 when none is.
    int32_t SelectedTabID() const;
    // The table whose drivers the grid shows (0: none).
    int32_t CurrentTabID() const { return m_currentTab; }

    QLabel* Turnier;
    QLabel* Label1;
    QComboBox* Liste;
    QPushButton* NewTable;
    QPushButton* EditTable;
    QPushButton* ClearTable;
    QToolButton* Print;
    QTableView* DBGridEh1; // the drivers of the selected table
    QLabel* Label2;
    QComboBox* Sort;
    TDBNavigator* DBNavigator1;
    QPushButton* Gruppieren;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    TTableNameDlg* TableNameDlg;
    TGroupsDlg* GroupsDlg;

    void ListeClick();
    void NewTableClick();
    void EditTableClick();
    void ClearTableClick();
    void RefreshDrivers();
    // "Gruppieren": asks for the order and the group size, writes the groups
    // and shows the drivers in the order they were seeded.
    void FormGroups();
    void PrintClick();
    void OKBtnClick();

    // The grid as the print preview shows it.
    PrintedGrid PrintData() const;
    void PrintTo(QPrinter* printer) const;

public slots:
    // Cancel, Escape and the close box: the table active when the dialog was
    // opened, with its name and heat duration as stored now; none when it
    // was deleted meanwhile.
    void reject() override;

protected:
    void RetranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fills the list and shows the drivers of the active table; `byPlatform`
    // selects the newest table when the active one is not in the list.
    void ShowTables(bool byPlatform);
    void OpenDrivers(const QString& orderBy);
    void UpdateButtons();
    void Post();
    // Name, heat duration and run description of table `tabID` into the
    // Active... fields (all empty for 0); false when the table is not there.
    bool TakeActiveTable(int32_t tabID);

    TDatabase* m_db = nullptr;
    TTableDriversModel* m_drivers = nullptr;
    int32_t m_currentTab = 0;
    int32_t m_highestTab = 0;
    int32_t m_savedTab = 0; // ActiveTabID when the operator opened the dialog
    int32_t m_placesTab = -1; // the table the tournament places were copied into
};
