#pragma once

#include <QPainter>
#include <QRectF>

// The one effect behind pressing, showing and hiding: a scale about the centre of `bounds` and an opacity,
// applied to everything painted afterwards.
struct ScaleFade {
    double scale = 1;
    double opacity = 1;

    void apply(QPainter& painter, const QRectF& bounds) const
    {
        painter.setOpacity(painter.opacity() * opacity);
        if (scale != 1) {
            const QPointF c = bounds.center();
            painter.translate(c);
            painter.scale(scale, scale);
            painter.translate(-c);
        }
    }
    friend bool operator==(const ScaleFade&, const ScaleFade&) = default;
};
