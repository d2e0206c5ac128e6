/*
 * Counts the tasks that workers accept and waits for one semaphore release from each, so the tasks
 * and the semaphore they capture by reference outlive their use.
 */
#include "Core/PaintPool.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

void runOnPaintPool(std::vector<std::function<void()>>& tasks)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        for (auto& t : tasks)
            t();
        return;
    }
    QSemaphore done;
    int started = 0;
    for (auto& t : tasks) {
        if (pool->tryStart([&t, &done] {
                t();
                done.release();
            }))
            ++started;
        else
            t();
    }
    done.acquire(started);
}
