#pragma once

#include "Core/Motion.h"
#include "Platform/Clock.h"
#include "Platform/Facility.h"

#include <map>
#include <vector>

// A clock that moves only when a test advances it. Due tasks run in time order (ties in the order
// they were scheduled), and a task scheduled while advancing runs in the same advance when it falls due.
class FakeClock final : public Clock {
public:
    explicit FakeClock(double start = 1000.0);

    double now() const override { return now_; }
    QDateTime wallNow() const override;
    TaskHandle after(double seconds, std::function<void()> fn) override;
    TaskHandle every(double seconds, std::function<void()> fn) override;

    void advance(double seconds);
    // Runs the tasks due now (an `after(0)` task) without moving time.
    void runDue() { advance(0); }
    void setWallNow(const QDateTime& t) { wallOrigin_ = t; }

    int pendingCount() const;
    // Seconds until the next task is due, or a negative value when none is scheduled.
    double nextDueIn() const;

private:
    struct Entry {
        double due;
        double period; // 0 for one-shot tasks
        std::weak_ptr<TaskHandle::State> state;
        std::shared_ptr<std::function<void()>> fn;
    };
    TaskHandle schedule(double seconds, double period, std::function<void()> fn);

    double now_;
    double start_;
    QDateTime wallOrigin_;
    quint64 sequence_ = 0;
    std::map<std::pair<double, quint64>, Entry> queue_;
};

// Installs `clock` as the process clock for a scope and lets animations run on it. Outside one, tests
// run on the null clock (NullBackends.h), which stands still, and motion is instant.
class ScopedClock {
public:
    explicit ScopedClock(Clock* clock) : installed_(clock) {}

private:
    Platform::ScopedInstall<Clock> installed_;
    Motion::ScopedInstant animated_{false};
};
