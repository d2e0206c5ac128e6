/*
 * Offers each index to the pool, runs the refused ones inline, then waits for the rest.
 */
#include "Platform/ForkJoin.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

void forkJoin(int count, const std::function<void(int)>& task)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    QSemaphore done;
    int started = 0;
    for (int i = 0; i < count; ++i) {
        if (pool->tryStart([&task, &done, i] {
                task(i);
                done.release();
            }))
            ++started;
        else
            task(i);
    }
    // The queued lambdas refer to `task` and `done` in the caller's frames, so returning earlier
    // would leave them dangling.
    done.acquire(started);
}
