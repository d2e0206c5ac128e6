/*
 * Resolves the appearance backend that is installed when the call is made.
 */
#include "Platform/Appearance.h"

#include "Platform/Facility.h"

Appearance& Appearance::shared()
{
    return Platform::get<Appearance>();
}
