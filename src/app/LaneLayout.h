#pragma once

#include <array>

// Where the lane panels, the info line and the two markers go in the race
// display, from the window size and the lanes in use. Pure arithmetic so
// that the figures can be checked without a window.
class LaneLayout {
public:
    struct Rect {
        int left = 0, top = 0, width = 0, height = 0;
    };

    // windowWidth: outer width of the window; clientWidth: width of the race
    // display; lanes: lanes in use (1 to 8); helpTop: top of the help line.
    static LaneLayout Compute(int windowWidth, int clientWidth, int lanes, int helpTop);

    // As Compute, for windows of any shape: the rule above sizes the lanes by
    // the width alone, so in a wide, low window they would rise over the
    // info line and the panels above it. The info line is kept at or above
    // maxInfoTop, and lanes that would reach above the info line (with room
    // for the leader marker) are made smaller, keeping their proportions,
    // and centred again. Where they fit, the result is Compute's.
    static LaneLayout ComputeFitting(int windowWidth, int clientWidth, int lanes, int helpTop,
                                     int maxInfoTop, int infoHeight);

    int infoTop = 0;
    int laneWidth = 0;
    int laneHeight = 0;
    int laneTop = 0;
    int margin = 0;
    std::array<int, 8> laneLeft{};

    // Markers: 32 x 18, centred on a lane panel, just above / below it.
    static constexpr int markerWidth = 32;
    static constexpr int markerHeight = 18;
    int markerOffset = 0; // add to a lane panel's left
    int leaderMarkerTop = 0;
    int bestMarkerTop = 0;

    // Column widths of the position list and of its header bar for a
    // position panel of the given width (design width 254).
    static std::array<int, 4> ListColumns(int panelWidth);
    static std::array<int, 4> HeaderSections(int panelWidth);

private:
    void placeLanes(int n, double w, double h, double top, int margin);
};
