/*
 * Evaluates a spring's position and velocity at any time directly from its starting state, with
 * one formula for each damping case.
 */
#include "Core/Spring.h"

#include <cmath>

// Stiffness 100 with damping 20 gives frequency 10 and ratio 1, critically damped. Zero stiffness
// takes ratio 1 to avoid dividing by zero.
Spring::Spring(double stiffness, double damping)
    : omega_(std::sqrt(stiffness)), zeta_(omega_ > 0 ? damping / (2 * omega_) : 1.0)
{
}

Spring::State Spring::at(double x0, double v0, double t) const
{
    const double w = omega_;
    // Near ratio 1 the other two formulas would divide by a value close to zero.
    if (std::abs(zeta_ - 1.0) < 1e-9) {
        const double e = std::exp(-w * t);
        const double b = v0 + w * x0;
        return {(x0 + b * t) * e, (v0 - w * t * b) * e};
    }
    if (zeta_ < 1.0) {
        const double wd = w * std::sqrt(1 - zeta_ * zeta_);
        const double a = x0;
        const double b = (v0 + zeta_ * w * x0) / wd;
        const double e = std::exp(-zeta_ * w * t);
        const double c = std::cos(wd * t);
        const double s = std::sin(wd * t);
        const double x = e * (a * c + b * s);
        return {x, -zeta_ * w * x + e * wd * (b * c - a * s)};
    }
    const double root = w * std::sqrt(zeta_ * zeta_ - 1);
    const double r1 = -zeta_ * w + root;
    const double r2 = -zeta_ * w - root;
    // Chosen so that at t = 0 the two exponentials add up to x0 and their slopes to v0.
    const double c2 = (r1 * x0 - v0) / (r1 - r2);
    const double c1 = x0 - c2;
    const double e1 = std::exp(r1 * t);
    const double e2 = std::exp(r2 * t);
    return {c1 * e1 + c2 * e2, c1 * r1 * e1 + c2 * r2 * e2};
}
