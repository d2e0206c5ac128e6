#pragma once

#include "Core/RawEnum.h"

// The user's animation strength; the motion presets scale by it.
class AnimationIntensity : public RawEnum<AnimationIntensity, 3> {
public:
    enum Case : quint8 { subtle, standard, expressive };
    static constexpr std::array<Names, 3> kNames{{
        {"subtle", "Subtle", ""},
        {"standard", "Standard", ""},
        {"expressive", "Expressive", ""},
    }};
    QB_RAW_ENUM_BODY(AnimationIntensity)
};
