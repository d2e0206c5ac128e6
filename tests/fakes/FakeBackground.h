#pragma once

#include "Platform/Background.h"

#include <QHash>
#include <deque>

// Background work that runs only when the test says so, on the test's thread, in submission order.
// Writers keep every submitted snapshot (no coalescing) so tests can check the order of writes.
class FakeBackground final : public Background {
public:
    void run(Priority priority, std::function<void()> work) override;
    // Queued with the rest, and counted.
    void runOnUserFiles(std::function<void()> work) override;
    std::shared_ptr<SerialWriter> writer(const QString& name) override;
    void flushAll() override;

    // Runs queued work (and whatever it queues) until none is left; returns how many jobs ran.
    int runPending();
    // The same, but the writers' snapshots stay pending.
    int runWork();
    int pendingWork() const { return static_cast<int>(work_.size()); }
    // Submitted but not yet written snapshots of one writer.
    int pendingWrites(const QString& name) const;
    int writesDone(const QString& name) const;
    QList<Priority> priorities;
    int userFileJobs = 0;

private:
    class Writer;
    std::deque<std::function<void()>> work_;
    QHash<QString, std::shared_ptr<Writer>> writers_;
};
