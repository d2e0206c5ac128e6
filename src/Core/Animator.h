#pragma once

#include "Core/Motion.h"

#include <array>
#include <functional>
#include <optional>

// Moves a value of up to four components towards a target with a Motion::Animation, frame by frame on
// the shared MotionTicker. A spring is evaluated in closed form from the state it started (or was
// retargeted) in; retargeting keeps the current value and velocity, so motion stays continuous. A running
// animation keeps the parameters it started with. Used through Animated<T> (Core/AnimatedValue.h).
class Animator {
public:
    static constexpr int kMaxDimension = 4;
    using Vector = std::array<double, kMaxDimension>;

    explicit Animator(int dimension = 1);
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    int dimension() const { return dimension_; }
    const Vector& value() const { return value_; }
    const Vector& target() const { return target_; }
    const Vector& velocity() const { return velocity_; }
    bool isAnimating() const { return animation_.has_value(); }
    // The parameters of the running animation.
    const std::optional<Motion::Animation>& animation() const { return animation_; }

    // Called after every change of value() (each frame, and on a jump).
    void setOnChange(std::function<void()> fn) { onChange_ = std::move(fn); }
    // Called when set()/animateTo() has brought the value to its target: at the end of the animation, or
    // at once when the change was a jump. Not called by jumpTo() or on a retarget.
    void setOnFinished(std::function<void()> fn) { onFinished_ = std::move(fn); }

    // To `target` under the current transaction: animated with Motion::currentAnimation(), else a jump.
    void set(const Vector& target);
    // To `target` with `animation`; with none, or in instant mode, or without a Clock: a jump. The same
    // target as now changes nothing.
    void animateTo(const Vector& target, const std::optional<Motion::Animation>& animation);
    // Stops any animation and shows `value` at once.
    void jumpTo(const Vector& value);
    // Ends a running animation at its target.
    void finish();

    // Evaluates the animation at `now` (seconds on the Clock); the ticker calls it every frame.
    void advance(double now);

private:
    void stop();
    void notify();

    int dimension_;
    Vector value_{};
    Vector target_{};
    Vector velocity_{};
    Vector startOffset_{};   // value − target when the animation (re)started
    Vector startVelocity_{};
    Vector from_{};          // ease-out start value
    double startTime_ = 0;
    double tolerance_ = 0;
    std::optional<Motion::Animation> animation_;
    std::function<void()> onChange_;
    std::function<void()> onFinished_;
};
