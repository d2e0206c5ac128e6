#pragma once

#include "Media/AudioMetadataReading.h"
#include "Media/TempoDetecting.h"

#include <QHash>
#include <QSet>

#include <atomic>

// An audio reader without files: a path reads as the record it was given (named after the path), or as
// nothing when none was given. Only the listed extensions are supported.
class FakeAudioReader final : public AudioMetadataReading {
public:
    bool supports(const QString& path) const override
    {
        const QString ext = path.mid(path.lastIndexOf(u'.') + 1).toLower();
        return path.contains(u'.') && extensions.contains(ext);
    }
    std::optional<AudioInfo> read(const QString& path) const override
    {
        ++reads;
        const auto it = files.constFind(path);
        if (it == files.constEnd())
            return std::nullopt;
        AudioInfo info = *it;
        info.name = path.mid(path.lastIndexOf(u'/') + 1);
        return info;
    }

    // A 5-second 44.1 kHz 16-bit stereo WAV file at `path`, or another format with `format`.
    void add(const QString& path, std::optional<double> bpm = std::nullopt, double duration = 5,
             const QString& format = QStringLiteral("WAV"))
    {
        files.insert(path, AudioInfo{QString(), duration, format, 44100, 16, 2, 1411, 882'044, bpm});
    }

    QSet<QString> extensions{QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("flac"),
                             QStringLiteral("m4a")};
    QHash<QString, AudioInfo> files;
    mutable std::atomic<int> reads{0};
};

class FakeTempoDetector final : public TempoDetecting {
public:
    std::optional<double> detect(const QString& path) const override
    {
        ++runs;
        return tempos.value(path, fallback);
    }

    QHash<QString, std::optional<double>> tempos;
    std::optional<double> fallback;
    mutable std::atomic<int> runs{0};
};
