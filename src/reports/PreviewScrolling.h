#pragma once

class QWidget;

// Qt's print preview fits the page to its width and shows a vertical scroll
// bar only while the page is taller than the view. Where the fitted page is
// about as tall as the view, the scroll bar narrows the page so that it is no
// longer needed, its hiding widens the page again, and the preview flips it
// without end: the window freezes with the processor busy. A scroll bar that
// is always there keeps the width, and so the page, steady.
void KeepPreviewScrollBarSteady(QWidget* preview);
