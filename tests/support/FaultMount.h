#pragma once

// A folder mounted through qb-faultfs (tests/helpers/faultfs.cpp): files whose name holds ".eio." fail
// every read, ".gone." fail every stat and read once opened, ".hang." never answer. Put the files in
// source(), then mount() and use path(name). Where the helper was not built (no libfuse3) or the
// kernel refuses the mount (no /dev/fuse, no right to mount), mount() says why and the test skips.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/mount.h>

class FaultMount {
public:
    FaultMount()
    {
        QDir().mkpath(root_.filePath("source"));
        QDir().mkpath(root_.filePath("mount"));
    }
    ~FaultMount() { unmount(); }
    FaultMount(const FaultMount&) = delete;
    FaultMount& operator=(const FaultMount&) = delete;

    QString source() const { return root_.filePath("source"); }
    QString path(const QString& name) const { return root_.filePath("mount") + '/' + name; }

    // Empty when mounted, else why not.
    QString mount()
    {
        const QString helper = QStringLiteral(QB_BINARY_DIR "/helpers/qb-faultfs");
        if (!QFile::exists(helper))
            return QStringLiteral("qb-faultfs was not built (no libfuse3)");
        if (!QFile::exists(QStringLiteral("/dev/fuse")))
            return QStringLiteral("no /dev/fuse here");
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(helper, {source(), root_.filePath("mount")});
        if (!server_.waitForStarted(5000))
            return QStringLiteral("qb-faultfs did not start");
        // Mounted once the mount point is another file system than its parent.
        const QDeadlineTimer deadline(10000);
        while (!mounted()) {
            if (server_.state() == QProcess::NotRunning || deadline.hasExpired())
                return QStringLiteral("the kernel refused the FUSE mount");
            QThread::msleep(10);
        }
        return {};
    }

    void unmount()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000)) {
                server_.kill();
                server_.waitForFinished(5000);
            }
        }
        // A server that died leaves a mount whose every call fails; let it go.
        if (mounted())
            ::umount2(QFile::encodeName(root_.filePath("mount")).constData(), MNT_DETACH);
    }

private:
    bool mounted() const
    {
        QFile info(QStringLiteral("/proc/self/mountinfo"));
        return info.open(QIODevice::ReadOnly) && info.readAll().contains(' ' + QFile::encodeName(root_.filePath("mount")) + ' ');
    }

    QTemporaryDir root_;
    QProcess server_;
};
