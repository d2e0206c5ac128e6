#include "App/SingleInstance.h"

#include "Platform/XdgPaths.h"

SingleInstance::SingleInstance(QString lockPath) : lock_(lockPath)
{
    // Never considered stale by age: only a holder that no longer runs loses the lock.
    lock_.setStaleLockTime(0);
}

QString SingleInstance::defaultPath()
{
    return XdgPaths::runtimeDir() + QStringLiteral("/quillbay.lock");
}

bool SingleInstance::acquire()
{
    return lock_.tryLock(0);
}
