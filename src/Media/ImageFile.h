#pragma once

#include "Media/ByteSource.h"

#include <QString>

// One image file opened for reading: regular files only (never a FIFO or a device, which could block or
// never end), up to a size cap. The descriptor is checked after opening, so what was checked is what is
// read. Reads are positional and never move past the end.
class ImageFile final : public ByteSource {
public:
    static constexpr qint64 kMaxBytes = qint64(2) * 1024 * 1024 * 1024;

    explicit ImageFile(const QString& path);
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    qint64 size() const override { return size_; }

    qint64 read(qint64 offset, char* out, qint64 length) const override;

private:
    int fd_ = -1;
    qint64 size_ = 0;
};
