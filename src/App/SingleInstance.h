#pragma once

#include <QLockFile>

#include <memory>

// One instance per user session: a lock file in $XDG_RUNTIME_DIR, released when the process ends
// (a crashed holder's lock is stale and taken over). Without that variable the lock goes to a private
// folder under /tmp, but only one that is ours alone (another user could make that name first, and
// then empty it or keep us out); else to the program's own configuration folder.
class SingleInstance {
public:
    explicit SingleInstance(QString lockPath = defaultPath());
    bool acquire();
    static QString defaultPath();
    // The folder for the lock: `runtimeDir` when set, else `configFolder` (made private).
    static QString lockFolder(const QString& runtimeDir, const QString& configFolder);

private:
    QLockFile lock_;
};
