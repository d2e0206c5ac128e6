#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The list files of the support folder ("shelf.json", "projects.json"): read whole and bounded, written
// whole, atomically, owner-only.
namespace ListFile {

// Larger than any list a person builds by hand, small enough to read at start-up without a stall.
inline constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

// The file's bytes when it is a regular file no larger than `maxBytes`; none otherwise (missing, a
// folder, a device, a pipe, too large, unreadable).
std::optional<QByteArray> read(const QString& path, qint64 maxBytes = kMaxBytes);

// Creates the file's folder (0700) and replaces the file with `bytes` (0600) through a temporary file.
// Safe from any thread. False when anything failed; the old file is then left as it was.
bool write(const QString& path, const QByteArray& bytes);

} // namespace ListFile
