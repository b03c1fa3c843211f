#pragma once

#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>

// Points of a printed layout turned into pixels of the painter's device, by
// the device's own logical resolution, so that text and lines have their
// printed size on a 1200 dpi printer as on the screen preview. A value made
// for one page by the renderers of reports and grids; GUI thread.
class DeviceScale {
public:
    DeviceScale(const QPainter& painter, const QRectF& content)
        : m_kx(painter.device()->logicalDpiX() / 72.0),
          m_ky(painter.device()->logicalDpiY() / 72.0), m_origin(content.topLeft()) {}

    QPointF point(double xPt, double yPt) const { return QPointF(x(xPt), y(yPt)); }
    double x(double pt) const { return m_origin.x() + pt * m_kx; }
    double y(double pt) const { return m_origin.y() + pt * m_ky; }
    QRectF rect(double left, double top, double width, double height) const {
        return QRectF(x(left), y(top), width * m_kx, height * m_ky);
    }
    double width(double pt) const { return pt * m_kx; }
    double toPt(double px) const { return px / m_kx; }
    double heightToPt(double px) const { return px / m_ky; }

    // Arial (Liberation Sans where Arial is not installed), or a fixed-pitch
    // face, at `pointSize`, in whole pixels of the device.
    QFont font(double pointSize, bool bold, bool italic = false, bool fixedPitch = false) const {
        QFont f = Face(fixedPitch);
        f.setPixelSize(std::max(1, int(std::lround(pointSize * m_ky))));
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    }
    // The face alone, without a size.
    static QFont Face(bool fixedPitch) {
        QFont f;
        if (fixedPitch) {
            f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
            f.setStyleHint(QFont::Monospace);
        } else {
            f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
        }
        return f;
    }
    QPen pen(const QColor& colour, double widthPt, Qt::PenStyle style = Qt::SolidLine) const {
        QPen p(colour, std::max(1.0, widthPt * m_ky), style);
        p.setCapStyle(Qt::FlatCap);
        return p;
    }

private:
    double m_kx;
    double m_ky;
    QPointF m_origin;
};
