#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// Writes one file's snapshots in the order they were given. Pending snapshots that have not started may
// be coalesced to the newest; flush() returns once the last one submitted has been written.
class SerialWriter {
public:
    virtual ~SerialWriter() = default;
    virtual void submit(std::function<void()> write) = 0;
    virtual void flush() = 0;
};

class Background {
public:
    enum class Priority { Utility, UserInitiated };

    virtual ~Background() = default;

    // Runs `work` off the main thread. It must not touch main-thread objects; hand results back with
    // deliver().
    virtual void run(Priority priority, std::function<void()> work) = 0;

    // Runs `work` that calls the file system on one of the user's files (a staged file, a pinned folder,
    // a recent file), which may sit on a mount that never answers, on a few workers of its own: a stuck
    // call holds one of them, never the main thread nor the workers that captures, saves and reads use.
    // What is still queued or stuck at quit is left behind, never waited for.
    virtual void runOnUserFiles(std::function<void()> work) = 0;

    // A serial writer for one file (one per name for the life of the process).
    virtual std::shared_ptr<SerialWriter> writer(const QString& name) = 0;

    // Flushes every writer made so far (at quit).
    virtual void flushAll() = 0;

    // Calls `fn` on `receiver`'s thread from a queued call; dropped when `receiver` is gone by then.
    template <class F>
    static void deliver(QObject* receiver, F&& fn)
    {
        QMetaObject::invokeMethod(receiver, std::forward<F>(fn), Qt::QueuedConnection);
    }

    static Background& shared();
};
