/*
 * Moves a value by computing it afresh from the time since the start: animateTo() records the
 * start state and registers with the shared ticker, advance() evaluates the curve for a frame, and
 * stop() deregisters. An engaged animation_ means that the ticker holds this object, so the two
 * must change together.
 */
#include "Core/Animator.h"

#include "Core/CubicBezier.h"
#include "Core/MotionTicker.h"
#include "Core/Spring.h"

#include <algorithm>
#include <cmath>

namespace {

// No animation runs longer than this, whatever its parameters.
constexpr double kMaxDuration = 20.0;

} // namespace

Animator::Animator(int dimension) : dimension_(std::clamp(dimension, 1, kMaxDimension)) {}

Animator::~Animator()
{
    if (animation_)
        MotionTicker::shared().remove(this);
}

void Animator::set(const Vector& target)
{
    animateTo(target, Motion::currentAnimation());
}

void Animator::animateTo(const Vector& target, const std::optional<Motion::Animation>& animation)
{
    // An unchanged target changes nothing: a running animation goes on as it was.
    if (target == target_ && (animation_ || value_ == target_))
        return;
    // Written as a negated comparison so that a NaN response also jumps; a zero one would divide
    // by zero below.
    if (!animation || Motion::isInstant() || !(animation->response() > 0)) {
        jumpTo(target);
        if (onFinished_)
            onFinished_();
        return;
    }

    const double now = MotionTicker::shared().now();
    if (animation_)
        advance(now); // bring value and velocity to this instant before changing course
    bool moving = false;
    for (int i = 0; i < dimension_; ++i)
        moving = moving || value_[i] != target[i] || velocity_[i] != 0;
    target_ = target;
    if (!moving) {
        stop();
        if (onFinished_)
            onFinished_();
        return;
    }

    // Read after advance(), which may have ended the old animation and left the ticker, in which
    // case this object must be added again.
    const bool wasRunning = animation_.has_value();
    animation_ = animation;
    startTime_ = now;
    const double w = 2 * M_PI / animation->response();
    double span = 0;
    for (int i = 0; i < dimension_; ++i) {
        startOffset_[i] = value_[i] - target_[i];
        // An ease-out ignores the incoming speed and begins a new curve at the current value; a
        // spring carries the speed on.
        startVelocity_[i] = animation->isSpring() ? velocity_[i] : 0;
        from_[i] = value_[i];
        // Dividing by w turns a speed into a distance, so a value already at its target but still
        // moving gets a usable tolerance.
        span = std::max({span, std::abs(startOffset_[i]), std::abs(velocity_[i]) / w});
    }
    // A move from 0 to 200 without speed counts as settled within 0.02. The floor keeps the
    // tolerance above zero for tiny moves.
    tolerance_ = std::max(span * 1e-4, 1e-9);
    if (!wasRunning)
        MotionTicker::shared().add(this);
}

void Animator::jumpTo(const Vector& value)
{
    stop();
    target_ = value;
    const bool changed = value_ != value;
    value_ = value;
    if (changed)
        notify();
}

void Animator::finish()
{
    if (!animation_)
        return;
    stop();
    // Writes the exact target, removing what the tolerance left over. The animation is already
    // stopped, so the change callback sees isAnimating() as false.
    value_ = target_;
    notify();
    if (onFinished_)
        onFinished_();
}

void Animator::stop()
{
    velocity_.fill(0);
    if (animation_) {
        animation_.reset();
        MotionTicker::shared().remove(this);
    }
}

void Animator::notify()
{
    if (onChange_)
        onChange_();
}

void Animator::advance(double now)
{
    if (!animation_)
        return;
    const double t = std::max(0.0, now - startTime_);
    bool settled = t >= kMaxDuration;

    if (animation_->isSpring()) {
        const Spring spring(animation_->stiffness(), animation_->damping());
        const double w = spring.naturalFrequency();
        bool rest = true;
        for (int i = 0; i < dimension_; ++i) {
            const Spring::State s = spring.at(startOffset_[i], startVelocity_[i], t);
            value_[i] = target_[i] + s.position;
            velocity_[i] = s.velocity;
            // Both tests are needed: a swinging spring has no offset as it crosses the target, but
            // is then still fast.
            rest = rest && std::abs(s.position) <= tolerance_ && std::abs(s.velocity) <= tolerance_ * w;
        }
        settled = settled || rest;
    } else {
        const double d = animation_->duration();
        const double u = t / d;
        if (u >= 1) {
            settled = true;
        } else {
            const CubicBezier curve = CubicBezier::easeOut();
            const double y = curve.value(u);
            // The slope is per fraction of the duration; dividing by d makes it per second, the
            // unit a spring started midway takes over.
            const double dy = curve.slope(u) / d;
            for (int i = 0; i < dimension_; ++i) {
                value_[i] = from_[i] + (target_[i] - from_[i]) * y;
                velocity_[i] = (target_[i] - from_[i]) * dy;
            }
        }
    }

    if (settled) {
        finish();
        return;
    }
    notify();
}
