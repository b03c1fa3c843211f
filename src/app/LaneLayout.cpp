/*
 * Lays out the lane panels in a design space 800 units wide, where a converts design units to
 * pixels. Lane width comes from the client width and the lane count, and height is 1.57 times the
 * width. placeLanes derives every left edge and marker position from those figures. ComputeFitting
 * runs Compute, then shrinks and recentres the lanes when they would reach above the info line.
 */
#include "LaneLayout.h"

#include <algorithm>
#include <cmath>

namespace {
// Halving that rounds toward minus infinity, as the layout asks for.
int floorHalf(int v) {
    return int(std::floor(v / 2.0));
}
} // namespace

LaneLayout LaneLayout::Compute(int windowWidth, int clientWidth, int lanes, int helpTop) {
    LaneLayout l;
    // A window width of 1600 gives a = 0.5, so infoTop is 412 and the gap above the help line is
    // 40 pixels.
    const double a = windowWidth == 0 ? 1.0 : 800.0 / windowWidth;
    l.infoTop = int(206 / a);

    const int n = lanes < 1 ? 1 : (lanes > 8 ? 8 : lanes);
    double w;
    if (n > 6) {
        w = (clientWidth - 4.0) / n - 6;
        l.margin = 6;
    } else {
        w = n >= 5 ? clientWidth * 1.0 / 6 - 8 : clientWidth * 0.1923077 - 8;
        // The spare width is truncated first, then halved downwards.
        l.margin = int(std::floor(std::trunc(clientWidth - (n * w + 6 * n)) / 2)) + 4;
    }
    const double h = w * 1.57;
    l.placeLanes(n, w, h, helpTop - h - 20 / a, l.margin);
    return l;
}

void LaneLayout::placeLanes(int n, double w, double h, double top, int m) {
    margin = m;
    laneWidth = int(w);
    laneHeight = int(h);
    laneTop = int(top);
    laneLeft.fill(0);
    for (int i = 0; i < n; ++i)
        laneLeft[size_t(i)] = int(i * (w + 6) + m);
    // A lane width of 145 gives 72 - 16 = 56, which centres the 32-wide marker on the panel.
    markerOffset = floorHalf(laneWidth) - floorHalf(markerWidth);
    leaderMarkerTop = laneTop - markerHeight - 1;
    bestMarkerTop = laneTop + laneHeight + 1;
}

LaneLayout LaneLayout::ComputeFitting(int windowWidth, int clientWidth, int lanes, int helpTop,
                                      int maxInfoTop, int infoHeight) {
    LaneLayout l = Compute(windowWidth, clientWidth, lanes, helpTop);
    l.infoTop = std::min(l.infoTop, maxInfoTop);
    // Leaves room for the info line, the leader marker above the lanes and its two one-pixel gaps.
    const int minTop = l.infoTop + infoHeight + markerHeight + 2;
    if (l.laneTop >= minTop)
        return l;
    const double a = windowWidth == 0 ? 1.0 : 800.0 / windowWidth;
    const double h = helpTop - 20 / a - minTop;
    if (h < 16)
        return l; // no room at all: leave the lanes as the rule puts them
    const double w = h / 1.57;
    const int n = lanes < 1 ? 1 : (lanes > 8 ? 8 : lanes);
    const int m = int(std::floor(std::trunc(clientWidth - (n * w + 6 * n)) / 2)) + 4;
    l.placeLanes(n, w, h, minTop, m);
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
