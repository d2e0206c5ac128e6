#pragma once

#include <QLockFile>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

// One instance per user session: a lock file in $XDG_RUNTIME_DIR, released when the process ends
// (a crashed holder's lock is stale and taken over). Without that variable the lock goes to a private
// folder under /tmp, but only one that is ours alone (another user could make that name first, and
// then empty it or keep us out); else to the program's own configuration folder.
//
// Beside the lock the holder listens on a local socket, so that a later start can ask it to open its
// panel before leaving. It takes one fixed request from processes of its own user only.
class SingleInstance {
public:
    explicit SingleInstance(QString lockPath = defaultPath());
    ~SingleInstance();
    bool acquire();
    static QString defaultPath();
    // The folder for the lock: `runtimeDir` when set, else `configFolder` (made private).
    static QString lockFolder(const QString& runtimeDir, const QString& configFolder);

    // The holder: calls `open` on the main thread for each later start's request.
    void listen(std::function<void()> open);
    // A later start: asks the holder to open its panel and waits at most `timeoutMs` for its answer.
    // False when nobody listens or nobody answered in time.
    bool askHolderToOpen(int timeoutMs = 3000);

    // The one request a later start sends, and the holder's answer.
    static constexpr char kOpenRequest[] = "open\n";
    static constexpr char kOpenedAnswer[] = "opened\n";

private:
    void accept(QLocalSocket* peer);

    QLockFile lock_;
    QString socketPath_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> open_;
};
