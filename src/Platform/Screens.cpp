/*
 * Finds the pointer's display by testing frames in screens() order; where frames overlap, the
 * first one wins.
 */
#include "Platform/Screens.h"

#include "Platform/Facility.h"

std::optional<Screens::Screen> Screens::underPointer() const
{
    const QPoint p = pointerLocation();
    for (const Screen& s : screens()) {
        if (s.frame.contains(p))
            return s;
    }
    return mainScreen();
}

Screens& Screens::shared()
{
    return Platform::get<Screens>();
}
