#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

// A timer task that the Clock runs on the main thread. The owner keeps the handle: replacing or
// destroying it cancels the task, so a task never outlives the object whose state it touches.
class TaskHandle {
public:
    struct State {
        bool cancelled = false;
        bool finished = false; // a one-shot task that has run
        std::function<void()> onCancel;
    };

    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    TaskHandle(TaskHandle&& other) noexcept : state_(std::move(other.state_)) {}
    TaskHandle& operator=(TaskHandle&& other) noexcept
    {
        if (this != &other) {
            cancel();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;
    ~TaskHandle() { cancel(); }

    void cancel()
    {
        if (!state_)
            return;
        auto state = std::move(state_);
        if (!state->cancelled && !state->finished) {
            state->cancelled = true;
            if (state->onCancel)
                state->onCancel();
        }
    }

    // True while the task is scheduled: not cancelled, and for a one-shot task not yet run.
    bool isActive() const { return state_ && !state_->cancelled && !state_->finished; }
    explicit operator bool() const { return isActive(); }

    // Task handles compare by identity.
    bool operator==(const TaskHandle& other) const { return state_ == other.state_; }

private:
    std::shared_ptr<State> state_;
};

class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic seconds since an arbitrary origin.
    virtual double now() const = 0;
    // Wall-clock time, for dates that are stored or shown.
    virtual QDateTime wallNow() const = 0;

    // Runs `fn` once on the main thread after `seconds` (≤ 0 or NaN: on the next turn of the loop).
    virtual TaskHandle after(double seconds, std::function<void()> fn) = 0;
    // Runs `fn` every `seconds` until cancelled; the first run is one period from now.
    virtual TaskHandle every(double seconds, std::function<void()> fn) = 0;

    // The one conversion from seconds to timer milliseconds: NaN and values ≤ 0 are 0, and huge values
    // are clamped to about 24 days (the largest interval a QTimer takes) so they cannot overflow.
    static int toMilliseconds(double seconds);

    static Clock& shared();
};
