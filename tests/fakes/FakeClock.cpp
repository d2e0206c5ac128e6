/*
 * Simulates time with a map of tasks keyed by due time and a running sequence number. after() and
 * every() both go through schedule(), and advance() takes tasks from the front, moving the time to
 * each one's due moment before calling it. The queue holds only a weak reference to a task's
 * state, so a task whose state is gone or cancelled is skipped.
 */
#include "FakeClock.h"

#include <cmath>

FakeClock::FakeClock(double start)
    : now_(start), start_(start), wallOrigin_(QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC))
{
}

QDateTime FakeClock::wallNow() const
{
    return wallOrigin_.addMSecs(static_cast<qint64>(std::llround((now_ - start_) * 1000.0)));
}

TaskHandle FakeClock::after(double seconds, std::function<void()> fn)
{
    return schedule(seconds, 0, std::move(fn));
}

TaskHandle FakeClock::every(double seconds, std::function<void()> fn)
{
    const double period = Clock::toMilliseconds(seconds) / 1000.0;
    // A period of 0 marks a one-shot task, so a repeating one gets at least a millisecond.
    return schedule(seconds, period > 0 ? period : 0.001, std::move(fn));
}

TaskHandle FakeClock::schedule(double seconds, double period, std::function<void()> fn)
{
    auto state = std::make_shared<TaskHandle::State>();
    const double delay = Clock::toMilliseconds(seconds) / 1000.0;
    queue_.emplace(std::make_pair(now_ + delay, sequence_++),
                   Entry{now_ + delay, period, state, std::make_shared<std::function<void()>>(std::move(fn))});
    return TaskHandle(std::move(state));
}

void FakeClock::advance(double seconds)
{
    const double target = now_ + std::max(0.0, seconds);
    while (!queue_.empty()) {
        auto it = queue_.begin();
        // The small tolerance keeps rounding in sums of doubles from holding back a task due
        // exactly at the target.
        if (it->first.first > target + 1e-9)
            break;
        Entry entry = it->second;
        queue_.erase(it);
        auto state = entry.state.lock();
        if (!state || state->cancelled)
            continue;
        now_ = std::max(now_, entry.due);
        if (entry.period > 0) {
            // Queued again before the callback runs, counted from the due time: every(0.5) started
            // at 1000 and advanced by 1.2 runs at 1000.5 and 1001.
            queue_.emplace(std::make_pair(entry.due + entry.period, sequence_++),
                           Entry{entry.due + entry.period, entry.period, entry.state, entry.fn});
        } else {
            state->finished = true;
        }
        (*entry.fn)();
    }
    now_ = std::max(now_, target);
}

int FakeClock::pendingCount() const
{
    int n = 0;
    for (const auto& [key, entry] : queue_) {
        auto state = entry.state.lock();
        if (state && !state->cancelled)
            ++n;
    }
    return n;
}

double FakeClock::nextDueIn() const
{
    for (const auto& [key, entry] : queue_) {
        auto state = entry.state.lock();
        if (state && !state->cancelled)
            return entry.due - now_;
    }
    return -1;
}
