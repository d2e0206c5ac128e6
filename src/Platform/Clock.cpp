/*
 * Turns seconds into bounded timer milliseconds and resolves the installed clock.
 */
#include "Platform/Clock.h"

#include "Platform/Facility.h"

#include <cmath>
#include <limits>

int Clock::toMilliseconds(double seconds)
{
    if (std::isnan(seconds) || seconds <= 0)
        return 0;
    const double ms = std::round(seconds * 1000.0);
    constexpr double maxMs = std::numeric_limits<int>::max();
    // Compared as a double first, because casting an out-of-range double to int is undefined.
    return ms >= maxMs ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

Clock& Clock::shared()
{
    return Platform::get<Clock>();
}
