/*
 * Unbinds a display from its lane when the display is destroyed first.
 */
#include "LaneDisplay.h"

#include "TRaceDriverA.h"

LaneDisplay::~LaneDisplay() {
    if (m_lane)
        m_lane->SetDisplay(nullptr);
}
