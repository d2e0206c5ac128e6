#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Reading and replacing the program's own data files (preferences, the clipboard history, list files)
// so that a hostile or damaged file can neither hang nor exhaust the program, and a file the program
// could not read is never destroyed by its next save. Safe from any thread.
namespace SafeFile {

struct Read {
    enum class Status {
        ok,         // `bytes` holds the whole file
        missing,    // no such file
        unreadable, // not a regular file, over the size cap, or a read error; `reason` says which
    };
    Status status = Status::missing;
    QByteArray bytes;
    QString reason;

    bool ok() const { return status == Status::ok; }
};

// Reads a regular file (a symbolic link to one is fine) of at most `maxBytes`. The file is opened
// non-blocking (a FIFO never blocks the open), checked with fstat to be a regular file, and never read
// past the size it had then (a device that never ends is refused before any read).
Read readRegularFile(const QString& path, qint64 maxBytes);

// The name an unreadable file is kept under: "<path>.unreadable".
QString unreadableCopyPath(const QString& path);

// Moves the file at `path` aside to unreadableCopyPath(path), replacing an older copy, and makes a
// regular file only its owner can read (0600). For a caller about to replace a file it could not
// read: call it once, before that first save. Returns false, with a description in `error`, when
// there was a file and it could not be moved (the caller may still save). No file: true.
bool keepUnreadableAside(const QString& path, QString* error = nullptr);

// Atomically replaces `path` with `bytes`, mode 0600, through a temporary file beside it (unnamed until
// it is whole where the kernel allows, so a process killed halfway leaves nothing behind). Every write,
// the flush to the disk and the close are checked before the rename: on any failure (a full disk, a
// read-only folder) the temporary file is removed, the old file stays whole and `error` says why.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same, for a file written as a stream: `fill` writes into the device (unbuffered: each write
// reaches the file or fails) and returns false to give up.
bool writeAtomically(const QString& path, const std::function<bool(QIODevice&)>& fill, QString* error = nullptr);

} // namespace SafeFile
