/*
 * Runs jobs on one thread pool and keeps writes under the same name from overlapping. A submit
 * replaces whatever write was waiting and starts a drain job only when none is running; the drain
 * repeats until nothing waits. flushAll() waits for the writers, and waitForAll() then waits for
 * the pool's other jobs too.
 */
#include "Platform/Linux/ThreadPoolBackground.h"

#include <QMutexLocker>
#include <QWaitCondition>

namespace {

class PoolWriter final : public SerialWriter, public std::enable_shared_from_this<PoolWriter> {
public:
    explicit PoolWriter(QThreadPool* pool) : pool_(pool) {}

    void submit(std::function<void()> write) override
    {
        QMutexLocker lock(&mutex_);
        pending_ = std::move(write);
        if (!running_) {
            running_ = true;
            // The job shares ownership of the writer, which therefore lives until its drain has
            // returned.
            auto self = shared_from_this();
            pool_->start([self] { self->drain(); });
        }
    }

    void flush() override
    {
        QMutexLocker lock(&mutex_);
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
                // The check and the reset of running_ share one lock: a submit is either seen here
                // or starts a new drain.
                if (!pending_) {
                    running_ = false;
                    idle_.wakeAll();
                    return;
                }
                job = std::move(pending_);
                pending_ = nullptr;
            }
            // Runs unlocked, so submit() need not wait. If B and then C arrive while A runs, only
            // C follows.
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

ThreadPoolBackground::ThreadPoolBackground()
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
    flushAll();
    pool_.waitForDone();
}

void ThreadPoolBackground::run(Priority priority, std::function<void()> work)
{
    pool_.start(std::move(work), priority == Priority::UserInitiated ? 1 : 0);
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
        // Copied so that writer() is not locked out while a flush waits.
        all = writers_.values();
    }
    for (auto& w : all)
        w->flush();
}
