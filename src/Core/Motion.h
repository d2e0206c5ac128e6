#pragma once

#include "Core/AnimationIntensity.h"

#include <optional>
#include <utility>

// The animation strength every preset scales by, the five presets, and the transaction under which a
// change is made. Views animate their displayed values with Animated<T> (Core/AnimatedValue.h).
namespace Motion {

// The one stored strength; only the settings store writes it. A plain value: changing it redraws nothing,
// and a running animation keeps the parameters it started with.
inline AnimationIntensity intensity = AnimationIntensity::standard;

// An animation's timing: a spring (response in seconds, damping fraction, blend duration) or an ease-out
// (duration in seconds; the cubic 0, 0, 0.58, 1).
class Animation {
public:
    enum class Kind : quint8 { spring, easeOut };

    static Animation spring(double response, double dampingFraction, double blendDuration = 0);
    static Animation easeOut(double duration);

    Kind kind() const { return kind_; }
    bool isSpring() const { return kind_ == Kind::spring; }
    // Spring response, or ease-out duration.
    double response() const { return time_; }
    double duration() const { return time_; }
    double dampingFraction() const { return damping_; }
    double blendDuration() const { return blend_; }

    // The spring of mass 1 these give: stiffness (2π/response)², damping 4π·ζ/response.
    double stiffness() const;
    double damping() const;

    friend bool operator==(const Animation&, const Animation&) = default;

private:
    Animation(Kind kind, double time, double damping, double blend)
        : kind_(kind), time_(time), damping_(damping), blend_(blend) {}

    Kind kind_;
    double time_;
    double damping_;
    double blend_;
};

// The strength's time scale (0.82, 1.0, 1.14) and bounce (0, 0.08, 0.15).
double scale(AnimationIntensity strength);
double bounce(AnimationIntensity strength);

// The five presets, built from `intensity` at each call.
Animation snap();  // hover and press feedback
Animation panel(); // the panel's phase and size
Animation quick(); // list changes, drop targets, focus rings
Animation glide(); // content replaced as a whole
Animation fade();  // controls that appear under the pointer, short notices

// The animation of the innermost running withAnimation(), or none.
std::optional<Animation> currentAnimation();

// Makes the changes `fn` performs "under" `animation`: views that display a changed value read
// currentAnimation() and animate to the new value with it (or jump when there is none).
class Transaction {
public:
    explicit Transaction(std::optional<Animation> animation);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    std::optional<Animation> previous_;
};

template <class F>
decltype(auto) withAnimation(const Animation& animation, F&& fn)
{
    Transaction t(animation);
    return std::forward<F>(fn)();
}

template <class F>
decltype(auto) withoutAnimation(F&& fn)
{
    Transaction t(std::nullopt);
    return std::forward<F>(fn)();
}

// "Instant" mode: every animation ends at its target at once (widget tests see end states).
bool isInstant();
void setInstant(bool on);

class ScopedInstant {
public:
    explicit ScopedInstant(bool on = true) : previous_(isInstant()) { setInstant(on); }
    ~ScopedInstant() { setInstant(previous_); }
    ScopedInstant(const ScopedInstant&) = delete;
    ScopedInstant& operator=(const ScopedInstant&) = delete;

private:
    bool previous_;
};

} // namespace Motion
