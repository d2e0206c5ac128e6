#pragma once

#include "Media/AudioProbe.h"

#include <QString>

#include <vector>

// The tempo items of a file's tags through TagLib: ID3 `TBPM` frames in MP3, AIFF and WAV, and the MP4
// `tmpo` item (FFmpeg does not expose `tmpo`). `demuxer` is FFmpeg's name for the file's container, so
// the tags are looked for by what the file is, not by what it is called.
namespace TempoTags {

std::vector<TempoTag> read(const QString& path, const QString& demuxer);

} // namespace TempoTags
