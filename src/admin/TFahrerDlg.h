#pragma once

#include "TDialogBase.h"

#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QTableView;
class QToolButton;
class TDatabase;
class TDBNavigator;
class TDriverTableModel;

// "Globale Fahrerliste": the club's driver list in an editable grid with its
// navigator, a choice of order, a print preview of the grid, and the import
// and export of the list as CSV. Created once by the main window, which hands
// in its connection. GUI thread; every database step runs inside Guarded().
class TFahrerDlg : public TDialogBase {
    Q_OBJECT
public:
    explicit TFahrerDlg(QWidget* parent = nullptr);

    // The connection to work on; null lets go of it (before it closes).
    void SetDatabase(TDatabase* db);

    // Where the file choices come from; by default the file dialogs. Return
    // empty text for "cancelled".
    std::function<QString()> ImportFileChooser;
    std::function<QString()> ExportFileChooser;

    QTableView* DBGridEh1;
    TDBNavigator* DBNavigator1;
    QPushButton* OKBtn;
    QToolButton* SpeedButton1; // print
    QToolButton* Import;
    QToolButton* Export;
    QLabel* Label1;
    QComboBox* Sort;

    void SortChange(int item);
    void PrintClick();
    void ImportClick();
    void ExportClick();
    void OKBtnClick();

    // The grid as printed: a title line and the rows in the shown order.
    QString PrintHtml() const;
    void PrintTo(QPrinter* printer) const;

protected:
    void RetranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Post();

    TDatabase* m_db = nullptr;
    TDriverTableModel* m_model = nullptr;
};
