/*
 * Draws the lane lists' clear icon into a transparent 20 by 20 pixmap: a grey-outlined white sheet
 * crossed by two red round-capped strokes.
 */
#include "DialogIcons.h"

#include <QPainter>
#include <QPixmap>

QIcon ClearFieldsIcon() {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(96, 96, 96), 1));
    painter.setBrush(Qt::white);
    // The half-pixel offsets centre the 1-pixel outline on whole pixels, so it stays sharp.
    painter.drawRect(QRectF(3.5, 1.5, 12, 16));
    painter.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5, 5), QPointF(17, 17));
    painter.drawLine(QPointF(17, 5), QPointF(5, 17));
    return QIcon(pixmap);
}
