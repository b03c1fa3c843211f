/*
 * Sets every vertical scroll bar found under the preview widget to always on.
 */
#include "PreviewScrolling.h"

#include <QAbstractScrollArea>

void KeepPreviewScrollBarSteady(QWidget* preview) {
    const auto areas = preview->findChildren<QAbstractScrollArea*>();
    for (QAbstractScrollArea* area : areas)
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}
