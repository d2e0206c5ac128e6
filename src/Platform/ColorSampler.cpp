/*
 * Hands out the sampler backend currently installed in the facility slot.
 */
#include "Platform/ColorSampler.h"

#include "Platform/Facility.h"

ColorSampler& ColorSampler::shared()
{
    return Platform::get<ColorSampler>();
}
