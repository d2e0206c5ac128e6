#pragma once

#include <QGradientStops>

class QWidget;
class EdgeFadeEffect;

// Fades a view out towards its edges: transparent to opaque over the first `top` points, opaque in the
// middle, opaque to transparent over the last `bottom` points. When the two fades together are taller than
// the view, both shrink in proportion.
struct EdgeFade {
    double top = 0;
    double bottom = 0;

    // The mask as stops of a vertical gradient over a view `height` points high (alpha = visibility).
    QGradientStops stops(double height) const;
    // Masks `widget` (children included) with a graphics effect; returns the effect it installed.
    EdgeFadeEffect* applyTo(QWidget* widget) const;

    friend bool operator==(const EdgeFade&, const EdgeFade&) = default;
};
