#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

class TDatabase;

// The track records in the database: table TrackRecords, one row for every
// lap that beat the record of its lane at the time. Records belong to one
// track, so they are kept per lap length (whole millimetres, so that 10.00 m
// written by two stations is the same track), and heats and training keep
// their own. The record of a lane is its fastest row that is not struck; the
// record of the track is the fastest of those. A struck row (a lap taken
// back later) thus gives the record before it back without anything being
// rewritten. Free functions on the GUI thread; errors throw DbError.
namespace TrackRecords {

enum class Mode : int32_t { Heat = 1, Training = 2 };

struct Row {
    int32_t recordID = 0; // given by Store
    Mode mode = Mode::Heat;
    int32_t lapLength = 0; // mm
    int32_t track = 0;     // lane number 1 to 8
    int32_t lapTime = 0;   // ms
    QString shortName;
    QString name;
    QString car;
    QDateTime datum;
    int32_t tourID = 0; // 0 in training
    int32_t tabID = 0;
    int32_t raceID = 0;
    int32_t heat = 0;
    QString tabName;
    bool struck = false;
};

// The lap length of the settings (metres) as the records key it.
int32_t LapLengthKey(double metres);

// The record of every lane (lane 1 first, 8 entries; lapTime 0 = none) for
// one mode and lap length.
std::vector<Row> LaneRecords(const TDatabase& db, Mode mode, int32_t lapLength);
// Every row of one mode and lap length, struck ones too, oldest first.
std::vector<Row> History(const TDatabase& db, Mode mode, int32_t lapLength);

// The heat rows of one run, struck ones too, oldest first: what a correction
// of the run's laps may strike or give back.
std::vector<Row> OfRun(const TDatabase& db, int32_t tourID, int32_t tabID, int32_t raceID);

// Appends the rows in one transaction, numbering them after the highest
// RecordID present; returns the numbers given.
std::vector<int32_t> Store(TDatabase& db, const std::vector<Row>& rows);
// Strikes a row out (or takes the strike back): the record before it counts
// again.
void SetStruck(TDatabase& db, int32_t recordID, bool struck);
// Forgets every record of a lap length, both modes (the track was rebuilt).
// Returns the number of rows removed.
int Reset(TDatabase& db, int32_t lapLength);

} // namespace TrackRecords
