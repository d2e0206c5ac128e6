/*
 * Reads data files under a size cap and replaces them through a temporary file. A read ends as ok,
 * missing or unreadable, and the difference matters to callers: an unreadable file can be moved
 * aside with keepUnreadableAside() before writeAtomically() puts a new one in its place. Nothing
 * is shared between calls except the files themselves.
 */
#include "Platform/SafeFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Read unreadable(QString reason)
{
    Read r;
    r.status = Read::Status::unreadable;
    r.reason = std::move(reason);
    return r;
}

} // namespace

Read readRegularFile(const QString& path, qint64 maxBytes)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // Only ENOENT means missing, which is also what a link to nowhere gives; a refused
        // permission must not look like an absent file.
        if (error == ENOENT)
            return {};
        return unreadable(errnoText(error));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    // Asks the open descriptor, not the path, so the checks hold for the very file that is read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
        return unreadable(errnoText(errno));
    if (!S_ISREG(st.st_mode))
        return unreadable(QStringLiteral("not a regular file"));
    if (st.st_size > maxBytes)
        return unreadable(QStringLiteral("larger than %1 bytes").arg(maxBytes));

    // A regular file's reads never block; the flag is cleared anyway so that a short read means the end.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Read r;
    r.status = Read::Status::ok;
    r.bytes.resize(static_cast<qsizetype>(st.st_size));
    qsizetype done = 0;
    // One read may return less than was asked for, so the loop goes on from done. An empty file
    // skips it and is ok with no bytes.
    while (done < r.bytes.size()) {
        const ssize_t n = ::read(fd, r.bytes.data() + done, static_cast<size_t>(r.bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return unreadable(errnoText(errno));
        if (n == 0)
            break; // shrank while being read: what was there
        done += n;
    }
    r.bytes.truncate(done);
    return r;
}

QString unreadableCopyPath(const QString& path)
{
    return path + QStringLiteral(".unreadable");
}

bool keepUnreadableAside(const QString& path, QString* error)
{
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(unreadableCopyPath(path));
    struct stat st {};
    // lstat looks at the link itself, so a link whose target is gone is still moved.
    if (::lstat(from.constData(), &st) != 0)
        return errno == ENOENT;
    if (::rename(from.constData(), to.constData()) != 0) {
        if (error)
            *error = errnoText(errno);
        return false;
    }
    // A link is moved as the link: its target is not ours to change.
    if (S_ISREG(st.st_mode))
        ::chmod(to.constData(), 0600);
    return true;
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    auto fail = [&] {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    // Set before any bytes go in; the mode then arrives together with the new file.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size())
        return fail();
    // A failed commit has already given up the temporary file, so fail() and its cancelWriting()
    // are not needed.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace SafeFile
