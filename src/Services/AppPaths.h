#pragma once

#include <QString>

// The program's folder for its data files: $XDG_DATA_HOME/Quillbay (or ~/.local/share/Quillbay).
namespace AppPaths {

// Worked out once on first use; creates nothing on disk.
QString support();
// A file inside the support folder.
QString supportFile(const QString& name);
// Creates the folder (mode 0700) and its parents. Safe from any thread; an existing folder is no error.
// Returns false with the system's description in `error` when it cannot be made.
bool ensureSupportDirectory(QString* error = nullptr);

} // namespace AppPaths
