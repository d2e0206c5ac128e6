#pragma once

#include "Platform/Appearance.h"

#include <QPen>

// The one look of keyboard focus on the program's own controls: an opaque 2-point ring in the accent
// colour (lighter on the dark scheme), at least 3:1 against every plate and window background of
// either scheme. On a control filled with the accent the ring is white instead, inset from the edge.
namespace FocusRing {

constexpr double width = 2;

QPen pen(ColorScheme scheme);
QPen onAccentPen();

// Makes the application's style Fusion (standard widgets — push buttons, alerts — draw the same on
// every desktop and follow the scheme's palette) with this ring on focused push buttons; once.
void useStandardStyle();

} // namespace FocusRing
