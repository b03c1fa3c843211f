#pragma once

#include "LapPasses.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The raw pass log of a heat (or training run) as a CSV file for the race
// director: every contact the box reported on a lane in use, in order, with
// what the program made of it. Semicolons, a header line, UTF-8 with a
// byte-order mark so that spreadsheets read the umlauts. Stateless.
class PassLogCsv {
public:
    // "Start", "Runde", "Runde ohne Zeit", "abgewiesen", "Ausrollen", "Startampel".
    static QString KindText(PassKind kind);
    static QByteArray Bytes(const std::vector<LapPasses::Row>& rows);
    // Writes Bytes() to `path` whole or not at all; false with `error` set
    // when it could not.
    static bool Write(const std::vector<LapPasses::Row>& rows, const QString& path,
                      QString* error);
};
