#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

// Runs the event loop until `done` (checked every 10 ms) or `limitMs`, with a 1 ms ticker; the longest
// gap between its ticks, in ms.
inline double longestGapUntil(const std::function<bool()>& done, int limitMs)
{
    double worst = 0;
    QElapsedTimer all;
    all.start();
    QElapsedTimer gap;
    gap.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        worst = std::max(worst, double(gap.nsecsElapsed()) / 1e6);
        gap.restart();
    });
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (all.elapsed() > limitMs || done())
            loop.quit();
    });
    tick.start(1);
    check.start(10);
    loop.exec();
    return std::max(worst, double(gap.nsecsElapsed()) / 1e6);
}
