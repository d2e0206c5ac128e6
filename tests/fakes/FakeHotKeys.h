#pragma once

#include "Platform/HotKeys.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QStringList>

// Hot keys in memory: `taken` plays the combinations other programs hold, `names` the layout, and
// press() the user pressing a registered combination.
class FakeHotKeys final : public HotKeys {
public:
    using Combination = QPair<quint32, quint32>; // key code, Carbon modifiers

    bool registerKey(quint32 id, quint32 keyCode, quint32 carbonModifiers) override
    {
        calls.append(QStringLiteral("register %1").arg(id));
        registered.remove(id);
        const Combination c{keyCode, carbonModifiers};
        if (taken.contains(c) || std::find(registered.cbegin(), registered.cend(), c) != registered.cend())
            return false;
        registered.insert(id, c);
        return true;
    }
    void unregisterKey(quint32 id) override
    {
        calls.append(QStringLiteral("unregister %1").arg(id));
        registered.remove(id);
    }
    void setHandler(Handler h) override { handler = std::move(h); }
    void setSuspended(bool s) override { suspended = s; }
    bool isSuspended() const override { return suspended; }
    std::optional<QString> keyName(quint32 keyCode) const override
    {
        if (auto it = names.constFind(keyCode); it != names.constEnd())
            return *it;
        return std::nullopt;
    }
    std::optional<quint32> keyCodeForScanCode(quint32 scanCode) const override
    {
        if (auto it = scanCodes.constFind(scanCode); it != scanCodes.constEnd())
            return *it;
        return std::nullopt;
    }

    // Delivers a press of `id` the way the backend does: only a registered id reaches the handler.
    void press(quint32 id)
    {
        if (handler && registered.contains(id) && !suspended)
            handler(id);
    }
    void changeLayout(QHash<quint32, QString> layout)
    {
        names = std::move(layout);
        Q_EMIT layoutChanged();
    }

    QMap<quint32, Combination> registered;
    QSet<Combination> taken;
    QHash<quint32, QString> names;
    QHash<quint32, quint32> scanCodes;
    QStringList calls;
    Handler handler;
    bool suspended = false;
};
