#pragma once

#include <xcb/xcb.h>

class X11Connection;

// Keyboard focus for windows that take it without the window manager's help (the override-redirect
// panel): take it with the time of the event that asked for it, remember who had it, and hand it
// back later, through the window manager when one runs.
class X11Focus {
public:
    explicit X11Focus(X11Connection& connection);


    // Gives `window` the keyboard, remembering the window that had it (unless that is `window` itself).
    void take(xcb_window_t window);
    // Hands the keyboard back to the remembered window, if one of this program's windows still has it.
    // Does nothing a second time.
    void giveBack();

    xcb_window_t focusedWindow();

private:
    xcb_timestamp_t requestTime();
    xcb_window_t clientOf(xcb_window_t window);
    bool isViewable(xcb_window_t window);

    X11Connection& connection_;
    xcb_window_t remembered_ = XCB_WINDOW_NONE;
    bool holding_ = false;
};
