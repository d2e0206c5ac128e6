#pragma once

#include <memory>

class X11ActiveApplication;
class X11Connection;
class X11DragPasteboard;
class X11GlobalMonitors;
class X11PanelWindow;
class X11Screens;

// The real backends the notch panel runs on, made together over one connection and installed as the
// process-wide Screens, GlobalMonitors, DragPasteboard, ActiveApplication and PanelWindow.
class X11PanelBackends {
public:
    explicit X11PanelBackends(X11Connection& connection);
    ~X11PanelBackends();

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
};
