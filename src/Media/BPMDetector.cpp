#include "Media/BPMDetector.h"

#include "Media/MonoDecoder.h"
#include "Media/TempoAnalysis.h"

BPMDetector& BPMDetector::shared()
{
    static BPMDetector detector;
    return detector;
}

std::optional<double> BPMDetector::detect(const QString& path) const
{
    const std::optional<std::vector<float>> samples = MonoDecoder::analysisSamples(path);
    if (!samples)
        return std::nullopt;
    return TempoAnalysis::tempoOfSamples(*samples);
}
