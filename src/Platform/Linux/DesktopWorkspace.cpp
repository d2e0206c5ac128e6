#include "Platform/Linux/DesktopWorkspace.h"

#include <QDesktopServices>

bool DesktopWorkspace::open(const QUrl& url)
{
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}
