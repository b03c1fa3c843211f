#pragma once

#include "Report.h"
#include "TDialogBase.h"
#include "TableResults.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TDatabase;
class TDBNavigator;

// The table administration: the runs, places and lane results of a race
// table of the active tournament, the race table and tournament standings,
// and the corrections (deleting a driver's result or a whole run, typing
// points), with a print button per section.
//
// Modeless: the main window creates it once and shows it from its menu;
// every showing takes the active tournament anew and preselects the active
// race table. The window keeps that tournament while it stays open, on every
// page and for the typed points, even when another one is made active
// meanwhile: what it shows under a title belongs to that title. Grids show
// rows read in full; the
// window reloads them after every correction. GUI thread.
class TTabellenAdm : public TDialogBase {
    Q_OBJECT
public:
    // What the main window knows of the competition when the window shows.
    struct Competition {
        int32_t TourID = 0;
        QString TourName;
        int32_t TabID = 0;
    };
    enum Page { StartsPage, RacePage, TournamentPage };

    explicit TTabellenAdm(QWidget* parent = nullptr);
    ~TTabellenAdm() override;

    void SetDatabase(TDatabase* db) { m_db = db; }
    void SetCompetitionSource(std::function<Competition()> source) {
        m_competition = std::move(source);
    }
    // Shows a report in the modal print preview and returns when it closes.
    void SetReportShower(std::function<void(const Report&)> show) {
        m_showReport = std::move(show);
    }

    // Opens "Runden prüfen" on a stored run and returns when it closes (the
    // dialog lives in another layer; the main window hands it over).
    void SetLapAuditShower(std::function<void(int32_t tourID, int32_t tabID, int32_t raceID)> show) {
        m_showLapAudit = std::move(show);
    }

    // The operator's paths, public so that they can be driven directly.
    void FormShow();
    void ListeChange();
    void RunSelected();
    void PlaceSelected();
    void PrepareRunsMenu();
    void PreparePlacesMenu();
    void DeleteLane(int lane); // 1 to 8
    void DeleteFromPlaces();
    void DeleteWholeRun();
    void AuditRun(); // "Runden prüfen" on the selected run, then the grids anew
    void PagesChange(int page);
    void PointsEdited(int row);
    void TotalDoubleClick();
    void TurnierDoubleClick();
    // `which`: the section's report, in the order of the sections.
    enum ReportKind { RunsReport, PlacesReport, TracksReport, TotalReport, TurnierReport };
    void PrintClick(ReportKind which);
    Report BuildReport(ReportKind which) const;

    int32_t TabID() const { return m_tabID; }

    // The controls.
    QLabel* Tour = nullptr;
    QLabel* AuswahlLabel = nullptr;
    QComboBox* Liste = nullptr;
    QLabel* DatumLabel = nullptr;
    QLabel* LaufzeitLabel = nullptr;
    QLabel* PanelDatum = nullptr;
    QLabel* PanelTyp = nullptr;
    QTabWidget* Pages = nullptr;
    QGroupBox* RunsBox = nullptr;
    QGroupBox* PlacesBox = nullptr;
    QGroupBox* TracksBox = nullptr;
    QGroupBox* TotalBox = nullptr;
    QGroupBox* TurnierBox = nullptr;
    QTableWidget* RunsGrid = nullptr;
    QTableWidget* PlacesGrid = nullptr;
    QTableWidget* TracksGrid = nullptr;
    QTableWidget* TotalGrid = nullptr;
    QTableWidget* TurnierGrid = nullptr;
    std::array<QPushButton*, 5> PrintButtons{};
    TDBNavigator* RunsNavigator = nullptr;  // first, prior, next, last
    TDBNavigator* TotalNavigator = nullptr; // also edit, post, cancel, refresh
    QMenu* RunsMenu = nullptr;
    std::array<QAction*, 8> DeleteLaneActions{};
    QAction* DeleteRunAction = nullptr;
    QAction* AuditRunAction = nullptr;
    QMenu* PlacesMenu = nullptr;
    QAction* DeletePlaceAction = nullptr;

protected:
    void RetranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Competition competition() const;
    const QSqlRecord* currentRun() const;
    const QSqlRecord* currentPlace() const;
    QString tracksTitle() const;
    void showRows(QTableWidget* grid, const TableResults::Rows& rows, const QStringList& columns);
    void loadRuns();
    void loadTotal();
    void loadTurnier();
    void clearRaceSide();
    void clearPlaces();
    void deleteLaneAsked(int lane, const QString& shortName);
    QString nameText() const;
    QString startText() const;

    TDatabase* m_db = nullptr;
    std::function<Competition()> m_competition;
    std::function<void(const Report&)> m_showReport;
    std::function<void(int32_t, int32_t, int32_t)> m_showLapAudit;

    int32_t m_tourID = 0;
    int32_t m_tabID = 0;
    QString m_tourName;
    QString m_tableTitle;
    QString m_tableDate;
    QString m_raceTime;
    TableResults::Rows m_runs;
    TableResults::Rows m_places;
    TableResults::Rows m_tracks;
    TableResults::Rows m_total;
    TableResults::Rows m_turnier;
    bool m_filling = false;
};
