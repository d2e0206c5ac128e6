#pragma once

#include "Core/Gradient.h"

#include <QColor>
#include <QFont>

// The program's fixed look: the brand palette, its two gradients, the hardware black and the type ramp.
// Every colour is sRGB. The panel themes' colours live on NotchTheme; light/dark tones in Palette.
namespace Theme {

inline const QColor pink = QColor::fromRgbF(0.953f, 0.298f, 0.635f);
inline const QColor magenta = QColor::fromRgbF(0.894f, 0.243f, 0.667f);
inline const QColor purple = QColor::fromRgbF(0.608f, 0.267f, 0.816f);
inline const QColor blue = QColor::fromRgbF(0.0f, 0.69f, 0.949f);
inline const QColor cyan = QColor::fromRgbF(0.0f, 0.804f, 0.988f);
inline const QColor accentVivid = magenta;
// The black of a display's hardware notch.
inline const QColor hardware = QColor::fromRgbF(0.031f, 0.027f, 0.039f);

// Pink, purple, blue from leading to trailing.
LinearGradient accentGradient();
// Pink, magenta, purple, blue, cyan from top-leading to bottom-trailing: the brand sweep.
LinearGradient accentSeam();

// The type ramp. Sizes are pixel sizes (design points = device-independent pixels); family Inter, the
// mono faces in the system's monospaced family.
namespace Font {
QFont sectionLabel();  // 10, semibold
QFont title();         // 14, semibold
QFont body();          // 12.5, regular
QFont bodyMedium();    // 12.5, medium
QFont caption();       // 11, regular
QFont captionMedium(); // 11, medium
QFont micro();         // 10, medium
QFont mono();          // 12, medium, monospaced
QFont monoLarge();     // 15, medium, monospaced

// Any size of the interface or monospaced family, for glyph-sized text outside the ramp.
QFont system(double pixelSize, QFont::Weight weight);
QFont monospaced(double pixelSize, QFont::Weight weight);
// The size, in pixels, the font draws at.
double pixelSize(const QFont& font);
} // namespace Font

} // namespace Theme
