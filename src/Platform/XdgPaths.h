#pragma once

#include <QString>

// The XDG base folders, by the XDG rules: a variable that is unset, empty or relative is ignored; with
// HOME unset, the home folder comes from the password database.
namespace XdgPaths {

QString home();
QString configHome(); // $XDG_CONFIG_HOME or ~/.config
QString dataHome();   // $XDG_DATA_HOME or ~/.local/share
QString runtimeDir(); // $XDG_RUNTIME_DIR, else "/tmp/quillbay-runtime-<uid>" when private (else empty)

// True when `path` itself (not a link to it) is a folder owned by this user with mode 0700: one that
// nobody else can have made, emptied or opened up.
bool isPrivateDirectory(const QString& path);
// Makes `path` with mode 0700 unless it exists, then tells whether it is private as above. For a folder
// in a shared place such as /tmp, where another user may have made it first.
bool claimPrivateDirectory(const QString& path);

// Creates `path` and its missing parents; the folder itself gets mode 0700. Safe from any thread.
// Returns false (with a description in `error` when given) when the folder cannot be made.
bool ensurePrivateDirectory(const QString& path, QString* error = nullptr);
// The same for a folder that others share (~/.config/autostart): one made here gets mode 0700, one that
// is already there is left as it is.
bool ensureDirectory(const QString& path, QString* error = nullptr);

} // namespace XdgPaths
