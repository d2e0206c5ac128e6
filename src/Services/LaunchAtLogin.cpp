#include "Services/LaunchAtLogin.h"

#include "Platform/LoginItem.h"

#include <QtGlobal>

namespace LaunchAtLogin {

bool isEnabled()
{
    return LoginItem::shared().status() == LoginItem::Status::Enabled;
}

void setEnabled(bool enabled)
{
    LoginItem& item = LoginItem::shared();
    const bool on = item.status() == LoginItem::Status::Enabled;
    if (enabled == on)
        return;
    QString error;
    const bool ok = enabled ? item.registerItem(&error) : item.unregisterItem(&error);
    if (!ok) {
        // The description is data: never let it act as a format string.
        const QByteArray line = (QStringLiteral("Launch at login change failed: ") + error).toUtf8();
        qWarning("%s", line.constData());
    }
}

} // namespace LaunchAtLogin
