#pragma once

#include "Core/RawEnum.h"

// The settings window's sections, in sidebar order.
class SettingsSection : public RawEnum<SettingsSection, 6> {
public:
    enum Case : quint8 { general, modules, shortcuts, appearance, privacy, about };
    static constexpr std::array<Names, 6> kNames{{
        {"general", "General", ""},
        {"modules", "Modules", ""},
        {"shortcuts", "Shortcuts", ""},
        {"appearance", "Appearance", ""},
        {"privacy", "Privacy", ""},
        {"about", "About", ""},
    }};
    QB_RAW_ENUM_BODY(SettingsSection)
};
