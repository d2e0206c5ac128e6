#include "App/SingleInstance.h"

#include "Platform/LogCategories.h"
#include "Platform/XdgPaths.h"

SingleInstance::SingleInstance(QString lockPath) : lock_(lockPath)
{
    // Never considered stale by age: only a holder that no longer runs loses the lock.
    lock_.setStaleLockTime(0);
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
    if (lock_.error() == QLockFile::LockFailedError)
        qCInfo(lcLock, "Another instance is running (%s is held): leaving.", qUtf8Printable(lock_.fileName()));
    else
        qCWarning(lcLock, "Could not take the lock %s: leaving.", qUtf8Printable(lock_.fileName()));
    return false;
}
