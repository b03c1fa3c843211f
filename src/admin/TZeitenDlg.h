#pragma once

#include "LapPasses.h"
#include "TDialogBase.h"
#include <QStringList>
#include <array>
#include <functional>

class QAction;
class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QToolButton;

// The lap-time window: shows a copy of the lap log, narrows it to one lane
// and to the laps the lap audit doubts ("?" and the reason at the line's
// end), prints what it shows, and saves the raw pass log of the heat as CSV.
//
// The main window creates it once. Before every exec() it fills the viewer
// with SetViewerLines(LapLog); the showing takes those lines as the window's
// full log, so laps counted while the window is open show only at the next
// showing. The lane buttons always filter that copy.
//
// The window's texts are German in both languages of the program.
class TZeitenDlg : public TDialogBase {
    Q_OBJECT

public:
    static constexpr int LaneCount = 8;
    // The title of the print job.
    static constexpr const char* PrintJobName = "LapTimes";

    explicit TZeitenDlg(QWidget* parent = nullptr);

    // Asked at every showing: the number of lanes in use (Settings.ActiveTracks),
    // taken as 1 to 8. Without it all eight lane buttons are enabled.
    void SetActiveTracksSource(std::function<int()> activeTracks) {
        m_activeTracks = std::move(activeTracks);
    }
    // The main window's track power toggle, run by F4.
    // Lets the operator set up `printer`; false when the printing is
    // cancelled. Without it the system's print dialog asks.
    void SetPrintDialog(std::function<bool(QPrinter&)> ask) { m_askPrinter = std::move(ask); }

    // Fills the viewer; the next showing takes these lines as its full log.
    void SetViewerLines(const QStringList& lines);
    // The contacts of the heat the lines come from, for "Rohdaten (CSV)";
    // none disable the button.
    void SetPassLog(std::vector<LapPasses::Row> rows);
    // Asks where to save the CSV file: the path, empty when cancelled.
    // Without it the system's file dialog asks.
    void SetSaveDialog(std::function<QString(const QString& suggested)> ask) {
        m_askPath = std::move(ask);
    }
    // The lines the viewer shows now.
    QStringList ViewerLines() const;
    // The lines taken at the last showing.
    const QStringList& FullLog() const { return m_fullLog; }

    // Event handlers, public so that the operator's paths can be driven directly.
    void FormShow();
    // k = 0: "Alle", k = 1 to 8: lane k.
    void TClick(int k);
    void PrintClick();
    // "Nur ?" toggled: only the doubtful laps of the chosen lanes.
    void DoubtfulClick();
    void CsvClick();

    // The controls.
    QPlainTextEdit* Liste;
    QPushButton* OkBtn;
    QPushButton* Print;
    QToolButton* Doubtful; // "Nur ?"
    QPushButton* Csv;      // "Rohdaten (CSV)"
    QLabel* DoubtCount;    // "3 zweifelhaft"
    QLabel* Label1;
    std::array<QToolButton*, LaneCount + 1> T{}; // T0 "Alle", T1 to T8
    QButtonGroup* Lanes;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int lanesInUse() const;

    int chosenLane() const;
    void showChosen();

    QStringList m_fullLog;
    std::vector<LapPasses::Row> m_passes;
    std::function<QString(const QString&)> m_askPath;
    std::function<int()> m_activeTracks;
    std::function<bool(QPrinter&)> m_askPrinter;
};
