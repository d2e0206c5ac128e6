/*
 * Tells time and runs delayed or repeating tasks on Qt timers. after() and every() share
 * schedule(), which ties each timer to a state object that the returned handle holds.
 */
#include "Platform/Linux/QtClock.h"

#include <QPointer>
#include <QTimer>

QtClock::QtClock()
{
    elapsed_.start();
}

double QtClock::now() const
{
    return static_cast<double>(elapsed_.nsecsElapsed()) / 1e9;
}

QDateTime QtClock::wallNow() const
{
    return QDateTime::currentDateTimeUtc();
}

TaskHandle QtClock::after(double seconds, std::function<void()> fn)
{
    return schedule(seconds, false, std::move(fn));
}

TaskHandle QtClock::every(double seconds, std::function<void()> fn)
{
    return schedule(seconds, true, std::move(fn));
}

TaskHandle QtClock::schedule(double seconds, bool repeating, std::function<void()> fn)
{
    auto state = std::make_shared<TaskHandle::State>();
    // A child of context_, so destroying the clock also ends its pending tasks.
    auto* timer = new QTimer(&context_);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeating);
    timer->setInterval(Clock::toMilliseconds(seconds));
    QPointer<QTimer> guard(timer);
    // Held weakly by the timer: once nothing keeps the state alive, the task no longer runs.
    std::weak_ptr<TaskHandle::State> weak = state;
    state->onCancel = [guard] {
        if (guard)
            guard->deleteLater();
    };
    QObject::connect(timer, &QTimer::timeout, timer, [weak, guard, repeating, fn = std::move(fn)] {
        auto s = weak.lock();
        if (!s || s->cancelled)
            return;
        if (!repeating) {
            // Marked finished before fn() runs. The timer is deleted later, not here, because it
            // is still emitting and its connection holds fn.
            s->finished = true;
            if (guard)
                guard->deleteLater();
        }
        fn();
    });
    timer->start();
    return TaskHandle(std::move(state));
}
