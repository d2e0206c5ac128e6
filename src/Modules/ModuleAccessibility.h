#pragma once

// What a screen reader is told about the tools' own controls: the strip's tiles, the clipboard's rows,
// the shelf's tiles, the projects' rows, the recent files and the colour swatches.
namespace ModuleAccessibility {

// Installs the tools' factory; once, after the QApplication exists.
void install();

} // namespace ModuleAccessibility
