#pragma once

#include "Media/AudioMetadataReading.h"
#include "Media/AudioProbe.h"

#include <vector>

// The audio properties reader over FFmpeg and TagLib. Keeps no state; reads may run at once on several
// threads.
class AudioMetadataService final : public AudioMetadataReading {
public:
    static constexpr double kMaxTaggedTempo = 400;


    // Audio or audiovisual by the extension; false without one.
    bool supports(const QString& path) const override;
    std::optional<AudioInfo> read(const QString& path) const override;

    // The reader's rules over a probe of the file at `path` (which names the record).
    static std::optional<AudioInfo> assemble(const QString& path, const AudioProbe& probe);
    // The first acceptable tempo among the items, in order.
    static std::optional<double> tempoFromTags(const std::vector<TempoTag>& tags);
    // A tempo text: blanks and tabs trimmed, then a plain decimal number (sign, digits, optional
    // fraction) and nothing else.
    static std::optional<double> parseTempoText(const QString& text);
};
