/*
 * Places up to eight lane panels and their leader and best-lap markers from the window and client
 * widths, scaled to an 800-pixel reference width; list and header columns scale from a 254-pixel
 * panel.
 */
#include "LaneLayout.h"

#include <cmath>

namespace {
// Halving that rounds toward minus infinity, as the layout asks for.
int floorHalf(int v) {
    return int(std::floor(v / 2.0));
}
} // namespace

LaneLayout LaneLayout::Compute(int windowWidth, int clientWidth, int lanes, int helpTop) {
    LaneLayout l;
    // a scales the reference width to the actual one; a zero window width counts as 800 wide.
    const double a = windowWidth == 0 ? 1.0 : 800.0 / windowWidth;
    l.infoTop = int(206 / a);

    const int n = lanes < 1 ? 1 : (lanes > 8 ? 8 : lanes);
    double w;
    if (n > 6) {
        w = (clientWidth - 4.0) / n - 6;
        l.margin = 6;
    } else {
        // Up to six lanes take a fixed share of the client width; e.g. clientWidth 1000, n 4: w =
        // 184.3, spare = trunc(1000 - 761.2) = 238, margin = 119 + 4 = 123.
        w = n >= 5 ? clientWidth * 1.0 / 6 - 8 : clientWidth * 0.1923077 - 8;
        // The spare width is truncated first, then halved downwards.
        l.margin = int(std::floor(std::trunc(clientWidth - (n * w + 6 * n)) / 2)) + 4;
    }
    const double h = w * 1.57;
    l.laneWidth = int(w);
    l.laneHeight = int(h);
    l.laneTop = int(helpTop - h - 20 / a);
    for (int i = 0; i < n; ++i)
        l.laneLeft[size_t(i)] = int(i * (w + 6) + l.margin);

    l.markerOffset = floorHalf(l.laneWidth) - floorHalf(markerWidth);
    l.leaderMarkerTop = l.laneTop - markerHeight - 1;
    l.bestMarkerTop = l.laneTop + l.laneHeight + 1;
    return l;
}

std::array<int, 4> LaneLayout::ListColumns(int panelWidth) {
    const double s = panelWidth / 254.0;
    return {int(20 * s), int(100 * s), int(50 * s), int(78 * s)};
}

std::array<int, 4> LaneLayout::HeaderSections(int panelWidth) {
    const double s = panelWidth / 254.0;
    return {int(22 * s), int(100 * s), int(50 * s), int(80 * s)};
}
