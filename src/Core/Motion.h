#pragma once

#include "Core/AnimationIntensity.h"

// The animation strength every preset scales by, and (with the animator) the five presets.
namespace Motion {

// The one stored strength; only the settings store writes it. A plain value: changing it redraws nothing.
inline AnimationIntensity intensity = AnimationIntensity::standard;

} // namespace Motion
