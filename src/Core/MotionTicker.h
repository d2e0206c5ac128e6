#pragma once

#include "Platform/Clock.h"

#include <vector>

class Animator;

// The one frame ticker behind every running animation: a repeating Clock task at the display's rate,
// started when the first animator runs and cancelled when the last one settles, so an idle program
// draws nothing.
class MotionTicker {
public:
    static MotionTicker& shared();

    // Seconds on the installed Clock (0 when none is installed).
    double now() const;

    bool isRunning() const { return task_.isActive(); }
    int runningCount() const;
    // Moves every running animation to its target at once.
    void finishAll();

private:
    friend class Animator;
    void add(Animator* animator);
    void remove(Animator* animator);
    void tick();

    std::vector<Animator*> animators_;
    TaskHandle task_;
    bool ticking_ = false;
};
