/*
 * Builds painter paths for rectangles with smooth, circular or fully rounded corners. The smooth
 * outline is computed directly from the corner constants; when its corners would meet, Qt's
 * circular rounded rectangle takes over. The inset form shrinks the rectangle and radius, then
 * goes through the same choice.
 */
#include "Core/RoundedRect.h"

#include <algorithm>

namespace RoundedRect {

namespace {

// A smooth corner spans 1.528665 × radius along each edge.
constexpr double kSpan = 1.52866483;

} // namespace

QPainterPath continuous(const QRectF& rect, double radius)
{
    QPainterPath p;
    // Negative widths or heights are flipped first, so the corner arithmetic can rely on x0 < x1
    // and y0 < y1. An empty rectangle gives an empty path.
    const QRectF r = rect.normalized();
    if (r.isEmpty())
        return p;
    const double limit = std::min(r.width(), r.height()) / 2;
    radius = std::max(0.0, radius);
    if (radius <= 0) {
        p.addRect(r);
        return p;
    }
    // Two smooth corners must fit on the shorter side. With height 22 the limit is 11: radius 6
    // spans about 9.2 and stays smooth, radius 8 would span 12.2 and becomes a circular corner of
    // 8, and radius 20 is cut to 11.
    if (radius * kSpan > limit) {
        const double c = std::min(radius, limit);
        p.addRoundedRect(r, c, c);
        return p;
    }
    const double x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    const double k = radius;
    // The path starts just past the top-left corner and runs clockwise, so that corner is drawn
    // last and ends at this point.
    p.moveTo(x0 + kSpan * k, y0);
    // top edge → top-right corner
    p.lineTo(x1 - kSpan * k, y0);
    // Each corner is three joined cubics. The same constants recur mirrored at the other corners,
    // so a change to one must be carried to all four.
    p.cubicTo(x1 - 1.08849323 * k, y0, x1 - 0.86840689 * k, y0 + 0.02381830 * k, x1 - 0.63149399 * k, y0 + 0.07491100 * k);
    p.cubicTo(x1 - 0.37282392 * k, y0 + 0.16905899 * k, x1 - 0.16906013 * k, y0 + 0.37282401 * k, x1 - 0.07491100 * k, y0 + 0.63149399 * k);
    p.cubicTo(x1 - 0.02381830 * k, y0 + 0.86840701 * k, x1, y0 + 1.08849299 * k, x1, y0 + kSpan * k);
    // right edge → bottom-right corner
    p.lineTo(x1, y1 - kSpan * k);
    p.cubicTo(x1, y1 - 1.08849323 * k, x1 - 0.02381830 * k, y1 - 0.86840689 * k, x1 - 0.07491100 * k, y1 - 0.63149399 * k);
    p.cubicTo(x1 - 0.16905899 * k, y1 - 0.37282392 * k, x1 - 0.37282401 * k, y1 - 0.16906013 * k, x1 - 0.63149399 * k, y1 - 0.07491100 * k);
    p.cubicTo(x1 - 0.86840701 * k, y1 - 0.02381830 * k, x1 - 1.08849299 * k, y1, x1 - kSpan * k, y1);
    // bottom edge → bottom-left corner
    p.lineTo(x0 + kSpan * k, y1);
    p.cubicTo(x0 + 1.08849323 * k, y1, x0 + 0.86840689 * k, y1 - 0.02381830 * k, x0 + 0.63149399 * k, y1 - 0.07491100 * k);
    p.cubicTo(x0 + 0.37282392 * k, y1 - 0.16905899 * k, x0 + 0.16906013 * k, y1 - 0.37282401 * k, x0 + 0.07491100 * k, y1 - 0.63149399 * k);
    p.cubicTo(x0 + 0.02381830 * k, y1 - 0.86840701 * k, x0, y1 - 1.08849299 * k, x0, y1 - kSpan * k);
    // left edge → top-left corner
    p.lineTo(x0, y0 + kSpan * k);
    p.cubicTo(x0, y0 + 1.08849323 * k, x0 + 0.02381830 * k, y0 + 0.86840689 * k, x0 + 0.07491100 * k, y0 + 0.63149399 * k);
    p.cubicTo(x0 + 0.16905899 * k, y0 + 0.37282392 * k, x0 + 0.37282401 * k, y0 + 0.16906013 * k, x0 + 0.63149399 * k, y0 + 0.07491100 * k);
    p.cubicTo(x0 + 0.86840701 * k, y0 + 0.02381830 * k, x0 + 1.08849299 * k, y0, x0 + kSpan * k, y0);
    p.closeSubpath();
    return p;
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath p;
    const QRectF r = rect.normalized();
    const double c = std::min(r.width(), r.height()) / 2;
    p.addRoundedRect(r, c, c);
    return p;
}

QPainterPath continuousInset(const QRectF& rect, double radius, double inset)
{
    // Radius 6 inset by 0.75 becomes 5.25, keeping the corners evenly spaced from the outer
    // outline. An inset at or above the radius gives square corners.
    return continuous(rect.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset));
}

} // namespace RoundedRect
