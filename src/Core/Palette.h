#pragma once

#include "Platform/Appearance.h"

#include <QColor>

// A colour for each scheme: the dark one on the dark scheme, the light one on every other.
struct ColorPair {
    QColor dark;
    QColor light;
    QColor on(ColorScheme scheme) const { return scheme == ColorScheme::dark ? dark : light; }
};

// The light/dark colours views share.
namespace Palette {

// A colour channel or opacity held to 0 … 1: springs overshoot past their ends, and an opacity fed
// from one must never leave the range a colour takes.
float unit(double value);

// Opacities outside 0 … 1 are held to the nearest end.
QColor white(double opacity);
QColor black(double opacity);

// The program's three text and glyph tones: strong (white 0.95 / black 0.88), medium (white 0.6 /
// black 0.6), faint (white 0.5 / black 0.58).
enum class Tone : quint8 { strong, medium, faint };
ColorPair tone(Tone tone);
QColor tone(Tone tone, ColorScheme scheme);

// The tint buttons, rows and tiles fill with under the pointer.
ColorPair hoverTint();
// The faint fill of fields, rows and tiles at rest.
ColorPair restTint();

// The system's semantic colours, in one table: label levels, separator, the standard red, orange and
// green, and the accent.
enum class Semantic : quint8 { primary, secondary, tertiary, quaternary, separator, red, orange, green, accent };
ColorPair semantic(Semantic role);
QColor semantic(Semantic role, ColorScheme scheme);

} // namespace Palette
