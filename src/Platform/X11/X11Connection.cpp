/*
 * Opens a private xcb connection and turns its incoming events into calls on registered filters.
 * The constructor probes the extensions, then hooks drain() to the socket and to the event
 * dispatcher, so filters run from inside drain(). Event selection on the root window goes through
 * two accumulating masks, while requests that need an answer block for their reply. serverTime()
 * also reads events directly; what it is not waiting for goes into deferred_, which drain()
 * empties before it polls again.
 */
#include "Platform/X11/X11Connection.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>
#include "Platform/X11/XcbOwned.h"
#include "Platform/X11/XcbXkb.h"

#include <memory>

// The static runs the lambda once, so a null outcome is kept as well and later calls do not try to
// connect again. The instance is a child of qApp, which deletes it.
X11Connection* X11Connection::shared()
{
    static X11Connection* instance = [] () -> X11Connection* {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        auto* c = new X11Connection(nullptr, qApp);
        if (!c->isValid()) {
            delete c;
            return nullptr;
        }
        return c;
    }();
    return instance;
}

X11Connection::X11Connection(const char* display, QObject* parent) : QObject(parent)
{
    xcb_connection_t* c = xcb_connect(display, &screenNumber_);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return;
    }
    // Set only after the error check, so a failed connect leaves this null, and isValid() and the
    // guards in the other methods rest on that.
    connection_ = c;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Steps to the screen the display string selected: with screenNumber_ 1 the iterator advances
    // once, with 0 it stays on the first root.
    for (int i = 0; it.rem && i < screenNumber_; ++i)
        xcb_screen_next(&it);
    screen_ = it.data;
    queryExtensions();

    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11Connection::drain);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &X11Connection::drain);
}

X11Connection::~X11Connection()
{
    deferred_.clear();
    if (connection_)
        xcb_disconnect(connection_);
}

void X11Connection::queryExtensions()
{
    // XInput 2.2 for raw events.
    if (const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection_, &xcb_input_id);
        ext && ext->present) {
        auto v = owned(xcb_input_xi_query_version_reply(
            connection_, xcb_input_xi_query_version(connection_, 2, 2), nullptr));
        // The server answers with the version it will speak: 2.2 or 3.0 passes, while 2.1 leaves
        // the opcode 0, which makes hasXInput2() false and addRawInputMask() do nothing.
        if (v && (v->major_version > 2 || (v->major_version == 2 && v->minor_version >= 2)))
            xinputOpcode_ = ext->major_opcode;
    }
    if (const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection_, &xcb_xfixes_id);
        ext && ext->present) {
        // XFixes expects a client to announce its version before its other requests, so this
        // exchange is needed even though the version returned is not examined.
        auto v = owned(xcb_xfixes_query_version_reply(
            connection_, xcb_xfixes_query_version(connection_, 5, 0), nullptr));
        if (v)
            xfixesFirstEvent_ = ext->first_event;
    }
    if (const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection_, &xcb_shape_id))
        hasShape_ = ext->present;
    if (const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection_, &xcb_xkb_id);
        ext && ext->present) {
        auto v = owned(xcb_xkb_use_extension_reply(connection_, xcb_xkb_use_extension(connection_, 1, 0), nullptr));
        if (v && v->supported)
            xkbFirstEvent_ = ext->first_event;
    }
}

xcb_atom_t X11Connection::atom(const char* name)
{
    const QByteArray key(name);
    if (auto it = atoms_.constFind(key); it != atoms_.constEnd())
        return *it;
    auto r = owned(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(key.size()), key.constData()), nullptr));
    // A failed reply is cached as XCB_ATOM_NONE too, so the same name is not asked for again.
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    atoms_.insert(key, a);
    return a;
}

void X11Connection::addRootEventMask(uint32_t mask)
{
    // Returns when every requested bit is already selected: with 0x3 held, asking for 0x1 sends
    // nothing, while asking for 0x4 sends the union 0x7.
    if (!connection_ || (rootEventMask_ & mask) == mask)
        return;
    rootEventMask_ |= mask;
    xcb_change_window_attributes(connection_, root(), XCB_CW_EVENT_MASK, &rootEventMask_);
    xcb_flush(connection_);
}

void X11Connection::addRawInputMask(uint32_t mask)
{
    if (!connection_ || !xinputOpcode_ || (rawInputMask_ & mask) == mask)
        return;
    rawInputMask_ |= mask;
    // The request reads the mask words straight after the header, so both must lie together in
    // memory; the 1 in the header is the count of 32-bit words that follow.
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, rawInputMask_};
    xcb_input_xi_select_events(connection_, root(), 1, &selection.head);
    xcb_flush(connection_);
}

bool X11Connection::hasWindowManager()
{
    if (!connection_)
        return false;
    // The selection is per screen: screen 0 gives "WM_S0".
    const QByteArray name = "WM_S" + QByteArray::number(screenNumber_);
    auto r = owned(xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, atom(name.constData())),
                                                 nullptr));
    return r && r->owner != XCB_WINDOW_NONE;
}

bool X11Connection::isOwnWindow(xcb_window_t window)
{
    if (window == XCB_WINDOW_NONE)
        return false;
    const QWindowList windows = QGuiApplication::allWindows();
    for (const QWindow* w : windows) {
        // handle() first: winId() would create a native window for one that has none.
        if (w->handle() && w->winId() == window)
            return true;
    }
    return false;
}

int X11Connection::addEventFilter(EventFilter filter)
{
    // Ids start at 1 and are not reused, so 0 can stand for "no filter". The map is ordered by id,
    // so filters run in the order they were added.
    const int id = nextFilterId_++;
    filters_.emplace(id, std::move(filter));
    return id;
}

void X11Connection::removeEventFilter(int id)
{
    filters_.erase(id);
}

void X11Connection::flush()
{
    if (connection_)
        xcb_flush(connection_);
}

void X11Connection::noteTime(const xcb_generic_event_t* e)
{
    // The top bit marks events sent by another client with SendEvent; clearing it lets 0x9C match
    // the same case as 0x1C.
    switch (e->response_type & ~0x80) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
        lastTime_ = reinterpret_cast<const xcb_key_press_event_t*>(e)->time;
        break;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        lastTime_ = reinterpret_cast<const xcb_button_press_event_t*>(e)->time;
        break;
    case XCB_MOTION_NOTIFY:
        lastTime_ = reinterpret_cast<const xcb_motion_notify_event_t*>(e)->time;
        break;
    case XCB_PROPERTY_NOTIFY:
        lastTime_ = reinterpret_cast<const xcb_property_notify_event_t*>(e)->time;
        break;
    case XCB_GE_GENERIC: {
        const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
        // Generic events are shared between extensions, so the opcode must match before the cast.
        // XInput 2 events keep their time at the same offset, which lets the raw button type read
        // it for the others.
        if (xinputOpcode_ && ge->extension == xinputOpcode_)
            lastTime_ = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(e)->time;
        break;
    }
    default:
        break;
    }
}

xcb_timestamp_t X11Connection::serverTime()
{
    if (!connection_)
        return XCB_CURRENT_TIME;
    // Created on first use and kept for later calls. It is never mapped; it exists to receive its
    // own property events, which the mask selects from the start.
    if (timeWindow_ == XCB_WINDOW_NONE) {
        timeWindow_ = xcb_generate_id(connection_);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, timeWindow_, root(), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    }
    const xcb_atom_t marker = atom("_QUILLBAY_TIME");
    // Appending nothing changes nothing, yet the server reports the change with its time.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, timeWindow_, marker, XCB_ATOM_STRING, 8, 0, nullptr);
    // Waiting does not send buffered requests, so without this flush the loop could block on an
    // event the server was never asked to produce.
    xcb_flush(connection_);
    while (XcbOwned<xcb_generic_event_t> e = owned(xcb_wait_for_event(connection_))) {
        noteTime(e.get());
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e.get());
        if ((e->response_type & ~0x80) == XCB_PROPERTY_NOTIFY && p->window == timeWindow_ && p->atom == marker) {
            // Deferred events have already left the socket, so the notifier will not fire for
            // them. The queued call delivers them after the caller has returned.
            if (!deferred_.empty())
                QMetaObject::invokeMethod(this, &X11Connection::drain, Qt::QueuedConnection);
            return p->time;
        }
        deferred_.push_back(std::move(e));
    }
    // Reached when the wait returns null because the connection broke; the last time seen is the
    // best answer left.
    return lastTime_;
}

void X11Connection::dispatch(const XcbOwned<xcb_generic_event_t>& e)
{
    // A filter may remove itself or others while running: walk a snapshot of the ids.
    std::vector<int> ids;
    ids.reserve(filters_.size());
    for (const auto& [id, f] : filters_)
        ids.push_back(id);
    for (int id : ids) {
        // Looked up again because an earlier filter may have erased this id. A filter added during
        // the walk is not in the snapshot and starts with the next event.
        if (auto it = filters_.find(id); it != filters_.end())
            it->second(e.get());
    }
}

void X11Connection::drain()
{
    // A filter can get back here through a nested event loop. The inner call returns at once, and
    // the outer loop goes on with the remaining events in order.
    if (!connection_ || draining_)
        return;
    draining_ = true;
    for (;;) {
        // Events held back by serverTime() come first, in the order they arrived.
        XcbOwned<xcb_generic_event_t> e;
        if (!deferred_.empty()) {
            e = std::move(deferred_.front());
            deferred_.pop_front();
        } else if ((e = owned(xcb_poll_for_event(connection_)))) {
            // Only freshly polled events are noted, since serverTime() noted the deferred ones
            // when it read them. Noting one again could move lastTime_ back, say from 105 to 100.
            noteTime(e.get());
        } else {
            break;
        }
        dispatch(e);
    }
    draining_ = false;
}
