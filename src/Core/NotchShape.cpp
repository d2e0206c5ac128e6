/*
 * Builds the panel outline after reducing the radii to what the rectangle can hold. The bottom
 * radius is settled first and the top one gets the height and half-width left over.
 */
#include "Core/NotchShape.h"

#include <algorithm>

NotchShape::Radii NotchShape::effectiveRadii(const QRectF& r) const
{
    const double w = r.width();
    const double h = r.height();
    // For 100 × 20 with radii 11 and 15, b = 11 and t = min(9, 39) = 9, so the two curves just
    // meet on the side.
    const double m = std::min(h, w * 0.5);
    const double b = std::max(0.0, std::min(m, bottomRadius));
    const double n = std::min(h - b, (w - 2 * b) * 0.5);
    const double t = std::max(0.0, std::min(n, topRadius));
    return {b, t};
}

QPainterPath NotchShape::path(const QRectF& r) const
{
    const auto [b, t] = effectiveRadii(r);
    const double minX = r.left(), maxX = r.right(), minY = r.top(), maxY = r.bottom();
    QPainterPath p;
    p.moveTo(minX - t, minY);
    p.quadTo(QPointF(minX, minY), QPointF(minX, minY + t));
    p.lineTo(minX, maxY - b);
    p.quadTo(QPointF(minX, maxY), QPointF(minX + b, maxY));
    p.lineTo(maxX - b, maxY);
    p.quadTo(QPointF(maxX, maxY), QPointF(maxX, maxY - b));
    p.lineTo(maxX, minY + t);
    p.quadTo(QPointF(maxX, minY), QPointF(maxX + t, minY));
    p.closeSubpath();
    return p;
}
