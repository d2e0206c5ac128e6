/*
 * Checks paths on background workers and keeps the last answers in sets that can be read without
 * touching the disk. refresh() ties its callback to each path and starts jobs only for paths not
 * yet in flight. landed() takes a job's answers, updates the sets, emits changed() and then runs
 * the callbacks that have nothing left to wait for.
 */
#include "Services/FilePresence.h"

#include "Platform/Background.h"

#include <QFileInfo>
#include <QPointer>

namespace {
constexpr qsizetype kPathsPerJob = 16;
} // namespace

// One refresh() call, shared by the lists of all its paths; `remaining` counts the distinct paths
// still out.
struct FilePresence::Waiter {
    int remaining = 0;
    std::function<void()> done;
};

FilePresence::FilePresence(Background& background, QObject* parent) : QObject(parent), background_(background) {}

FilePresence::~FilePresence() = default;

void FilePresence::refresh(const QStringList& paths, std::function<void()> done)
{
    auto waiter = std::make_shared<Waiter>();
    waiter->done = std::move(done);
    QStringList ask;
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        auto& list = waiters_[path];
        // A repeated path counts once: {a, a, b} waits for 2. landed() counts down once per path,
        // so a double count would never reach zero.
        if (!list.contains(waiter)) {
            list.append(waiter);
            ++waiter->remaining;
        }
        // A path already in flight gets no second job; the check under way serves this waiter too.
        if (!inFlight_.contains(path)) {
            inFlight_.insert(path);
            ask.append(path);
        }
    }
    // With no paths, or only empty ones, `done` runs before refresh() returns.
    if (waiter->remaining == 0) {
        if (waiter->done)
            waiter->done();
        return;
    }
    // A few paths a job, so that one stuck path holds back only its own few.
    QPointer<FilePresence> self(this);
    // 40 paths make three jobs, of 16, 16 and 8.
    for (qsizetype from = 0; from < ask.size(); from += kPathsPerJob) {
        const QStringList some = ask.mid(from, kPathsPerJob);
        background_.runOnUserFiles([self, some] {
            QHash<QString, Seen> seen;
            for (const QString& path : some) {
                const QFileInfo info(path);
                // exists() follows links, so a link whose target is missing counts as gone.
                seen.insert(path, !info.exists() ? Seen::gone : info.isDir() ? Seen::folder : Seen::file);
            }
            if (!self)
                return;
            Background::deliver(self.data(), [self, seen] {
                if (self)
                    self->landed(seen);
            });
        });
    }
}

void FilePresence::whenChecked(const QString& path, std::function<void(bool present)> then)
{
    QPointer<FilePresence> self(this);
    refresh({path}, [self, path, then = std::move(then)] {
        if (self && then)
            then(!self->isGone(path));
    });
}

void FilePresence::landed(const QHash<QString, Seen>& seen)
{
    QStringList changedPaths;
    QList<std::shared_ptr<Waiter>> finished;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        const QString& path = it.key();
        // Freed before any listener or callback runs, so that a refresh() from one of them starts
        // a new check.
        inFlight_.remove(path);
        const bool wasGone = gone_.contains(path);
        const bool wasFolder = folders_.contains(path);
        const bool wasKnown = known_.contains(path);
        known_.insert(path);
        const bool gone = it.value() == Seen::gone;
        const bool folder = it.value() == Seen::folder;
        if (gone)
            gone_.insert(path);
        else
            gone_.remove(path);
        if (folder)
            folders_.insert(path);
        else
            folders_.remove(path);
        // A path never checked counted as a present file.
        if (gone != wasGone || folder != wasFolder || (!wasKnown && (gone || folder)))
            changedPaths.append(path);
        // take() empties the path's list, so a waiter is counted down once for it.
        for (const std::shared_ptr<Waiter>& w : waiters_.take(path)) {
            if (--w->remaining == 0)
                finished.append(w);
        }
    }
    // Signal and callbacks wait until the whole batch is stored, so they see all its answers;
    // listeners hear of changes before the callbacks run.
    if (!changedPaths.isEmpty())
        Q_EMIT changed(changedPaths);
    for (const std::shared_ptr<Waiter>& w : std::as_const(finished)) {
        if (w->done)
            w->done();
    }
}
