#pragma once

#include "Platform/FileSaver.h"

#include <QString>

#include <memory>

// The list files of the support folder ("shelf.json", "projects.json"): read whole and bounded, saved
// whole through a FileSaver, which the list's service shares with its serial writer.
namespace ListFile {

// Larger than any list a person builds by hand, small enough to read at start-up without a stall.
inline constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

// The saver of one list file; `what` names it in the log ("shelf list").
std::shared_ptr<FileSaver> saver(const QString& path, const QString& what);

} // namespace ListFile
