#pragma once

#include <QHash>
#include <QObject>

#include "Platform/X11/XcbOwned.h"

#include <xcb/xcb.h>

#include <deque>
#include <functional>
#include <map>

class QSocketNotifier;

// The program's private xcb connection, read on the main thread. It carries the raw pointer events,
// the drag selection, the hot-key grabs and the active-window watch, so our event masks never disturb
// Qt's own connection. Backends subscribe with addEventFilter(); every event goes to every filter.
class X11Connection final : public QObject {
    Q_OBJECT

public:
    using EventFilter = std::function<void(xcb_generic_event_t* event)>;

    // The process-wide connection, made on first use; null when the program has no X11 display
    // (Qt's offscreen platform, or a failed connect).
    static X11Connection* shared();

    // A connection to `display` (null: $DISPLAY). Check isValid() before use.
    explicit X11Connection(const char* display = nullptr, QObject* parent = nullptr);
    ~X11Connection() override;

    bool isValid() const { return connection_ != nullptr; }
    xcb_connection_t* connection() const { return connection_; }
    xcb_screen_t* screen() const { return screen_; }
    xcb_window_t root() const { return screen_ ? screen_->root : xcb_window_t(XCB_WINDOW_NONE); }
    int screenNumber() const { return screenNumber_; }

    // Interned atoms, cached.
    xcb_atom_t atom(const char* name);

    // Extensions: present flag and the numbers their events arrive with.
    bool hasXInput2() const { return xinputOpcode_ != 0; }
    uint8_t xinputOpcode() const { return xinputOpcode_; }
    bool hasXFixes() const { return xfixesFirstEvent_ != 0; }
    uint8_t xfixesFirstEvent() const { return xfixesFirstEvent_; }
    bool hasXkb() const { return xkbFirstEvent_ != 0; }
    uint8_t xkbFirstEvent() const { return xkbFirstEvent_; }
    bool hasShape() const { return hasShape_; }

    // Adds events to what this connection selects on the root window. One client has one mask per
    // window, so every backend goes through here instead of replacing the mask.
    void addRootEventMask(uint32_t mask);
    // The same for the XInput 2 raw events selected on the root for every master device.
    void addRawInputMask(uint32_t mask);

    // Whether a window manager runs (someone owns WM_S<n>).
    bool hasWindowManager();
    // The top-level windows of this program (created Qt windows).
    static bool isOwnWindow(xcb_window_t window);

    int addEventFilter(EventFilter filter);
    void removeEventFilter(int id);

    void flush();
    // Reads and dispatches every queued event. Also runs when the event loop is about to block,
    // because a blocking reply can queue events without waking the socket notifier.
    void drain();

    // X server time of the last event seen that carried one (for focus and selection requests).
    xcb_timestamp_t lastEventTime() const { return lastTime_; }
    // The server's time now, from a property change of our own: later than every focus change made
    // so far, so a focus request made with it is never ignored. Events that arrive meanwhile are
    // dispatched by the next drain, never from inside this call.
    xcb_timestamp_t serverTime();

private:
    void queryExtensions();
    void noteTime(const xcb_generic_event_t* event);
    void dispatch(const XcbOwned<xcb_generic_event_t>& event);

    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    int screenNumber_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    QHash<QByteArray, xcb_atom_t> atoms_;
    uint8_t xinputOpcode_ = 0;
    uint8_t xfixesFirstEvent_ = 0;
    uint8_t xkbFirstEvent_ = 0;
    bool hasShape_ = false;
    uint32_t rootEventMask_ = 0;
    uint32_t rawInputMask_ = 0;
    int nextFilterId_ = 1;
    std::map<int, EventFilter> filters_;
    xcb_timestamp_t lastTime_ = XCB_CURRENT_TIME;
    bool draining_ = false;
    xcb_window_t timeWindow_ = XCB_WINDOW_NONE;
    std::deque<XcbOwned<xcb_generic_event_t>> deferred_;
};
