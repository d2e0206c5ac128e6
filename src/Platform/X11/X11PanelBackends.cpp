/*
 * Creates the X11 implementations of five platform services on one shared connection, and
 * registers them under their interface types on request. The objects live as long as this one;
 * installing only lends out pointers to them.
 */
#include "Platform/X11/X11PanelBackends.h"

#include "Platform/X11/X11ActiveApplication.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11DragPasteboard.h"
#include "Platform/X11/X11GlobalMonitors.h"
#include "Platform/X11/X11PanelWindow.h"
#include "Platform/X11/X11Screens.h"

X11PanelBackends::X11PanelBackends(X11Connection& connection, X11Focus& focus)
    : screens_(std::make_unique<X11Screens>(&connection)),
      monitors_(std::make_unique<X11GlobalMonitors>(&connection)),
      drag_(std::make_unique<X11DragPasteboard>(&connection)),
      active_(std::make_unique<X11ActiveApplication>(&connection)),
      panel_(std::make_unique<X11PanelWindow>(connection, focus))
{
}

X11PanelBackends::~X11PanelBackends()
{
    // Runs before the members are destroyed, so the installs are undone while the objects still
    // exist.
    uninstall();
}

void X11PanelBackends::install()
{
    // A repeated call must not add the same services twice.
    if (!installs_.empty())
        return;
    installs_.add<Screens>(screens_.get());
    installs_.add<GlobalMonitors>(monitors_.get());
    installs_.add<DragPasteboard>(drag_.get());
    installs_.add<ActiveApplication>(active_.get());
    installs_.add<PanelWindow>(panel_.get());
}

void X11PanelBackends::uninstall()
{
    installs_.undo();
}
