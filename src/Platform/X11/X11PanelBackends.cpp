#include "Platform/X11/X11PanelBackends.h"

#include "Platform/Facility.h"
#include "Platform/X11/X11ActiveApplication.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11DragPasteboard.h"
#include "Platform/X11/X11Focus.h"
#include "Platform/X11/X11GlobalMonitors.h"
#include "Platform/X11/X11PanelWindow.h"
#include "Platform/X11/X11Screens.h"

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
    uninstall();
}

void X11PanelBackends::install()
{
    Platform::install<Screens>(screens_.get());
    Platform::install<GlobalMonitors>(monitors_.get());
    Platform::install<DragPasteboard>(drag_.get());
    Platform::install<ActiveApplication>(active_.get());
    Platform::install<PanelWindow>(panel_.get());
}

void X11PanelBackends::uninstall()
{
    auto clear = [](auto* mine, auto tag) {
        using T = typename decltype(tag)::type;
        if (Platform::has<T>() && &Platform::get<T>() == static_cast<T*>(mine))
            Platform::install<T>(nullptr);
    };
    clear(screens_.get(), std::type_identity<Screens>{});
    clear(monitors_.get(), std::type_identity<GlobalMonitors>{});
    clear(drag_.get(), std::type_identity<DragPasteboard>{});
    clear(active_.get(), std::type_identity<ActiveApplication>{});
    clear(panel_.get(), std::type_identity<PanelWindow>{});
}
