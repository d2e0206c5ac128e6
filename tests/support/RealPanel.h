#pragma once

// The notch panel on the real X11 backends, for the x11 suite: a fresh controller over private
// preferences, the real clock, and an Application whose deactivate hands the keyboard back.

#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Notch/NotchController.h"
#include "Notch/NotchPanel.h"
#include "Platform/Linux/QtClock.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11Focus.h"
#include "Platform/X11/X11ActiveApplication.h"
#include "Platform/X11/X11DragPasteboard.h"
#include "Platform/X11/X11GlobalMonitors.h"
#include "Platform/X11/X11PanelBackends.h"
#include "Platform/X11/X11PanelWindow.h"
#include "Platform/X11/X11Screens.h"
#include "Platform/X11/XcbOwned.h"
#include "Services/SettingsStore.h"
#include "support/TestSupport.h"

#include <QWindow>

#include <memory>

class FocusReturningApplication final : public Application {
public:
    explicit FocusReturningApplication(X11Focus& focus) : focus_(focus) {}
    Policy activationPolicy() const override { return Policy::Accessory; }
    void setActivationPolicy(Policy) override {}
    void activate() override {}
    void deactivate() override
    {
        focus_.giveBack();
    }
    void terminate() override {}
    bool isTerminating() const override { return false; }

private:
    X11Focus& focus_;
};

struct RealPanel {
    RealPanel()
        : settings(defaults),
          focus(*X11Connection::shared()),
          application(focus),
          backends(*X11Connection::shared(), focus),
          controller(NotchEnvironment{settings, clock, backends.screens(), backends.monitors(),
                                      backends.dragPasteboard(), backends.activeApplication(), application, haptics,
                                      backends.panelWindow()})
    {
    }

    NotchController& started()
    {
        controller.start();
        return controller;
    }
    // Everything the X server sent the program before now is handled: a round trip on the program's
    // connection (its reply comes after every earlier event), then those events and what they queued.
    // A check that something did not happen follows this instead of a fixed wait.
    void settle()
    {
        X11Connection* x = X11Connection::shared();
        owned(xcb_get_input_focus_reply(x->connection(), xcb_get_input_focus(x->connection()), nullptr));
        x->drain();
        drainEvents();
    }
    NotchPanel& panel() { return *controller.panel(); }
    xcb_window_t window() { return xcb_window_t(panel().winId()); }
    NotchViewModel& vm() { return controller.viewModel(); }

    MemoryDefaults defaults;
    SettingsStore settings;
    QtClock clock;
    FakeHaptics haptics;
    X11Focus focus;
    FocusReturningApplication application;
    X11PanelBackends backends;
    NotchController controller;
};
