#include "Core/Palette.h"

#include <algorithm>
#include <array>

namespace Palette {

namespace {

QColor rgb(float r, float g, float b, float a = 1.0f)
{
    return QColor::fromRgbF(r, g, b, a);
}

} // namespace

// Values at or below zero fail the comparison and give 0, and larger ones are capped: -0.02 gives
// 0, 1.08 gives 1.
float unit(double value)
{
    // NaN too becomes 0.
    return value > 0 ? static_cast<float>(std::min(value, 1.0)) : 0.0f;
}

QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, unit(opacity));
}

QColor black(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, unit(opacity));
}

ColorPair tone(Tone t)
{
    switch (t) {
    case Tone::strong: return {white(0.95), black(0.88)};
    // faint is the panel's secondary text: at least 4.5:1 on the glass of either scheme; medium stays
    // between it and strong.
    case Tone::medium: return {white(0.6), black(0.6)};
    case Tone::faint: return {white(0.5), black(0.58)};
    }
    return {white(0.95), black(0.88)};
}

QColor tone(Tone t, ColorScheme scheme)
{
    return tone(t).on(scheme);
}

ColorPair hoverTint()
{
    return {rgb(1.0f, 0.898f, 0.965f, 0.115f), rgb(0.184f, 0.055f, 0.145f, 0.08f)};
}

ColorPair restTint()
{
    return {rgb(1.0f, 0.925f, 0.973f, 0.065f), rgb(0.184f, 0.055f, 0.145f, 0.045f)};
}

ColorPair semantic(Semantic role)
{
    static const std::array<ColorPair, 9> table{{
        {white(0.85), black(0.85)},                                      // primary
        // Text on the windows: secondary at least 4.5:1, tertiary at least 3:1 on their backgrounds.
        {white(0.55), black(0.58)},                                      // secondary
        {white(0.38), black(0.46)},                                      // tertiary
        {white(0.1), black(0.1)},                                        // quaternary
        {white(0.1), black(0.1)},                                        // separator
        {rgb(1.0f, 0.271f, 0.227f), rgb(1.0f, 0.231f, 0.188f)},          // red
        {rgb(1.0f, 0.624f, 0.039f), rgb(1.0f, 0.584f, 0.0f)},            // orange
        {rgb(0.188f, 0.82f, 0.345f), rgb(0.204f, 0.78f, 0.349f)},        // green
        {rgb(0.039f, 0.518f, 1.0f), rgb(0.0f, 0.478f, 1.0f)},            // accent
    }};
    return table[static_cast<size_t>(role)];
}

QColor semantic(Semantic role, ColorScheme scheme)
{
    return semantic(role).on(scheme);
}

} // namespace Palette
