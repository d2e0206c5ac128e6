#include "Platform/X11/X11GlobalMonitors.h"

#include "Platform/X11/X11Connection.h"
#include "Platform/X11/XcbOwned.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include <xcb/xinput.h>


namespace {

constexpr uint16_t kHeldButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
// Descending from the root to the window under the pointer takes a handful of levels (frame, client,
// Qt's own children); bound it so a deep tree cannot stall a click.
constexpr int kMaxDepth = 6;

} // namespace

X11GlobalMonitors::X11GlobalMonitors(X11Connection* connection, QObject* parent)
    : GlobalMonitors(parent), connection_(connection)
{
    QCoreApplication::instance()->installEventFilter(this);
    if (!connection_ || !connection_->hasXInput2())
        return;
    connection_->addRawInputMask(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_MOTION);
    filterId_ = connection_->addEventFilter([this](xcb_generic_event_t* e) { handle(e); });
}

X11GlobalMonitors::~X11GlobalMonitors()
{
    if (connection_ && filterId_)
        connection_->removeEventFilter(filterId_);
}

void X11GlobalMonitors::handle(xcb_generic_event_t* event)
{
    if ((event->response_type & ~0x80) != XCB_GE_GENERIC)
        return;
    const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (ge->extension != connection_->xinputOpcode())
        return;
    if (ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
        buttonPressed(reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event)->detail);
    } else if (ge->event_type == XCB_INPUT_RAW_MOTION && !motionPending_) {
        // Motion comes in bursts: one pointer query per turn of the event loop is enough.
        motionPending_ = true;
        QMetaObject::invokeMethod(this, &X11GlobalMonitors::motionTurn, Qt::QueuedConnection);
    }
}

void X11GlobalMonitors::buttonPressed(uint32_t button)
{
    // Buttons 4 to 7 are the wheel; presses on our own windows are the panel's own clicks.
    if (button >= 4 && button <= 7)
        return;
    if (pointerOverOwnWindow())
        return;
    Q_EMIT mouseDownElsewhere();
}

bool X11GlobalMonitors::pointerOverOwnWindow()
{
    xcb_connection_t* c = connection_->connection();
    xcb_window_t window = connection_->root();
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        // The child honours input shapes, so a click through the panel's transparent part is not ours.
        const auto r = owned(xcb_query_pointer_reply(c, xcb_query_pointer(c, window), nullptr));
        if (!r)
            return false;
        const xcb_window_t child = r->child;
        if (child == XCB_WINDOW_NONE)
            return false;
        if (X11Connection::isOwnWindow(child))
            return true;
        window = child;
    }
    return false;
}

void X11GlobalMonitors::motionTurn()
{
    motionPending_ = false;
    xcb_connection_t* c = connection_->connection();
    const auto r = owned(xcb_query_pointer_reply(c, xcb_query_pointer(c, connection_->root()), nullptr));
    if (!r)
        return;
    const bool held = r->mask & kHeldButtons;
    // Motion with a button held is a drag: it must not pull the notch to another display.
    if (!held)
        Q_EMIT mouseMoved();
}

bool X11GlobalMonitors::eventFilter(QObject* watched, QEvent* event)
{
    // A key press reaches the window first and its focus widget after: look at the window's copy only.
    if (event->type() == QEvent::KeyPress && watched->isWindowType() && keyHandler_) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        return keyHandler_(KeyDown{quintptr(static_cast<QWindow*>(watched)), key->key()});
    }
    return false;
}
