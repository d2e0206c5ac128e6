/*
 * Holds submitted jobs in one queue and writes in a queue per writer name, and runs them on the
 * calling thread when a test asks.
 */
#include "FakeBackground.h"

class FakeBackground::Writer final : public SerialWriter {
public:
    void submit(std::function<void()> write) override { queue.push_back(std::move(write)); }
    void flush() override
    {
        while (!queue.empty()) {
            // Taken off the queue before it runs, so the job may submit more, which this same loop
            // then runs.
            auto job = std::move(queue.front());
            queue.pop_front();
            job();
            ++done;
        }
    }
    std::deque<std::function<void()>> queue;
    int done = 0;
};

void FakeBackground::run(Priority priority, std::function<void()> work)
{
    priorities.append(priority);
    work_.push_back(std::move(work));
}

void FakeBackground::runOnUserFiles(std::function<void()> work)
{
    ++userFileJobs;
    work_.push_back(std::move(work));
}

std::shared_ptr<SerialWriter> FakeBackground::writer(const QString& name)
{
    // The first use of a name inserts a null entry, filled below; later calls share that writer.
    auto& w = writers_[name];
    if (!w)
        w = std::make_shared<Writer>();
    return w;
}

void FakeBackground::flushAll()
{
    for (auto& w : writers_)
        w->flush();
}

int FakeBackground::runPending()
{
    // Work goes first so that the writes it submits are flushed too. Work queued by a write stays
    // pending until the next call.
    const int n = runWork();
    flushAll();
    return n;
}

int FakeBackground::runWork()
{
    int n = 0;
    while (!work_.empty()) {
        auto job = std::move(work_.front());
        work_.pop_front();
        job();
        ++n;
    }
    return n;
}

int FakeBackground::pendingWrites(const QString& name) const
{
    auto it = writers_.find(name);
    return it == writers_.end() ? 0 : static_cast<int>((*it)->queue.size());
}

int FakeBackground::writesDone(const QString& name) const
{
    auto it = writers_.find(name);
    return it == writers_.end() ? 0 : (*it)->done;
}
