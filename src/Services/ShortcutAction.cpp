/*
 * Converts an action to a nonzero hot key id and back, rejecting ids out of range.
 */
#include "Services/ShortcutAction.h"

quint32 ShortcutAction::hotKeyId() const
{
    return static_cast<quint32>(value()) + 1;
}

std::optional<ShortcutAction> ShortcutAction::fromHotKeyId(quint32 id)
{
    if (id < 1 || id > allCases().size())
        return std::nullopt;
    return allCases()[id - 1];
}
