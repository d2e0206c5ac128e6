/*
 * Names the sections and gives each its title and symbol; the sidebar lists them and the settings
 * view picks its page by them.
 */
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
    // The symbol beside the title in the sidebar.
    QString symbol() const
    {
        // Indexed by the case's number, so it must keep the enum's order: privacy is 4 and gets
        // "hand.raised". A new case needs an entry here and in kNames.
        static constexpr std::array<const char*, 6> symbols{
            "gearshape", "square.grid.2x2", "command", "circle.lefthalf.filled", "hand.raised", "info.circle"};
        return QString::fromLatin1(symbols[static_cast<size_t>(value())]);
    }

    QB_RAW_ENUM_BODY(SettingsSection)
};
