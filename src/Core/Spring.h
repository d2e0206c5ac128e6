#pragma once

// A damped spring of mass 1 pulling a displacement towards 0, solved in closed form (under-, critically
// and over-damped), so any instant can be evaluated exactly without stepping.
class Spring {
public:
    struct State {
        double position; // displacement from the rest point
        double velocity;
    };

    Spring(double stiffness, double damping);

    // The state `t` seconds after starting at `position` with `velocity`.
    State at(double position, double velocity, double t) const;

    double naturalFrequency() const { return omega_; }
    double dampingRatio() const { return zeta_; }

private:
    double omega_;
    double zeta_;
};
