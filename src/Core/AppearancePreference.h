#pragma once

#include "Core/RawEnum.h"

// Light, dark or the desktop's scheme, for the panel and the windows.
class AppearancePreference : public RawEnum<AppearancePreference, 3> {
public:
    enum Case : quint8 { system, light, dark };
    static constexpr std::array<Names, 3> kNames{{
        {"system", "System", ""},
        {"light", "Light", ""},
        {"dark", "Dark", ""},
    }};
    QB_RAW_ENUM_BODY(AppearancePreference)
};
