// The main window's printed reports.
#include "TForm1.h"

#include "RunResultInput.h"
#include "TDatabase.h"
#include "MessageBoxes.h"
#include "TQRRecords.h"
#include "TQRStandard.h"
#include "TrackRecords.h"
#include "TReportPreview.h"
#include "TRunSequence.h"
#include "TTabellenAdm.h"

#include <QLabel>

void TForm1::Rennergebnisladen1Click() {
    // Opened from the menu, the result counts as stored, so no warning heading is added.
    ShowRunResult(true);
}

// Guarded reports whether the lambda finished; the preview opens only then, so a failed query
// shows no dialog.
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
        // The rows are copied from the live heat result at the moment of the call.
        run.Rows.assign(Live.HeatResult.begin(), Live.HeatResult.end());
        run.RaceInfo = RaceInfo->text();
        run.StartText = Run->HeatStartText;
        Report report = TQRStandard::Build(run, Connection1.get());
        // The warning goes in front of the existing headers, so it is the report's first line.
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
    // An already open table window is not shown again, only raised and activated so it comes to
    // the front.
    if (!TabellenAdm->isVisible())
        TabellenAdm->show();
    TabellenAdm->raise();
    TabellenAdm->activateWindow();
}

void TForm1::Bahnrekorde1Click() {
    // The same LapLengthKey is used here and by the reset, so both act on the same records.
    const int32_t length = TrackRecords::LapLengthKey(Settings.TrackLength);
    const bool built = TDialogBase::Guarded(
        [&] { RecordsPreview->SetReport(TQRRecords::Build(*Connection1, length)); });
    if (built)
        RecordsPreview->exec();
}

void TForm1::RekordeZuruecksetzen1Click() {
    const int32_t length = TrackRecords::LapLengthKey(Settings.TrackLength);
    // The question shows the key divided by 1000 with two decimals: a key of 12345 reads "12.35"
    // in an English locale and "12,35" in a German one.
    if (!AskYesNo(tr("Alle Bahnrekorde (Rennen und Training) der Rundenlänge %1 m löschen?")
                      .arg(QLocale().toString(length / 1000.0, 'f', 2))))
        return;
    // Guarded's result is ignored here because nothing follows the reset.
    TDialogBase::Guarded([&] { TrackRecords::Reset(*Connection1, length); });
}
