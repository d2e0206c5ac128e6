#pragma once

#include <QString>

// The program's own files that are not for users to run or open (the thumbnail program, loadable
// modules). An installed program finds them in <prefix>/lib/quillbay, off PATH; in the build tree they
// lie beside the program.
namespace PrivateFiles {

// Where the installed files are, seen from the program's folder (QUILLBAY_LIBEXEC_FROM_BIN).
QString installedFolder(const QString& programFolder);

// The path of `name`: the installed folder's copy, else the one beside the program. With neither there,
// the installed path, so that a message about it names where it belongs. `programFolder` defaults to
// the running program's folder.
QString path(const QString& name, const QString& programFolder = {});

} // namespace PrivateFiles
