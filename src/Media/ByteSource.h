#pragma once

#include <QByteArrayView>

#include <algorithm>
#include <cstring>

// Random access to untrusted bytes: a file or a buffer. read() never goes past size().
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual qint64 size() const = 0;
    // Copies up to `length` bytes at `offset`; the count copied, 0 at or past the end, -1 when the
    // read itself failed (a failing disk) before anything was copied.
    virtual qint64 read(qint64 offset, char* out, qint64 length) const = 0;
};

class BufferSource final : public ByteSource {
public:
    explicit BufferSource(QByteArrayView bytes) : bytes_(bytes) {}
    qint64 size() const override { return bytes_.size(); }
    qint64 read(qint64 offset, char* out, qint64 length) const override
    {
        if (offset < 0 || length <= 0 || offset >= bytes_.size())
            return 0;
        const qint64 n = std::min(length, bytes_.size() - offset);
        std::memcpy(out, bytes_.data() + offset, static_cast<size_t>(n));
        return n;
    }

private:
    QByteArrayView bytes_;
};
