#pragma once

#include <QGradientStops>
#include <Qt>

class QWidget;
class EdgeFadeEffect;

// Fades a view out towards its edges: transparent to opaque over the first `top` points, opaque in the
// middle, opaque to transparent over the last `bottom` points. When the two fades together are taller than
// the view, both shrink in proportion. Along `axis`: for a horizontal fade, `top` is the leading (left)
// edge and `bottom` the trailing one.
struct EdgeFade {
    double top = 0;
    double bottom = 0;
    Qt::Orientation axis = Qt::Vertical;

    // The mask as stops of a gradient along the axis over a view `length` points long (alpha = visibility).
    QGradientStops stops(double length) const;
    // Masks `widget` (children included) with a graphics effect; returns the effect it installed.
    EdgeFadeEffect* applyTo(QWidget* widget) const;

    friend bool operator==(const EdgeFade&, const EdgeFade&) = default;
};
