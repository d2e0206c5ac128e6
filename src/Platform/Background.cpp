/*
 * Resolves the background-work backend that is installed when the call is made.
 */
#include "Platform/Background.h"

#include "Platform/Facility.h"

Background& Background::shared()
{
    return Platform::get<Background>();
}
