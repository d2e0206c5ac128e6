/*
 * Resolves the hot-key backend that is installed when the call is made.
 */
#include "Platform/HotKeys.h"

#include "Platform/Facility.h"

HotKeys& HotKeys::shared()
{
    return Platform::get<HotKeys>();
}
