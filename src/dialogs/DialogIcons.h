#pragma once

#include <QIcon>

// Pictures of the dialogs' buttons, drawn by the program itself.

// The clear button of the lane lists: a blank sheet crossed out in red.
QIcon ClearFieldsIcon();
