/*
 * Paints a 32 by 32 printer on a transparent pixmap with antialiasing and wraps it in an icon. The
 * pieces are paper going in at the top, a grey body, a sheet with two text lines coming out below,
 * and a green light.
 */
#include "AdminIcons.h"

#include <QPainter>
#include <QPixmap>

QIcon PrinterIcon() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10)); // paper going in
    p.setBrush(QColor(128, 128, 128));
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 19, 16, 10)); // paper coming out
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(21, 26));
    p.setBrush(QColor(0, 160, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(24, 14, 3, 3)); // power light
    return QIcon(picture);
}
