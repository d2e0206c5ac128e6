#pragma once

// The containers FFmpeg may open a file as, for FFmpeg's format_whitelist: plain containers only, no
// playlist (hls, concat, m3u), no image sequence, no device, nothing that names other files. Shared by
// the program's opener and the thumbnail process.
inline constexpr const char* kMediaFormatWhitelist =
    "wav,w64,aiff,mp3,flac,ogg,mov,caf,matroska,aac,ac3,eac3,asf,avi,mpegts,mpeg,amr,amrnb,amrwb,ape,wv,tta,"
    "au";

// The largest picture a decoder may make (FFmpeg's max_pixels): above an 8K frame. A file that asks for
// more (a 16000² PNG in a video) is refused by the decoder before it allocates anything.
inline constexpr int kMaxDecodedPixels = 40'000'000;
