/*
 * Keeps three kinds of background work apart: general jobs go to a QThreadPool, calls on user
 * files to detached threads, and saves to named writers that run on the same pool. A named writer
 * runs one job at a time and holds at most one more, so a burst of saves ends with the newest.
 * Shutdown closes the user-file lane without waiting for it, then flushes the writers and drains
 * the pool.
 */
#include "Platform/Linux/ThreadPoolBackground.h"

#include <QMutexLocker>
#include <QWaitCondition>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// A few threads of their own for calls on the user's files. They are detached, never joined: one stuck
// on a mount that never answers keeps its thread, and the program still quits. The lane is shared with
// its threads, so it outlives the background that made it.
struct UserFileLane {
    static constexpr int kThreads = 4;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
    int threads = 0;
    int idle = 0;
    bool closed = false;

    static void start(const std::shared_ptr<UserFileLane>& lane, std::function<void()> work)
    {
        std::lock_guard lock(lane->mutex);
        if (lane->closed)
            return;
        lane->queue.push_back(std::move(work));
        if (lane->idle > 0) {
            lane->wake.notify_one();
        } else if (lane->threads < kThreads) {
            ++lane->threads;
            std::thread([lane] { lane->serve(); }).detach();
        }
    }

    void serve()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            // A thread counts as idle before it tests the queue, but the lock is held until the
            // wait really sleeps. A new thread thus finds the job it was started for and takes it
            // without sleeping.
            ++idle;
            wake.wait(lock, [this] { return closed || !queue.empty(); });
            --idle;
            if (closed) {
                --threads;
                return;
            }
            std::function<void()> job = std::move(queue.front());
            queue.pop_front();
            // The job runs unlocked, so one that blocks on a dead mount holds up neither start()
            // nor close().
            lock.unlock();
            job();
            // Destroys the job's captures before the lock is retaken; a destructor that queued
            // more work would otherwise deadlock.
            job = nullptr;
            lock.lock();
        }
    }

    // At quit: what has not started is dropped, idle threads end, a stuck one is left where it is.
    void close()
    {
        std::lock_guard lock(mutex);
        closed = true;
        queue.clear();
        wake.notify_all();
    }
};

namespace {

class PoolWriter final : public SerialWriter, public std::enable_shared_from_this<PoolWriter> {
public:
    explicit PoolWriter(QThreadPool* pool) : pool_(pool) {}

    void submit(std::function<void()> write) override
    {
        QMutexLocker lock(&mutex_);
        // Overwrites a write that has not started: with A running, submitting B and then C runs A
        // and C only.
        pending_ = std::move(write);
        if (!running_) {
            running_ = true;
            // The shared pointer keeps this writer alive until drain() returns, even if its other
            // owners let go.
            auto self = shared_from_this();
            pool_->start([self] { self->drain(); });
        }
    }

    void flush() override
    {
        QMutexLocker lock(&mutex_);
        // Waits for later submissions too, so a write must not flush its own writer: it would wait
        // for itself.
        while (running_)
            idle_.wait(&mutex_);
    }

private:
    void drain()
    {
        for (;;) {
            std::function<void()> job;
            {
                QMutexLocker lock(&mutex_);
                // Finding the slot empty and clearing running_ happen under one lock, so a
                // concurrent submit() is either picked up here or starts a new drain.
                if (!pending_) {
                    running_ = false;
                    idle_.wakeAll();
                    return;
                }
                job = std::move(pending_);
                pending_ = nullptr;
            }
            job();
        }
    }

    QThreadPool* pool_;
    QMutex mutex_;
    QWaitCondition idle_;
    std::function<void()> pending_;
    bool running_ = false;
};

} // namespace

ThreadPoolBackground::ThreadPoolBackground() : userFiles_(std::make_shared<UserFileLane>())
{
    pool_.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    pool_.setExpiryTimeout(2000);
}

ThreadPoolBackground::~ThreadPoolBackground()
{
    waitForAll();
}

void ThreadPoolBackground::waitForAll()
{
    userFiles_->close();
    flushAll();
    pool_.waitForDone();
}

void ThreadPoolBackground::run(Priority priority, std::function<void()> work)
{
    // The higher number only moves waiting work ahead in the queue; running jobs are not
    // interrupted.
    pool_.start(std::move(work), priority == Priority::UserInitiated ? 1 : 0);
}

void ThreadPoolBackground::runOnUserFiles(std::function<void()> work)
{
    UserFileLane::start(userFiles_, std::move(work));
}

std::shared_ptr<SerialWriter> ThreadPoolBackground::writer(const QString& name)
{
    QMutexLocker lock(&mutex_);
    auto& w = writers_[name];
    if (!w)
        w = std::make_shared<PoolWriter>(&pool_);
    return w;
}

void ThreadPoolBackground::flushAll()
{
    QList<std::shared_ptr<SerialWriter>> all;
    {
        QMutexLocker lock(&mutex_);
        // Flushes a copy, so that mutex_ is free for writer() while the writes finish.
        all = writers_.values();
    }
    for (auto& w : all)
        w->flush();
}
