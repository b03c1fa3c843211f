#pragma once

#include <QString>
#include <vector>

// A script of passes for the box: one pass per line, "<lane> <seconds>",
// lane 1 to 8 and seconds since the box started (decimals allowed). Empty
// lines and lines starting with '#' are skipped.
struct BoxScriptPass {
    int Lane; // 0..7
    double Seconds;
};

// Parses the text; on a bad line returns false with the line number in `error`.
bool ParseBoxScript(const QString& text, std::vector<BoxScriptPass>& passes, QString* error);
