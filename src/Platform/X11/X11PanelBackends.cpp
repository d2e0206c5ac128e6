/*
 * Builds five X11 backends over one connection and swaps them in and out of the process-wide
 * slots. Installing keeps what each slot held before, and uninstalling puts it back; a repeated
 * call of either does nothing. The connection must outlive this object, as the panel window still
 * uses it in its destructor.
 */
#include "Platform/X11/X11PanelBackends.h"

#include "Platform/Facility.h"
#include "Platform/X11/X11ActiveApplication.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11DragPasteboard.h"
#include "Platform/X11/X11Focus.h"
#include "Platform/X11/X11GlobalMonitors.h"
#include "Platform/X11/X11PanelWindow.h"
#include "Platform/X11/X11Screens.h"

#include <type_traits>

X11PanelBackends::X11PanelBackends(X11Connection& connection)
    : screens_(std::make_unique<X11Screens>(&connection)),
      monitors_(std::make_unique<X11GlobalMonitors>(&connection)),
      drag_(std::make_unique<X11DragPasteboard>(&connection)),
      active_(std::make_unique<X11ActiveApplication>(&connection)),
      panel_(std::make_unique<X11PanelWindow>(connection, *X11Focus::shared()))
{
}

X11PanelBackends::~X11PanelBackends()
{
    // Runs while the members still exist, so the slots are not left pointing at destroyed
    // backends.
    uninstall();
}

void X11PanelBackends::install()
{
    if (installed_)
        return;
    installed_ = true;
    previous_.screens = Platform::install<Screens>(screens_.get());
    previous_.monitors = Platform::install<GlobalMonitors>(monitors_.get());
    previous_.drag = Platform::install<DragPasteboard>(drag_.get());
    previous_.active = Platform::install<ActiveApplication>(active_.get());
    previous_.panel = Platform::install<PanelWindow>(panel_.get());
}

void X11PanelBackends::uninstall()
{
    if (!installed_)
        return;
    installed_ = false;
    // Puts back what was there before, in each slot that still holds ours.
    auto restore = [](auto* mine, auto* previous) {
        using T = std::remove_pointer_t<decltype(previous)>;
        // Installing returns the old occupant, so the swap doubles as the check. If someone else's
        // backend comes out, it was installed after ours and goes straight back.
        T* current = Platform::install<T>(previous);
        if (current != mine)
            Platform::install<T>(current);
    };
    restore(static_cast<Screens*>(screens_.get()), previous_.screens);
    restore(static_cast<GlobalMonitors*>(monitors_.get()), previous_.monitors);
    restore(static_cast<DragPasteboard*>(drag_.get()), previous_.drag);
    restore(static_cast<ActiveApplication*>(active_.get()), previous_.active);
    restore(static_cast<PanelWindow*>(panel_.get()), previous_.panel);
}
