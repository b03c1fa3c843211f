/*
 * Parses a pass script into lane/time pairs. The vector is cleared first. Each line is trimmed,
 * and blank lines or lines starting with '#' are skipped; every other line must hold exactly a
 * lane 1..8 and a non-negative number of seconds.
 */
#include "BoxScript.h"

#include <QStringList>

bool ParseBoxScript(const QString& text, std::vector<BoxScriptPass>& passes, QString* error) {
    passes.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool laneOk = false;
        bool secondsOk = false;
        const int lane = fields.value(0).toInt(&laneOk);
        const double seconds = fields.value(1).toDouble(&secondsOk);
        if (fields.size() != 2 || !laneOk || !secondsOk || lane < 1 || lane > 8 || seconds < 0) {
            if (error)
                *error = QStringLiteral("line %1: expected \"<lane 1-8> <seconds>\"").arg(i + 1);
            return false;
        }
        passes.push_back({lane - 1, seconds});
    }
    return true;
}
