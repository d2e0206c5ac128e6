#pragma once

#include <QLockFile>

#include <memory>

// One instance per user session: a lock file in $XDG_RUNTIME_DIR, released when the process ends
// (a crashed holder's lock is stale and taken over).
class SingleInstance {
public:
    explicit SingleInstance(QString lockPath = defaultPath());
    bool acquire();
    static QString defaultPath();

private:
    QLockFile lock_;
};
