#pragma once

#include "Platform/Facility.h"

#include <memory>

class ActiveApplication;
class DragPasteboard;
class GlobalMonitors;
class PanelWindow;
class Screens;
class X11ActiveApplication;
class X11Connection;
class X11DragPasteboard;
class X11Focus;
class X11GlobalMonitors;
class X11PanelWindow;
class X11Screens;

// The real backends the notch panel runs on, made together over one connection (and the focus on
// it) and installed as the process-wide Screens, GlobalMonitors, DragPasteboard, ActiveApplication
// and PanelWindow.
class X11PanelBackends {
public:
    X11PanelBackends(X11Connection& connection, X11Focus& focus);
    ~X11PanelBackends();

    // Installs the five as the process-wide backends; uninstall() puts back what they replaced.
    void install();
    void uninstall();

    X11Screens& screens() { return *screens_; }
    X11GlobalMonitors& monitors() { return *monitors_; }
    X11DragPasteboard& dragPasteboard() { return *drag_; }
    X11ActiveApplication& activeApplication() { return *active_; }
    X11PanelWindow& panelWindow() { return *panel_; }

private:
    std::unique_ptr<X11Screens> screens_;
    std::unique_ptr<X11GlobalMonitors> monitors_;
    std::unique_ptr<X11DragPasteboard> drag_;
    std::unique_ptr<X11ActiveApplication> active_;
    std::unique_ptr<X11PanelWindow> panel_;
    Platform::Installs installs_;
};
