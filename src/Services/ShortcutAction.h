#pragma once

#include "Core/RawEnum.h"

// The three global actions that can have a hot key.
class ShortcutAction : public RawEnum<ShortcutAction, 3> {
public:
    enum Case : quint8 { toggleNotch, openClipboard, pickColor };
    static constexpr std::array<Names, 3> kNames{{
        {"toggleNotch", "Open Notch", ""},
        {"openClipboard", "Open Clipboard", ""},
        {"pickColor", "Pick Color", ""},
    }};

    // Position in allCases() plus 1.
    quint32 hotKeyId() const;
    static std::optional<ShortcutAction> fromHotKeyId(quint32 id);

    QB_RAW_ENUM_BODY(ShortcutAction)
};
