#pragma once

#include "Platform/Appearance.h"

#include <QColor>
#include <QPalette>

// The palette standard widgets (push buttons, text editors, menus, alerts) draw with under the Fusion
// style, so that they look the same on every desktop and follow the program's scheme.
namespace SchemePalette {

QPalette of(ColorScheme scheme);
// The windows' background.
QColor windowColor(ColorScheme scheme);

// Menus — the notch's, the tools' row and tile menus, pop-up pickers, the text fields' own — take the
// palette of the scheme their widget draws in (the program's scheme for a menu of no widget) when they
// are shown. Installed once, by the program.
void installForMenus();

} // namespace SchemePalette
