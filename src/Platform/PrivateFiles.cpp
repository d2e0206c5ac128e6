/*
 * Finds helper files by testing the installed folder first and the program's own folder second.
 */
#include "Platform/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace PrivateFiles {

QString installedFolder(const QString& programFolder)
{
    const QString fromBin = QStringLiteral(QUILLBAY_LIBEXEC_FROM_BIN);
    // An absolute setting ignores programFolder; a relative one is joined and its dots folded, as
    // /usr/bin with ../lib/x gives /usr/lib/x.
    return QDir::cleanPath(QDir::isAbsolutePath(fromBin) ? fromBin : programFolder + u'/' + fromBin);
}

QString path(const QString& name, const QString& programFolder)
{
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    const QString installed = installedFolder(folder) + u'/' + name;
    if (QFileInfo::exists(installed))
        return installed;
    const QString beside = folder + u'/' + name;
    return QFileInfo::exists(beside) ? beside : installed;
}

} // namespace PrivateFiles
