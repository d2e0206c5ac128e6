#pragma once

#include <QString>

// What kind of thing a path is, by the shared MIME database (with inheritance: image/*, audio/*,
// video/*), plus a few extensions that database lacks. Folders are told by the file system.
namespace TypeConformance {

enum class Kind { Image, Audio, Audiovisual, Folder };

// `byExtensionOnly`: judge by the name alone, never reading the file (for paths being dragged).
bool conforms(const QString& path, Kind kind, bool byExtensionOnly = false);

inline bool isImage(const QString& path) { return conforms(path, Kind::Image); }
inline bool isAudio(const QString& path) { return conforms(path, Kind::Audio); }
inline bool isFolder(const QString& path) { return conforms(path, Kind::Folder); }

} // namespace TypeConformance
