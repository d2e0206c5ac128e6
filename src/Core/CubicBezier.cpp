#include "Core/CubicBezier.h"

#include <algorithm>
#include <cmath>

namespace {

// One coordinate of the curve at parameter s, and its derivative.
double coord(double p1, double p2, double s)
{
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

double derivative(double p1, double p2, double s)
{
    const double u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

} // namespace

double CubicBezier::parameterFor(double x) const
{
    // Newton's method converges in a few steps on these curves; bisection catches flat spots.
    double s = x;
    for (int i = 0; i < 8; ++i) {
        const double err = coord(x1_, x2_, s) - x;
        if (std::abs(err) < 1e-12)
            return s;
        const double d = derivative(x1_, x2_, s);
        if (std::abs(d) < 1e-9)
            break;
        s = std::clamp(s - err / d, 0.0, 1.0);
    }
    double lo = 0, hi = 1;
    s = x;
    for (int i = 0; i < 60; ++i) {
        const double v = coord(x1_, x2_, s);
        if (std::abs(v - x) < 1e-12)
            break;
        (v < x ? lo : hi) = s;
        s = (lo + hi) / 2;
    }
    return s;
}

double CubicBezier::value(double t) const
{
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0 || t == 1)
        return t;
    return coord(y1_, y2_, parameterFor(t));
}

double CubicBezier::slope(double t) const
{
    t = std::clamp(t, 0.0, 1.0);
    const double s = parameterFor(t);
    const double dx = derivative(x1_, x2_, s);
    const double dy = derivative(y1_, y2_, s);
    if (std::abs(dx) < 1e-12) {
        // Both derivatives vanish at an end whose control point sits on it: use the next order's ratio.
        const double ddx = s < 0.5 ? x2_ - x1_ : x1_ - x2_;
        const double ddy = s < 0.5 ? y2_ - y1_ : y1_ - y2_;
        return std::abs(ddx) > 1e-12 ? ddy / ddx : 0.0;
    }
    return dy / dx;
}
