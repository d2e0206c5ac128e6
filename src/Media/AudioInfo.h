#pragma once

#include <QString>

#include <optional>

// The properties of an audio (or movie) file that the Audio info tool shows, with their display texts.
struct AudioInfo {
    QString name;             // last path component
    double duration = 0;      // seconds; 0 when unknown
    QString format;           // path extension upper-cased, "" without one
    std::optional<double> sampleRate;
    std::optional<int> bitDepth;  // only for PCM-like codecs
    std::optional<int> channels;
    std::optional<int> bitrateKbps;
    qint64 byteSize = 0;
    std::optional<double> bpm;  // from the file's tempo tag, in (0, 400]

    // "48 kHz", "44.1 kHz"; none without a positive rate.
    std::optional<QString> sampleRateString() const;
    // "Mono", "Stereo", "6 channels"; none without a positive count.
    std::optional<QString> channelsString() const;
    // "01:05", "1:02:05"; an em dash unless the duration is finite and positive.
    QString durationString() const;
    // "120 BPM", "120.5 BPM".
    static QString bpmString(double bpm);

    bool operator==(const AudioInfo&) const = default;
};
