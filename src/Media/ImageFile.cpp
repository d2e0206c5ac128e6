/*
 * Opens a path once, checks the open descriptor and serves bounded positional reads from it; any
 * refusal leaves the object closed with size 0, so read() returns 0.
 */
#include "Media/ImageFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ImageFile::ImageFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just below.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxBytes) {
        ::close(fd);
        return;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    size_ = st.st_size;
}

ImageFile::~ImageFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

qint64 ImageFile::read(qint64 offset, char* out, qint64 length) const
{
    if (fd_ < 0 || offset < 0 || length <= 0 || offset >= size_)
        return 0;
    // The size at opening is the limit: with size_ 100, offset 90 and length 20 ask for 10 bytes.
    length = std::min(length, size_ - offset);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd_, out + done, static_cast<size_t>(length - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        // An error after some bytes keeps those bytes; -1 means none were read.
        if (n < 0 && done == 0)
            return -1;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}
