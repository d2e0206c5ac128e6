/*
 * Builds animation timings from the current strength and keeps two process-wide settings: the
 * animation that changes are made under, and the instant flag. Transactions nest by saving and
 * restoring the former. These are plain globals without locking.
 */
#include "Core/Motion.h"

#include <cmath>
#include <numbers>

namespace Motion {

namespace {

std::optional<Animation> g_current;
bool g_instant = false;

// Response (or duration) = base × scale, in double: 0.24 × 0.82 is 0.19679999999999997.
double scaled(double base)
{
    return base * scale(intensity);
}

} // namespace

Animation Animation::spring(double response, double dampingFraction, double blendDuration)
{
    return Animation(Kind::spring, response, dampingFraction, blendDuration);
}

Animation Animation::easeOut(double duration)
{
    return Animation(Kind::easeOut, duration, 0, 0);
}

double Animation::stiffness() const
{
    const double w = 2 * std::numbers::pi / time_;
    return w * w;
}

double Animation::damping() const
{
    // For snap() at standard strength, response 0.24 and fraction 0.92 give a damping of about
    // 48.2 and a stiffness of about 685.
    return 4 * std::numbers::pi * damping_ / time_;
}

double scale(AnimationIntensity strength)
{
    switch (strength) {
    case AnimationIntensity::subtle: return 0.82;
    case AnimationIntensity::standard: return 1.0;
    case AnimationIntensity::expressive: return 1.14;
    }
    return 1.0;
}

double bounce(AnimationIntensity strength)
{
    switch (strength) {
    case AnimationIntensity::subtle: return 0;
    case AnimationIntensity::standard: return 0.08;
    case AnimationIntensity::expressive: return 0.15;
    }
    return 0;
}

Animation snap() { return Animation::spring(scaled(0.24), 1 - bounce(intensity)); }
// Takes off twice the bounce: expressive gives a fraction of 0.70 here against 0.85 in snap(),
// while subtle gives 1 in both.
Animation panel() { return Animation::spring(scaled(0.42), 1 - 2 * bounce(intensity)); }
Animation quick() { return Animation::spring(scaled(0.22), 1.0); }
Animation glide() { return Animation::spring(scaled(0.30), 1.0); }
Animation fade() { return Animation::easeOut(scaled(0.16)); }

std::optional<Animation> currentAnimation()
{
    return g_current;
}

Transaction::Transaction(std::optional<Animation> animation) : previous_(g_current)
{
    // An empty animation hides an outer one until this object ends. Transactions must end in
    // reverse order of creation, or a stale animation is restored.
    g_current = animation;
}

Transaction::~Transaction()
{
    g_current = previous_;
}

bool isInstant()
{
    return g_instant;
}

void setInstant(bool on)
{
    g_instant = on;
}

} // namespace Motion
