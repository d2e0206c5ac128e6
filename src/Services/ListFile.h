#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// The list files of the support folder ("shelf.json", "projects.json"): read whole and bounded, written
// whole, atomically, owner-only; a file that was there and could not be read is kept beside as
// "<name>.unreadable" before the first save replaces it.
namespace ListFile {

// Larger than any list a person builds by hand, small enough to read at start-up without a stall.
inline constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

// What the saves of one file know between two saves; touched by the file's serial writer only (and by
// the loader before the first save is submitted).
struct State {
    bool keepAsideBeforeSave = false; // the file on disk could not be read
    bool failing = false;             // a failed save was logged
};

// The file's bytes when it is a regular file no larger than `maxBytes`; none otherwise. A file that is
// there but cannot be read (not a regular file, too large, a read error) also marks `state`.
std::optional<QByteArray> read(const QString& path, State& state, qint64 maxBytes = kMaxBytes);
// The loader found the file's text unusable: it is kept beside before the first save.
void markUnreadable(const QString& path, State& state);

// Creates the folder (0700), moves an unreadable file aside when `state` says so, and replaces the file
// with `bytes` (0600) through a temporary file. For the writer's thread. False when it did not save.
bool write(const QString& path, const QByteArray& bytes, State& state);

} // namespace ListFile
