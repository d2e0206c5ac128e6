/*
 * Fits size-independent gradient descriptions to a concrete box and derives colours from others.
 * Both `in` methods send their unit points through unitPoint and hand the stops on unchanged, so
 * only positions depend on the box.
 */
#include "Core/Gradient.h"

#include "Core/Palette.h"

#include <algorithm>

QPointF unitPoint(const QRectF& box, QPointF unit)
{
    // A box with left 10 and width 200 puts unit x 0.25 at 60. Units outside 0 … 1 land outside
    // the box.
    return {box.left() + unit.x() * box.width(), box.top() + unit.y() * box.height()};
}

LinearGradient LinearGradient::evenlySpaced(const QList<QColor>& colors, QPointF start, QPointF end)
{
    LinearGradient g;
    g.start = start;
    g.end = end;
    const qsizetype n = colors.size();
    // Three colours land at 0, 0.5 and 1. A single one takes 0, since n - 1 would divide by zero,
    // and an empty list leaves no stops.
    for (qsizetype i = 0; i < n; ++i)
        g.stops.append({n == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(n - 1), colors[i]});
    return g;
}

QLinearGradient LinearGradient::in(const QRectF& box) const
{
    QLinearGradient g(unitPoint(box, start), unitPoint(box, end));
    g.setStops(stops);
    return g;
}

QRadialGradient RadialGradient::in(const QRectF& box) const
{
    const QPointF c = unitPoint(box, centre);
    // The floor keeps the outer radius above zero, which std::clamp below also needs: its upper
    // bound may not be under its lower. A startRadius of 5 with an endRadius of 3 becomes 3.
    const double outer = std::max(endRadius, 1e-6);
    QRadialGradient g(c, outer, c, std::clamp(startRadius, 0.0, outer));
    g.setStops(stops);
    return g;
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(Palette::unit(color.alphaF() * opacity));
    return color;
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    // A spring's overshoot carries t past 0 or 1: the result stays a colour.
    const auto lerp = [t](float x, float y) { return Palette::unit(x + (y - x) * t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}
