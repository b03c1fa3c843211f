#pragma once

#include <QColor>
#include <QWidget>

// A filled circle with a thin dark rim: one start light of the light panel.
class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent = nullptr);

    QColor BrushColor() const { return m_brush; }
    void SetBrushColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_brush = QColor(0, 255, 0);
};
