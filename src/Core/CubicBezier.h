#pragma once

// A timing curve from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2), as in CSS.
class CubicBezier {
public:
    constexpr CubicBezier(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

    // The standard ease-out, (0, 0, 0.58, 1).
    static constexpr CubicBezier easeOut() { return {0, 0, 0.58, 1}; }

    // Progress at time fraction `t` (clamped to 0…1), and its slope d(progress)/dt.
    double value(double t) const;
    double slope(double t) const;

private:
    double parameterFor(double x) const;

    double x1_, y1_, x2_, y2_;
};
