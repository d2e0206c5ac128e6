#include "Platform/X11/X11Focus.h"

#include "Platform/X11/X11Connection.h"
#include "Platform/X11/XcbOwned.h"

#include <cstring>

namespace {

// Source indication "pager": a request the user made through another program; honoured at once.
constexpr uint32_t kSourcePager = 2;

} // namespace

X11Focus::X11Focus(X11Connection& connection) : connection_(connection) {}

xcb_timestamp_t X11Focus::requestTime()
{
    // The time of the event that asked for the change is not enough: the window manager may have
    // moved the focus since, with a later time, and the server ignores a request older than that.
    // The server's time now is never older; it is a few milliseconds after the triggering event.
    return connection_.serverTime();
}

xcb_window_t X11Focus::focusedWindow()
{
    xcb_connection_t* c = connection_.connection();
    const auto r = owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return r ? r->focus : xcb_window_t(XCB_WINDOW_NONE);
}

bool X11Focus::isViewable(xcb_window_t window)
{
    xcb_connection_t* c = connection_.connection();
    const auto r = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The top-level client window holding `window`: the one with WM_STATE, else the child of the root.
xcb_window_t X11Focus::clientOf(xcb_window_t window)
{
    xcb_connection_t* c = connection_.connection();
    const xcb_atom_t wmState = connection_.atom("WM_STATE");
    for (int depth = 0; depth < 16 && window != XCB_WINDOW_NONE; ++depth) {
        const auto p =
            owned(xcb_get_property_reply(c, xcb_get_property(c, 0, window, wmState, XCB_ATOM_ANY, 0, 0), nullptr));
        if (p && p->type != XCB_ATOM_NONE)
            return window;
        const auto t = owned(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!t)
            return XCB_WINDOW_NONE;
        const xcb_window_t parent = t->parent;
        const xcb_window_t root = t->root;
        if (parent == root || parent == XCB_WINDOW_NONE)
            return window;
        window = parent;
    }
    return window;
}

void X11Focus::take(xcb_window_t window)
{
    const xcb_timestamp_t time = requestTime();
    const xcb_window_t current = focusedWindow();
    // PointerRoot (1) and None name no window to return to.
    if (current != window && current > XCB_INPUT_FOCUS_POINTER_ROOT) {
        const xcb_window_t client = clientOf(current);
        if (client != window)
            remembered_ = client;
    } else if (current != window) {
        remembered_ = XCB_WINDOW_NONE;
    }
    holding_ = true;
    xcb_set_input_focus(connection_.connection(), XCB_INPUT_FOCUS_PARENT, window, time);
    connection_.flush();
}

void X11Focus::giveBack()
{
    if (!holding_)
        return;
    holding_ = false;
    const xcb_window_t target = remembered_;
    remembered_ = XCB_WINDOW_NONE;
    // The user may have moved on to another window meanwhile: never take the keyboard from it.
    if (!X11Connection::isOwnWindow(focusedWindow()))
        return;
    xcb_connection_t* c = connection_.connection();
    const xcb_timestamp_t time = requestTime();
    if (target != XCB_WINDOW_NONE && isViewable(target)) {
        if (connection_.hasWindowManager()) {
            xcb_client_message_event_t m;
            std::memset(&m, 0, sizeof m);
            m.response_type = XCB_CLIENT_MESSAGE;
            m.format = 32;
            m.window = target;
            m.type = connection_.atom("_NET_ACTIVE_WINDOW");
            m.data.data32[0] = kSourcePager;
            m.data.data32[1] = time;
            // The manager raises and marks it active; the focus itself is set below as well, because
            // a manager that still counts that window as focused ignores the request.
            xcb_send_event(c, 0, connection_.root(),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&m));
        }
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target, time);
    } else {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, time);
    }
    connection_.flush();
}
