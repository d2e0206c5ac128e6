#pragma once

#include "Media/TempoDetecting.h"

// The tempo detector: decodes up to 45 s of the file (MonoDecoder) and analyses it (TempoAnalysis).
// Keeps no state; several detections may run at once.
class BPMDetector final : public TempoDetecting {
public:
    std::optional<double> detect(const QString& path) const override;
};
