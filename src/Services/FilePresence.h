#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class Background;

// Whether the user's files (staged files, pinned folders, recent files) are still there, as last seen by
// the background's workers for user files. The main thread never asks the file system itself: a file on
// a mount that never answers holds a worker, not the program. A path never checked counts as present;
// one check per path is in flight at a time, so a stuck mount does not pile up work. Main thread only.
class FilePresence final : public QObject {
    Q_OBJECT

public:
    explicit FilePresence(Background& background, QObject* parent = nullptr);
    ~FilePresence() override;

    // Seen gone at the last check that came back.
    bool isGone(const QString& path) const { return gone_.contains(path); }
    // Seen as a folder at the last check that came back.
    bool isFolder(const QString& path) const { return folders_.contains(path); }
    // Checked at least once.
    bool isKnown(const QString& path) const { return known_.contains(path); }

    // Checks `paths` again; `done` runs on the main thread once every one of them came back (never, for
    // a path whose check is stuck).
    void refresh(const QStringList& paths, std::function<void()> done = {});
    // Runs `then` with whether `path` is there, once a fresh check came back.
    void whenChecked(const QString& path, std::function<void(bool present)> then);

Q_SIGNALS:
    // The paths whose state a check changed.
    void changed(const QStringList& paths);

private:
    struct Waiter;
    enum class Seen : quint8 { gone, file, folder };
    void landed(const QHash<QString, Seen>& seen);

    Background& background_;
    QSet<QString> gone_;
    QSet<QString> folders_;
    QSet<QString> known_;
    QSet<QString> inFlight_;
    QHash<QString, QList<std::shared_ptr<Waiter>>> waiters_;
};
