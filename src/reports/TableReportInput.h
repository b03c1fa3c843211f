#pragma once

#include "CorrectionMarks.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// What the table administration window hands to one of its reports: the
// keys of the rows to print and the header texts. Each report reads only the
// fields it needs. Plain value.
struct TableReportInput {
    int32_t TourID = 0;
    int32_t TabID = 0;
    int32_t RaceID = 0;
    QString ShortName; // the driver of the lane results

    QString Tournament; // the tournament's name
    QString NameText;   // race table title and its date in brackets
    QString TypeText;   // heat duration
    QString StartText;  // "Start: " and the run's date and time
    QString Driver;     // lane results: the driver's name
    QString Car;        // lane results: the driver's car
    // The run's corrections (places and lane results mark and list them).
    CorrectionMarks Corrections;
    // The moment of printing, for the reports that print it.
    QDateTime PrintedAt;
};
