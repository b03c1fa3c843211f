// The main window's printed reports.
#include "TForm1.h"

#include "RunResultInput.h"
#include "TDatabase.h"
#include "TQRStandard.h"
#include "TReportPreview.h"
#include "TRunSequence.h"
#include "TTabellenAdm.h"

#include <QLabel>

void TForm1::Rennergebnisladen1Click() {
    ShowRunResult(true);
}

void TForm1::ShowRunResult(bool stored) {
    // Called from inside a run as well: nothing of a failing query may
    // reach the run's loop.
    const bool built = TDialogBase::Guarded([this, stored] {
        RunResultInput run;
        // The run's own table: its runs are numbered from 1 as every table's.
        run.TourID = ResultTourID;
        run.TabID = ResultTabID;
        run.RaceID = Run->CurrentRaceID;
        run.LanesInUse = Run->LanesInUse;
        run.Rows.assign(Live.HeatResult.begin(), Live.HeatResult.end());
        run.RaceInfo = RaceInfo->text();
        run.StartText = Run->HeatStartText;
        Report report = TQRStandard::Build(run, Connection1.get());
        if (!stored)
            report.Headers.insert(report.Headers.begin(),
                                  {tr("NICHT GESPEICHERT: dieses Ergebnis konnte nicht in der "
                                      "Datenbank gespeichert werden."),
                                   14, true, false});
        RunResultPreview->SetReport(std::move(report));
    });
    if (built)
        RunResultPreview->exec();
}

void TForm1::TabRennenClick() {
    if (!TabellenAdm->isVisible())
        TabellenAdm->show();
    TabellenAdm->raise();
    TabellenAdm->activateWindow();
}
