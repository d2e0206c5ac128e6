#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// The program's logo and application icon, from its own resources.
namespace Brand {

// The "Logo" picture, looked up once per process; none when no folder has a readable one.
const std::optional<QImage>& logo();

// The first readable "<name>.png" in `folders`, in order.
std::optional<QImage> image(const QString& name, const QStringList& folders);
// The same in the program's folders: its compiled-in resources (":/"), then the installed data folders
// ("quillbay" under each XDG data folder), then the folder of the executable.
std::optional<QImage> image(const QString& name);
QStringList searchFolders();

// The installed menu entry's id, "io.quillbay.Quillbay": the desktop finds the program's name and icon
// through it.
QString desktopFileName();

// The windows' icon: the compiled-in pictures from 16 to 256 px.
QIcon applicationIcon();

} // namespace Brand
