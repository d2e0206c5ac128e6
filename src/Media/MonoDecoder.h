#pragma once

#include <QString>

#include <optional>
#include <vector>

// Decodes the tempo detector's window of a file (TempoAnalysis::analysisWindow) to mono 32-bit floats
// at 11025 Hz, streamed: frames before the window are decoded and dropped, and each decoded frame is
// resampled at once, so memory holds the output and one frame, whatever the file's rate and channels.
namespace MonoDecoder {

// None when the file cannot be opened or decoded, or the window is empty.
std::optional<std::vector<float>> analysisSamples(const QString& path);

} // namespace MonoDecoder
