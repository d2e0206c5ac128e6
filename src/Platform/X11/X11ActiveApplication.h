#pragma once

#include "Platform/ActiveApplication.h"
#include "Platform/Linux/DesktopEntries.h"

#include <xcb/xcb.h>

class X11Connection;

// The active application from the window manager's _NET_ACTIVE_WINDOW. Without a window manager the
// property does not exist: nothing is ever reported and the frontmost application is unknown.
class X11ActiveApplication final : public ActiveApplication {
    Q_OBJECT

public:
    // What the backend reads of the active window.
    struct WindowFacts {
        xcb_window_t window = XCB_WINDOW_NONE;
        std::optional<uint32_t> pid;
        QString wmClass;         // the class part of WM_CLASS
        QByteArray windowType;   // first standard _NET_WM_WINDOW_TYPE, without its prefix ("NORMAL"); empty: none
        bool skipTaskbar = false;
        QString gtkApplicationId;
        QString flatpakId;
        bool own = false; // one of this program's windows, or its process
    };

    // `connection` null: a backend that reports nothing (and is driven by windowActivated in tests).
    explicit X11ActiveApplication(X11Connection* connection, DesktopEntries entries = DesktopEntries(),
                                  QObject* parent = nullptr);
    ~X11ActiveApplication() override;

    std::optional<Info> frontmost() const override { return frontmost_; }
    std::optional<QRect> fullscreenArea() const override { return fullscreen_; }

    // Regular applications are the ones with normal windows and dialogs on the taskbar.
    static bool isRegular(const WindowFacts& facts);
    // Windows of one application compare equal: by process, else by window class.
    static QString applicationKey(const WindowFacts& facts);
    Info describe(const WindowFacts& facts) const;

    // A new value of _NET_ACTIVE_WINDOW (none for None); reports another regular application's
    // activation. Returns whether it did. `ownWindowClosed`: the window active until now was one of
    // ours and has closed, so the window manager is handing the focus back.
    bool windowActivated(const std::optional<WindowFacts>& facts, bool ownWindowClosed = false);

private:
    void handle(xcb_generic_event_t* event);
    std::optional<WindowFacts> readActiveWindow();
    bool isViewable(xcb_window_t window);
    WindowFacts readFacts(xcb_window_t window);
    // Follows the state of the active window (`window`, or none) for fullscreen.
    void watch(xcb_window_t window);
    void readFullscreen();

    X11Connection* connection_;
    DesktopEntries entries_;
    int filterId_ = 0;
    xcb_atom_t activeAtom_ = XCB_ATOM_NONE;
    xcb_window_t lastWindow_ = XCB_WINDOW_NONE;
    QString lastKey_;
    bool lastOwn_ = false;
    // The application that was active when one of our windows took the focus.
    QString keyBeforeOwn_;
    std::optional<Info> frontmost_;
    xcb_window_t watched_ = XCB_WINDOW_NONE;
    xcb_atom_t stateAtom_ = XCB_ATOM_NONE;
    std::optional<QRect> fullscreen_;
};
