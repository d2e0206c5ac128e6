#pragma once

#include <QStringList>

// libvips started once for the process, with the loaders we trust. Every loader libvips marks untrusted
// stays blocked (ImageMagick's runs external delegates; the SVG, PDF and other loaders parse far more
// than an image needs), except the few image formats below, and the text-matrix loader is blocked too.
// libvips picks a loader by content, so a disguised file can only reach these.
namespace VipsRuntime {

// Starts libvips and applies the loader policy; false when libvips could not start. Thread-safe.
bool ensure();

// The untrusted loaders we let through, by libvips class name.
const QStringList& unblockedLoaders();

} // namespace VipsRuntime
