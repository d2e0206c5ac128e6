/*
 * Checks the closed-form spring solution against a numerical one. A local integrator steps
 * acceleration = -k x - c v in small steps, and its end state is compared with Spring::at for
 * damping ratios below, at and above 1. A second test pins the state at time zero.
 */
#include "Core/Spring.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Reference: the same spring integrated with small RK4 steps.
Spring::State integrate(double k, double c, double x, double v, double t)
{
    const int steps = 20000;
    const double h = t / steps;
    auto acc = [&](double px, double pv) { return -k * px - c * pv; };
    for (int i = 0; i < steps; ++i) {
        const double k1x = v, k1v = acc(x, v);
        const double k2x = v + h / 2 * k1v, k2v = acc(x + h / 2 * k1x, v + h / 2 * k1v);
        const double k3x = v + h / 2 * k2v, k3v = acc(x + h / 2 * k2x, v + h / 2 * k2v);
        const double k4x = v + h * k3v, k4v = acc(x + h * k3x, v + h * k3v);
        x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    return {x, v};
}

} // namespace

TEST(Spring, ClosedFormMatchesIntegrationForEveryDampingRegime)
{
    const double response = 0.3;
    const double k = std::pow(2 * M_PI / response, 2);
    for (double zeta : {0.3, 0.85, 1.0, 1.6}) {
        // With unit mass critical damping is 2 * sqrt(k) = 4 * pi / response, about 41.9 here, so
        // this c gives a ratio of exactly zeta.
        const double c = 4 * M_PI * zeta / response;
        const Spring spring(k, c);
        for (double t : {0.01, 0.08, 0.2, 0.5}) {
            for (auto [x0, v0] : {std::pair{1.0, 0.0}, std::pair{-40.0, 300.0}}) {
                SCOPED_TRACE(testing::Message() << "zeta " << zeta << " t " << t << " x0 " << x0);
                const Spring::State exact = integrate(k, c, x0, v0, t);
                const Spring::State s = spring.at(x0, v0, t);
                // The tolerance grows with the start, 4e-5 for x0 = -40, and max() keeps it from
                // shrinking to zero when v0 is 0.
                EXPECT_NEAR(s.position, exact.position, 1e-6 * std::max(1.0, std::abs(x0)));
                EXPECT_NEAR(s.velocity, exact.velocity, 1e-5 * std::max(1.0, std::abs(v0)));
            }
        }
        EXPECT_NEAR(spring.dampingRatio(), zeta, 1e-12);
    }
}

TEST(Spring, StartsWhereItIsTold)
{
    const Spring s(100, 5);
    const Spring::State at0 = s.at(3, -2, 0);
    EXPECT_DOUBLE_EQ(at0.position, 3);
    EXPECT_DOUBLE_EQ(at0.velocity, -2);
}
