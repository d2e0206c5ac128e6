#pragma once

#include <QString>

// The XDG base folders, by the XDG rules: a variable that is unset, empty or relative is ignored; with
// HOME unset, the home folder comes from the password database.
namespace XdgPaths {

QString home();
QString configHome(); // $XDG_CONFIG_HOME or ~/.config
QString dataHome();   // $XDG_DATA_HOME or ~/.local/share
QString runtimeDir(); // $XDG_RUNTIME_DIR, else a private folder under /tmp

// Creates `path` and its missing parents; the folder itself gets mode 0700. Safe from any thread.
// Returns false (with a description in `error` when given) when the folder cannot be made.
bool ensurePrivateDirectory(const QString& path, QString* error = nullptr);

} // namespace XdgPaths
