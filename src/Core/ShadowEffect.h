#pragma once

#include <QGraphicsEffect>

// A drop shadow, drawn with our own blur, that may reach outside the widget it is set on (as shadows in
// the design do). The shadow follows the alpha of everything the widget paints.
class ShadowEffect final : public QGraphicsEffect {
    Q_OBJECT

public:
    explicit ShadowEffect(QObject* parent = nullptr);

    // `color` carries the opacity; `radius` is the design's blur radius; `offset` in logical pixels.
    void setShadow(const QColor& color, double radius, const QPointF& offset);
    QColor color() const { return color_; }
    double radius() const { return radius_; }
    QPointF offset() const { return offset_; }

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    QColor color_;
    double radius_ = 0;
    QPointF offset_;
};
