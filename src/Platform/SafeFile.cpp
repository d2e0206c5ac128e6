#include "Platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

namespace {

// A file descriptor as an unbuffered device: a write returns only when all of it is in the file.
class FdDevice final : public QIODevice {
public:
    explicit FdDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    int failure() const { return failure_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (failure_)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failure_ = n < 0 ? errno : EIO;
                setErrorString(errnoText(failure_));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int fd_;
    int failure_ = 0;
};

} // namespace

// A temporary file beside `target`, 0600: unnamed where the kernel allows (so that a process killed in
// the middle of a save leaves nothing behind), else under a fresh name. -1 with errno on failure.
// Cleared where unnamed files cannot be made or named (no O_TMPFILE, no /proc).
std::atomic<bool> unnamedWorks{true};

int openTemporary(const QByteArray& target, QByteArray* name)
{
    if (unnamedWorks) {
        const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
        const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            name->clear();
            return fd;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return -1;
        unnamedWorks = false;
    }
    *name = target + ".XXXXXX";
    // mkostemp makes the file 0600 and never follows or reuses a name that is there.
    return ::mkostemp(name->data(), O_CLOEXEC);
}

// Gives the unnamed file `fd` a fresh name beside `target`.
bool nameTemporary(int fd, const QByteArray& target, QByteArray* name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target + '.';
        for (int i = 0; i < 6; ++i)
            name->append(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name->constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    const int e = errno;
    if (e == ENOENT)
        unnamedWorks = false; // no /proc: the next save names its file from the start
    name->clear();            // not ours
    errno = e;
    return false;
}

bool writeAtomically(const QString& path, const std::function<bool(QIODevice&)>& fill, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary; // empty while the file has no name
    const int fd = openTemporary(target, &temporary);
    if (fd < 0)
        return fail(errnoText(errno));
    auto discard = [&](const QString& why) {
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        return fail(why);
    };
    bool filled = false;
    int failure = 0;
    QString why;
    {
        FdDevice device(fd);
        filled = fill(device);
        failure = device.failure();
        why = device.errorString();
    }
    if (failure || !filled) {
        ::close(fd);
        return discard(failure ? errnoText(failure) : (why.isEmpty() ? QStringLiteral("not written") : why));
    }
    // What a full or failing disk refuses late shows here, before the old file is given up.
    if (::fdatasync(fd) != 0 || (temporary.isEmpty() && !nameTemporary(fd, target, &temporary))) {
        const int e = errno;
        ::close(fd);
        return discard(errnoText(e));
    }
    if (::close(fd) != 0 && errno != EINTR)
        return discard(errnoText(errno));
    if (::rename(temporary.constData(), target.constData()) != 0)
        return discard(errnoText(errno));
    return true;
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeAtomically(
        path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); }, error);
}

} // namespace SafeFile
