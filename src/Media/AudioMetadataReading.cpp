/*
 * Refuses a path without a suffix before asking TypeConformance whether its type counts as
 * audiovisual.
 */
#include "Media/AudioMetadataReading.h"

#include "Platform/TypeConformance.h"

#include <QFileInfo>

bool AudioMetadataReading::namesAudio(const QString& path)
{
    if (QFileInfo(path).suffix().isEmpty())
        return false;
    return TypeConformance::conforms(path, TypeConformance::Kind::Audiovisual, true);
}
