// The one symbol the media module exports (MediaLibrary.h); everything else in it stays hidden.
#include "Media/MediaComponents.h"

extern "C" __attribute__((visibility("default"))) MediaLibrary* quillbay_media_library(int version)
{
    if (version != MediaLibrary::kVersion)
        return nullptr;
    return &MediaComponents::instance();
}
