/*
 * Asks XFixes to report each new owner of XdndSelection and counts those reports in an event
 * filter; without XFixes nothing is subscribed and the count stays 0.
 */
#include "Platform/X11/X11DragPasteboard.h"

#include "Platform/X11/X11Connection.h"

#include <xcb/xfixes.h>

X11DragPasteboard::X11DragPasteboard(X11Connection* connection, QObject* parent)
    : QObject(parent), connection_(connection)
{
    if (!connection_ || !connection_->hasXFixes())
        return;
    selection_ = connection_->atom("XdndSelection");
    xcb_xfixes_select_selection_input(connection_->connection(), connection_->root(), selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    connection_->flush();
    filterId_ = connection_->addEventFilter([this](xcb_generic_event_t* e) {
        if ((e->response_type & ~0x80) != connection_->xfixesFirstEvent() + XCB_XFIXES_SELECTION_NOTIFY)
            return;
        const auto* n = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(e);
        // Filters see every event, so other selections are dropped here, and an owner of None
        // means the selection was given up, which starts no drag.
        if (n->selection != selection_ || n->owner == XCB_WINDOW_NONE)
            return;
        ++count_;
    });
}

X11DragPasteboard::~X11DragPasteboard()
{
    // The filter captures this object, so it must not outlive it; filterId_ is 0 when none was
    // added.
    if (connection_ && filterId_)
        connection_->removeEventFilter(filterId_);
}
