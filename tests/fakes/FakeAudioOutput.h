#pragma once

#include "Platform/AudioOutput.h"

#include <QSet>
#include <QStringList>

#include <vector>

// An output that plays nothing: it records each play and stop, fails for the paths it is told to, and
// keeps every playback's end notice so a test can send it whenever it likes, late ones included.
class FakeAudioOutput final : public AudioOutput {
public:
    Result play(const QString& path, std::function<void()> ended) override
    {
        plays.append(path);
        if (undecodable.contains(path))
            return Result::cannotCreate;
        if (noDevice)
            return Result::cannotStart;
        playing = path;
        endings.push_back(std::move(ended));
        return Result::playing;
    }
    void stop() override
    {
        ++stops;
        playing.clear();
    }

    // Sends the end notice of the `index`th successful playback (counted from 0).
    void end(size_t index)
    {
        if (index < endings.size() && endings[index])
            endings[index]();
    }
    void endLatest() { end(endings.size() - 1); }

    QStringList plays;
    QString playing;
    int stops = 0;
    QSet<QString> undecodable;
    bool noDevice = false;
    std::vector<std::function<void()>> endings;
};
