#pragma once

#include "Core/AnimatedValue.h"

#include <QPainterPath>
#include <QRectF>

// The panel's outline: a rectangle hanging from the top edge whose bottom corners are rounded and whose
// top corners flare outwards into the top edge, reaching `t` beyond the rectangle on each side. Corners
// are quadratic curves with the rectangle's corner as control point. Animatable as the pair
// (bottomRadius, topRadius) through Animated<NotchShape>.
struct NotchShape {
    double bottomRadius = 0;
    double topRadius = 0;

    // The radii actually used in `rect`: b = min(bottomRadius, H, W/2), t = min(topRadius, H − b, (W − 2b)/2).
    struct Radii {
        double bottom;
        double top;
    };
    Radii effectiveRadii(const QRectF& rect) const;

    QPainterPath path(const QRectF& rect) const;

    friend bool operator==(const NotchShape&, const NotchShape&) = default;
};

template <>
struct AnimatableTraits<NotchShape> {
    static constexpr int dimension = 2;
    static Animator::Vector toVector(const NotchShape& s) { return {s.bottomRadius, s.topRadius, 0, 0}; }
    static NotchShape fromVector(const Animator::Vector& v) { return {v[0], v[1]}; }
};
