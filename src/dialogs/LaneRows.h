#pragma once

#include <array>

class QCheckBox;
class QColor;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

// The lane rows of the dialogs that put drivers on lanes (training set-up,
// line-up): under the heads "Name" and "Aktiv", per lane a label, a name
// field of at most 12 characters and a tick, in a grid of `box`. The widgets
// belong to the box; the dialog keeps the references and sets the texts.
constexpr int LaneRowCount = 8;
QGridLayout* BuildLaneRows(QGroupBox* box, QLabel*& nameHead, QLabel*& activeHead,
                           std::array<QLabel*, LaneRowCount>& labels,
                           std::array<QLineEdit*, LaneRowCount>& edits,
                           std::array<QCheckBox*, LaneRowCount>& ticks);

// A lane in use has a white, enabled name field and an enabled tick; any
// other lane a disabled field in `unusedBase` and a disabled tick.
void ShowLaneInUse(QLineEdit* edit, QCheckBox* tick, bool used, const QColor& unusedBase);
