#pragma once

#include <QString>

#include <optional>

// Estimates the tempo of an audio file: what the audio inspector uses, so that it can be tested on a
// fake.
class TempoDetecting {
public:
    virtual ~TempoDetecting() = default;
    // Blocks for the whole analysis: call it off the main thread. None when no confident tempo was
    // found, never an error.
    virtual std::optional<double> detect(const QString& path) const = 0;
};
