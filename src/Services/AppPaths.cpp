/*
 * Fixes the support folder's path on the first call and derives every file path and the folder's
 * creation from that one string.
 */
#include "Services/AppPaths.h"

#include "Platform/XdgPaths.h"

namespace AppPaths {

QString support()
{
    static const QString path = XdgPaths::dataHome() + QStringLiteral("/Quillbay");
    return path;
}

QString supportFile(const QString& name)
{
    return support() + u'/' + name;
}

bool ensureSupportDirectory(QString* error)
{
    return XdgPaths::ensurePrivateDirectory(support(), error);
}

} // namespace AppPaths
