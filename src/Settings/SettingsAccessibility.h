#pragma once

// What a screen reader is told about the settings window's own controls (the sidebar of sections) and
// the tour's (its tool picker and its footer).
namespace SettingsAccessibility {

// Installs the windows' factory; once, after the QApplication exists.
void install();

} // namespace SettingsAccessibility
