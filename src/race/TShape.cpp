/*
 * Paints one round start lamp: SetBrushColor stores a new colour and asks for a repaint only when
 * it differs, and paintEvent draws a shaded circle with a dark rim, centred and as large as the
 * shorter side allows.
 */
#include "TShape.h"

#include <QPainter>
#include <QRadialGradient>

TShape::TShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void TShape::SetBrushColor(const QColor& color) {
    if (color == m_brush)
        return;
    m_brush = color;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Two pixels less than the shorter side leave room for the 1.5 px rim, half of which lies
    // outside the ellipse.
    const qreal side = qMin(width(), height()) - 2;
    const QRectF r((width() - side) / 2, (height() - side) / 2, side, side);
    // A soft highlight makes the lamp read as a lamp rather than a dot.
    QRadialGradient g(r.center() - QPointF(side / 5, side / 5), side * 0.7);
    g.setColorAt(0, m_brush.lighter(160));
    g.setColorAt(0.45, m_brush);
    g.setColorAt(1, m_brush.darker(170));
    p.setBrush(g);
    p.setPen(QPen(QColor(20, 20, 20), 1.5));
    p.drawEllipse(r);
}
