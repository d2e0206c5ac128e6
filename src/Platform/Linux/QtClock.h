#pragma once

#include "Platform/Clock.h"

#include <QElapsedTimer>
#include <QObject>

// The real clock: QElapsedTimer for monotonic time, precise QTimers for tasks.
class QtClock final : public Clock {
public:
    QtClock();

    double now() const override;
    QDateTime wallNow() const override;
    TaskHandle after(double seconds, std::function<void()> fn) override;
    TaskHandle every(double seconds, std::function<void()> fn) override;

private:
    TaskHandle schedule(double seconds, bool repeating, std::function<void()> fn);

    QElapsedTimer elapsed_;
    QObject context_;
};
