/*
 * Reads a run's corrections in force once and turns them into the two marks the reports use: the
 * corrected drivers, for the laps star, and one foot line per correction, which AddNotes appends
 * as note rows.
 */
#include "CorrectionMarks.h"

#include "LapPasses.h"
#include "TDatabase.h"

CorrectionMarks CorrectionMarks::Read(const TDatabase& db, int32_t tourID, int32_t tabID,
                                      int32_t raceID) {
    CorrectionMarks marks;
    // A race ID of 0 returns empty marks without querying the database.
    if (raceID == 0)
        return marks;
    const std::vector<LapCorrections::Row> rows =
        LapCorrections::InForce(LapCorrections::Run(db, tourID, tabID, raceID));
    if (rows.empty())
        return marks;
    const std::vector<LapPasses::Row> passes = LapPasses::Run(db, tourID, tabID, raceID);
    marks.Drivers = LapCorrections::CorrectedDrivers(rows);
    for (const LapCorrections::Row& r : rows) {
        int32_t ticks = -1;
        // The last pass with the same heat and pass sequence wins; with no match, ticks stays -1
        // for FootLine.
        for (const LapPasses::Row& p : passes)
            if (p.heat == r.heat && p.seq == r.passSeq)
                ticks = p.ticks;
        marks.Lines.emplace_back(r.shortName, LapCorrections::FootLine(r, ticks));
    }
    return marks;
}

QString CorrectionMarks::Laps(const QString& shortName, const QString& laps) const {
    return Drivers.contains(shortName) ? laps + QLatin1Char('*') : laps;
}

void CorrectionMarks::AddNotes(Report& report, const QString& onlyDriver) const {
    // The blank gap row goes in only before the first line that passes the driver filter, so if no
    // line matches, no rows are added.
    bool first = true;
    for (const auto& [driver, line] : Lines) {
        if (!onlyDriver.isEmpty() && driver != onlyDriver)
            continue;
        if (first) {
            ReportRow gap; // an empty line between the rows and the notes
            gap.Note = true;
            gap.Texts << QString();
            report.Rows.push_back(gap);
            first = false;
        }
        ReportRow note;
        note.Note = true;
        note.Texts << line;
        report.Rows.push_back(note);
    }
}
