/*
 * Hands the decoder's samples to the tempo analysis; a file that yields no samples has no tempo.
 */
#include "Media/BPMDetector.h"

#include "Media/MonoDecoder.h"
#include "Media/TempoAnalysis.h"

std::optional<double> BPMDetector::detect(const QString& path) const
{
    const std::optional<std::vector<float>> samples = MonoDecoder::analysisSamples(path);
    if (!samples)
        return std::nullopt;
    return TempoAnalysis::tempoOfSamples(*samples);
}
