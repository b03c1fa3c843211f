/*
 * Keeps a client widget's registered controls proportional to a fixed design size. Add records
 * each control's design rectangle and, optionally, its design font pixel size. The event filter
 * installed on the client calls Rescale on every resize of that client. Rescale works out separate
 * horizontal and vertical factors and places the controls in the order they were registered. It
 * sizes scaled fonts by the smaller of the two factors and then emits AfterResize.
 */
#include "TElasticForm.h"

#include <QEvent>
#include <QFontInfo>
#include <QWidget>
#include <cmath>

TElasticForm::TElasticForm(QWidget* client, QSize designClient, QObject* parent)
    : QObject(parent), m_client(client), m_design(designClient) {
    // From here on, every resize of the client reaches eventFilter.
    client->installEventFilter(this);
}

void TElasticForm::Add(QWidget* control, const QRect& design, bool scaleFont) {
    Entry e;
    e.control = control;
    e.design = design;
    if (scaleFont) {
        const QFont f = control->font();
        // A font set in points reports a pixelSize() of -1, so QFontInfo supplies the pixel size
        // the font actually resolves to.
        e.fontPixels = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    }
    // Adding a control a second time replaces its entry but keeps its first place in m_order, so
    // Rescale never lays it out twice.
    if (!m_entries.contains(control))
        m_order.append(control);
    m_entries.insert(control, e);
    // The control is placed at its design size for now; the next Rescale moves it to scale.
    control->setGeometry(design);
}

void TElasticForm::SetDesignFontSize(QWidget* control, int pixelSize) {
    auto it = m_entries.find(control);
    if (it == m_entries.end())
        return;
    it->fontPixels = pixelSize;
    QFont f = control->font();
    // The new size is applied at the current scale at once, so it does not wait for the next
    // resize.
    f.setPixelSize(FontPixels(pixelSize));
    control->setFont(f);
}

int TElasticForm::FontPixels(int designPixels) const {
    // Example: design 11 px at scales 1.5 and 1.25 gives FontScale 1.25; 13.75 rounds to 14. The
    // floor of 1 means a tiny window never asks for a zero-pixel font.
    return qMax(1, int(std::lround(designPixels * FontScale())));
}

void TElasticForm::Rescale() {
    // A zero design size would divide by zero, so the scales keep their previous values.
    if (m_design.width() <= 0 || m_design.height() <= 0)
        return;
    m_sx = double(m_client->width()) / m_design.width();
    m_sy = double(m_client->height()) / m_design.height();
    for (QWidget* w : std::as_const(m_order)) {
        const Entry& e = m_entries[w];
        // The QPointer turns null once the control is deleted; its entry stays in place but is
        // skipped.
        if (!e.control)
            continue;
        // Edges are scaled, not sizes, so neighbours stay flush.
        const int l = int(std::lround(e.design.left() * m_sx));
        const int t = int(std::lround(e.design.top() * m_sy));
        // Example at m_sx 1.5: a control at left 12 and width 250 gets edges 18 and 393, and a
        // neighbour whose design left is 262 starts at 393, exactly where this one ends.
        const int r = int(std::lround((e.design.left() + e.design.width()) * m_sx));
        const int b = int(std::lround((e.design.top() + e.design.height()) * m_sy));
        // Each size is at least 1 pixel, so a very small client never gives a control zero or
        // negative size.
        e.control->setGeometry(l, t, qMax(1, r - l), qMax(1, b - t));
        if (e.fontPixels > 0) {
            QFont f = e.control->font();
            const int px = FontPixels(e.fontPixels);
            // The font is set only when its size differs, so an unchanged scale leaves fonts
            // untouched.
            if (f.pixelSize() != px) {
                f.setPixelSize(px);
                e.control->setFont(f);
            }
        }
    }
    emit AfterResize();
}

bool TElasticForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_client && event->type() == QEvent::Resize)
        Rescale();
    // The event is passed on and never consumed, so the client still handles its own resize.
    return QObject::eventFilter(watched, event);
}
