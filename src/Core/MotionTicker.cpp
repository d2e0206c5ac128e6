/*
 * Steps the running animators once per frame from a single repeating Clock task. Adding an
 * animator starts that task if it is not active, and each tick hands one shared time to the live
 * entries. While a tick is under way a removal only blanks its slot, so the indices of the loop
 * stay valid; the list is compacted afterwards, and the task is cancelled once the list is empty.
 */
#include "Core/MotionTicker.h"

#include "Core/Animator.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// A missing screen or a reported rate of 1 Hz or less leaves the 60 Hz default. The clamp bounds
// the interval: 500 Hz gives 1/240 s.
double frameInterval()
{
    double hz = 60;
    if (auto* screen = QGuiApplication::primaryScreen(); screen && screen->refreshRate() > 1)
        hz = screen->refreshRate();
    return 1.0 / std::clamp(hz, 30.0, 240.0);
}

} // namespace

MotionTicker& MotionTicker::shared()
{
    static MotionTicker ticker;
    return ticker;
}

double MotionTicker::now() const
{
    return Clock::shared().now();
}

int MotionTicker::runningCount() const
{
    // Slots blanked during the current tick are not counted.
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void MotionTicker::add(Animator* animator)
{
    if (std::find(animators_.begin(), animators_.end(), animator) != animators_.end())
        return;
    animators_.push_back(animator);
    if (!task_.isActive())
        task_ = Clock::shared().every(frameInterval(), [this] { tick(); });
}

void MotionTicker::remove(Animator* animator)
{
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end())
        return;
    if (ticking_) {
        *it = nullptr; // compacted after the frame
        return;
    }
    animators_.erase(it);
    if (animators_.empty())
        task_.cancel();
}

void MotionTicker::tick()
{
    const double t = now();
    ticking_ = true;
    // Index loop: animators started during the frame are appended and stepped at once (at t = 0).
    for (size_t i = 0; i < animators_.size(); ++i) {
        if (Animator* a = animators_[i])
            a->advance(t);
    }
    ticking_ = false;
    std::erase(animators_, nullptr);
    if (animators_.empty())
        task_.cancel();
}

void MotionTicker::finishAll()
{
    // Iterates over a copy, because finishing may change animators_ through remove.
    const auto running = animators_;
    for (Animator* a : running) {
        if (a)
            a->finish();
    }
}
