/*
 * Keeps a single instance with a lock file and lets a later start talk to the holder over a local
 * socket beside it. The holder calls acquire() and then listen(); accept() checks each peer, waits
 * for the fixed request under a time limit, runs the stored callback and answers. A start whose
 * acquire() failed calls askHolderToOpen(), which blocks until the answer or its timeout. Both
 * sides derive the socket path from the lock path, so they meet only when built with the same one.
 */
#include "App/SingleInstance.h"

#include "Platform/Clock.h"
#include "Platform/LogCategories.h"
#include "Platform/XdgPaths.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long a connection may take to say what it wants before it is dropped.
constexpr double kRequestSeconds = 2.0;

// The peer's user, from the kernel: the folder's mode already keeps others out, this makes sure.
bool peerIsOurUser(const QLocalSocket& socket)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    // A failed lookup counts as another user, so the connection is refused.
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0)
        return false;
    return cred.uid == getuid();
}

QString socketPathFor(const QString& lockPath)
{
    QString path = lockPath;
    // "quillbay.lock" becomes "quillbay.socket"; a path without the suffix just gets ".socket"
    // added.
    if (path.endsWith(QLatin1String(".lock")))
        path.chop(5);
    return path + QStringLiteral(".socket");
}

} // namespace

SingleInstance::SingleInstance(QString lockPath) : lock_(lockPath), socketPath_(socketPathFor(lockPath))
{
    // Never considered stale by age: only a holder that no longer runs loses the lock.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    // Members are destroyed after this body, so a held lock is still held here: the socket closes
    // before another start can take the lock and listen on the same path.
    if (server_)
        server_->close();
}

QString SingleInstance::lockFolder(const QString& runtimeDir, const QString& configFolder)
{
    if (!runtimeDir.isEmpty())
        return runtimeDir;
    qCInfo(lcLock, "No private runtime folder (XDG_RUNTIME_DIR unset, and the one in /tmp is missing or "
                   "not ours alone): the lock goes to %s.",
           qUtf8Printable(configFolder));
    XdgPaths::ensurePrivateDirectory(configFolder);
    return configFolder;
}

QString SingleInstance::defaultPath()
{
    return lockFolder(XdgPaths::runtimeDir(), XdgPaths::configHome() + QStringLiteral("/Quillbay")) +
           QStringLiteral("/quillbay.lock");
}

bool SingleInstance::acquire()
{
    if (lock_.tryLock(0))
        return true;
    // LockFailedError means somebody holds the lock. Other errors, such as a folder that cannot be
    // written, also return false, so the program does not run unguarded.
    if (lock_.error() == QLockFile::LockFailedError)
        qCInfo(lcLock, "Another instance is running (%s is held).", qUtf8Printable(lock_.fileName()));
    else
        qCWarning(lcLock, "Could not take the lock %s: leaving.", qUtf8Printable(lock_.fileName()));
    return false;
}

void SingleInstance::listen(std::function<void()> open)
{
    open_ = std::move(open);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock: a socket left there belongs to a holder that is gone.
    QLocalServer::removeServer(socketPath_);
    if (!server_->listen(socketPath_)) {
        qCWarning(lcLock, "Cannot listen on %s (%s): a later start cannot open the panel.",
                  qUtf8Printable(socketPath_), qUtf8Printable(server_->errorString()));
        return;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        // Several connections may be waiting by the time the signal is handled, so the queue is
        // emptied until it gives null.
        while (QLocalSocket* peer = server_->nextPendingConnection())
            accept(peer);
    });
}

void SingleInstance::accept(QLocalSocket* peer)
{
    QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    if (!peerIsOurUser(*peer)) {
        qCWarning(lcLock, "Refused a request from another user.");
        peer->abort();
        // abort() may already have scheduled the deletion through `disconnected`; repeated
        // deleteLater() calls still delete the object once.
        peer->deleteLater();
        return;
    }
    // The timer is not tied to the socket and may fire after the peer is deleted; the pointer is
    // then null and nothing happens.
    const QPointer<QLocalSocket> guard(peer);
    // A peer that says nothing, or too little, is not kept waiting for.
    auto deadline = std::make_shared<TaskHandle>(Clock::shared().after(kRequestSeconds, [guard] {
        if (guard)
            guard->abort();
    }));
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer, deadline] {
        // The terminating zero is left out, so "open\n" makes 5 bytes. If only "op" has arrived,
        // the handler returns with the deadline still running and looks again at the next
        // readyRead.
        const qsizetype wanted = qsizetype(sizeof kOpenRequest - 1);
        if (peer->bytesAvailable() < wanted)
            return;
        deadline->cancel();
        const QByteArray request = peer->read(wanted);
        if (request != QByteArray(kOpenRequest)) {
            qCWarning(lcLock, "Ignored an unknown request from a later start.");
            peer->abort();
            return;
        }
        qCInfo(lcLock, "A later start asked for the panel.");
        // The callback runs before the answer is written, so the time it takes counts against the
        // caller's timeout.
        if (open_)
            open_();
        peer->write(kOpenedAnswer);
        // Closes only after the pending answer has been written; `disconnected` then deletes the
        // peer.
        peer->disconnectFromServer();
    });
}

bool SingleInstance::askHolderToOpen(int timeoutMs)
{
    // One deadline covers both connecting and answering: if connecting takes 1000 of 3000 ms, 2000
    // are left for the answer.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) {
        qCInfo(lcLock, "The running instance does not listen (%s).", qUtf8Printable(socket.errorString()));
        return false;
    }
    socket.write(kOpenRequest);
    socket.flush();
    QByteArray answer;
    const qsizetype wanted = qsizetype(sizeof kOpenedAnswer - 1);
    // The answer may come in pieces: after 4 of its 7 bytes the next read asks for 3. A timeout or
    // a closed connection ends the loop, and the check below rejects a partial answer.
    while (answer.size() < wanted && !deadline.hasExpired() && socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.read(wanted - answer.size());
    if (!answer.startsWith(kOpenedAnswer)) {
        qCInfo(lcLock, "The running instance did not answer.");
        return false;
    }
    qCInfo(lcLock, "The running instance opened its panel.");
    return true;
}
