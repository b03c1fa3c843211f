/*
 * Rounds lap counts to four decimals and prints them with four fixed decimals.
 */
#include "LapsNumbers.h"

#include <cmath>

double RoundLaps(double value) {
    const double rounded = std::round(value * 10000.0) / 10000.0;
    return rounded == 0.0 ? 0.0 : rounded; // no "-0.0000"
}

QString LapsText(double value) {
    return QString::number(RoundLaps(value), 'f', 4);
}
