/*
 * Checks the ease-out curve against the Bezier formula and its slope against a numeric derivative;
 * inputs outside 0 to 1 give the end values.
 */
#include "Core/CubicBezier.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CubicBezier, EaseOutFollowsItsControlPolygon)
{
    const CubicBezier curve = CubicBezier::easeOut();
    EXPECT_EQ(curve.value(0), 0);
    EXPECT_EQ(curve.value(1), 1);
    EXPECT_EQ(curve.value(-1), 0);
    EXPECT_EQ(curve.value(2), 1);
    // Sample the parametric curve and check value() lands on it.
    for (double s = 0.05; s < 1; s += 0.05) {
        const double u = 1 - s;
        const double x = 3 * u * s * s * 0.58 + s * s * s;
        const double y = 3 * u * u * s * 0 + 3 * u * s * s * 1 + s * s * s;
        EXPECT_NEAR(curve.value(x), y, 1e-9) << "s " << s;
    }
    // An ease-out starts fast and ends at rest.
    EXPECT_NEAR(curve.slope(0), 1 / 0.58, 1e-3);
    // The second control point (0.58, 1) is level with the end point, so the curve arrives flat.
    EXPECT_NEAR(curve.slope(1), 0, 1e-9);
    EXPECT_GT(curve.value(0.5), 0.5);
}

TEST(CubicBezier, SlopeIsTheDerivativeOfValue)
{
    const CubicBezier curve = CubicBezier::easeOut();
    for (double t : {0.1, 0.3, 0.6, 0.9}) {
        const double h = 1e-6;
        // Central difference; t ± h stays inside 0 to 1, clear of the clamped ends.
        EXPECT_NEAR(curve.slope(t), (curve.value(t + h) - curve.value(t - h)) / (2 * h), 1e-4) << "t " << t;
    }
}
