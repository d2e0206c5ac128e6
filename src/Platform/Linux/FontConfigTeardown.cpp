#include "Platform/Linux/FontConfigTeardown.h"

#include <QFile>

#include <fontconfig/fontconfig.h>

bool FontConfigTeardown::loaded()
{
    // Asking fontconfig itself would load it. Its caches are mapped from the moment it loads.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return true;
    const QList<QByteArray> lines = maps.readAll().split('\n');
    if (lines.size() < 2)
        return true;
    for (const QByteArray& line : lines)
        if (line.contains("/fontconfig/") && line.contains(".cache-"))
            return true;
    return false;
}

FontConfigTeardown::~FontConfigTeardown()
{
    if (loaded())
        return;
    FcConfig* empty = FcConfigCreate();
    if (!empty)
        return;
    FcConfigSetCurrent(empty); // takes its own reference
    FcConfigDestroy(empty);
}
