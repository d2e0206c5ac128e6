/*
 * Answers from TypeConformance alone, the one rule behind ImageMetadataService::supports().
 */
#include "Media/ImageReader.h"

#include "Platform/TypeConformance.h"

bool ImageReader::namesImage(const QString& path)
{
    return TypeConformance::conforms(path, TypeConformance::Kind::Image, true);
}
