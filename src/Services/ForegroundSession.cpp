/*
 * Keeps a nesting depth that decides the activation policy, while each begin also activates the
 * program.
 */
#include "Services/ForegroundSession.h"

#include "Platform/Application.h"

#include <algorithm>

namespace {
int gDepth = 0;
}

namespace ForegroundSession {

int depth()
{
    return gDepth;
}

void begin()
{
    ++gDepth;
    if (gDepth == 1)
        Application::shared().setActivationPolicy(Application::Policy::Regular);
    Application::shared().activate();
}

void end()
{
    const int d = gDepth - 1;
    // An end without a begin gives -1 here; held at 0, the next begin counts as the first again.
    gDepth = std::max(d, 0);
    if (d <= 0)
        Application::shared().setActivationPolicy(Application::Policy::Accessory);
}

void resetForTesting()
{
    gDepth = 0;
}

} // namespace ForegroundSession
