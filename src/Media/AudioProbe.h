#pragma once

#include <QString>

#include <optional>
#include <vector>

// One tempo item of a file's tags: an MP4 `tmpo` carries a number, an ID3 `TBPM` frame a text.
struct TempoTag {
    std::optional<double> number;
    QString text;

    bool operator==(const TempoTag&) const = default;
};

// What one FFmpeg probe, and TagLib for the tempo tags, found in a file. AudioMetadataService turns it
// into an AudioInfo by its rules, so the rules can be tested on records made by hand.
struct AudioProbe {
    struct Stream {
        double sampleRate = 0;
        int channels = 0;
        int bitsPerSample = 0;  // 0 unless the codec is PCM-like (a lossy codec has no bit depth)
        bool operator==(const Stream&) const = default;
    };

    qint64 byteSize = 0;
    double duration = 0;                   // seconds; 0 when unknown
    std::vector<Stream> audioStreams;      // in file order
    std::optional<qint64> declaredBitRate; // bits per second the file states for its audio
    std::vector<TempoTag> tempoTags;       // in file order

    // Probes `path` through MediaOpener; a file that cannot be opened gives a record with its size only.
    static AudioProbe of(const QString& path);
};
