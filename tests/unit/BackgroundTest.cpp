/*
 * Exercises the thread pool's two promises to callers: writes under one name run in order with
 * stale ones skipped, and results come back on the receiver's thread or not at all. Semaphores and
 * flags fix the thread timing, so the outcomes don't depend on luck.
 */
#include "Platform/Linux/ThreadPoolBackground.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

TEST(ThreadPoolBackground, WriterKeepsOrderCoalescesAndFlushes)
{
    ThreadPoolBackground background;
    auto writer = background.writer("list.json");
    EXPECT_EQ(writer, background.writer("list.json"));

    QMutex mutex;
    QList<int> written;
    QSemaphore gate, started;
    writer->submit([&] {
        started.release();
        gate.acquire(); // hold the first write so the next ones queue behind it
        QMutexLocker lock(&mutex);
        written.append(1);
    });
    // Waits until write 1 is running. If it were still queued, the later submissions could replace
    // it and 1 would be missing from the list.
    started.acquire();
    for (int i = 2; i <= 5; ++i) {
        writer->submit([&, i] {
            QMutexLocker lock(&mutex);
            written.append(i);
        });
    }
    gate.release();
    // The gate must be open before this, or the flush would wait on a write that cannot finish. It
    // also keeps the captured locals alive until the writes are done.
    writer->flush();
    QMutexLocker lock(&mutex);
    // Snapshots queued behind a running write collapse to the newest.
    EXPECT_EQ(written, (QList<int>{1, 5}));
}

TEST(ThreadPoolBackground, DeliverRunsOnTheReceiverThreadAndIsDroppedWhenItIsGone)
{
    ThreadPoolBackground background;
    auto receiver = std::make_unique<QObject>();
    QObject* target = receiver.get();
    std::atomic<bool> done{false};
    Qt::HANDLE ranOn = nullptr;
    background.run(Background::Priority::Utility, [&, target] {
        Background::deliver(target, [&] {
            ranOn = QThread::currentThreadId();
            done = true;
        });
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    EXPECT_EQ(ranOn, QThread::currentThreadId());

    std::atomic<bool> queued{false};
    bool ran = false;
    background.run(Background::Priority::Utility, [&, target] {
        Background::deliver(target, [&] { ran = true; });
        queued = true;
    });
    // Waited for without turning the event loop, which would run the delivery before the receiver goes.
    QElapsedTimer waited;
    waited.start();
    while (!queued.load() && waited.elapsed() < 5000)
        QThread::yieldCurrentThread();
    ASSERT_TRUE(queued.load());
    // The delivery is already posted to the receiver here; destroying the receiver discards it, so
    // draining events finds nothing to run.
    receiver.reset();
    drainEvents();
    EXPECT_FALSE(ran);
}
