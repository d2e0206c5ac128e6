#pragma once

#include <QString>

#include <optional>
#include <vector>

// Decodes the tempo detector's window of a file (TempoAnalysis::analysisWindow) to mono 32-bit floats
// at 11025 Hz, streamed: each decoded frame is resampled at once and frames before the window are
// dropped (packets well before it are not even decoded), so memory holds the output and one frame per
// piece being decoded, whatever the file's rate and channels.
namespace MonoDecoder {

// How many pieces a window is decoded in at once by default: one per core but one, at most three.
int defaultPieces();

// None when the file cannot be opened or decoded, or the window is empty. Long windows are cut into
// up to `pieces` parts decoded on as many threads (the caller's and helpers); the samples are those of
// one pass whatever the count.
std::optional<std::vector<float>> analysisSamples(const QString& path, int pieces = defaultPieces());

} // namespace MonoDecoder
