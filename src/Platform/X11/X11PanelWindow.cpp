/*
 * Keeps the panel's windows shaped, stacked and focused by talking to the X server over xcb,
 * beside what Qt does itself. prepare() records a window under its X id, and the event handling
 * later works from those records. The constructor hooks handle() into the shared connection, where
 * it reacts to two things: a change of the compositor selection, which reshapes every recorded
 * window, and other windows that appear, move or restack, which puts the stacking order right
 * again. The stacking half stays idle until prepare() finds no window manager or keepBeneath()
 * gets its first dialog.
 */
#include "Platform/X11/X11PanelWindow.h"

#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11Focus.h"
#include "Platform/X11/XcbOwned.h"

#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xfixes.h>

#include <vector>

namespace {

// Turns Qt's logical coordinates into the server's pixels. Fractions are rounded outward so no
// drawn edge is cut off: at ratio 1.5, x 1 and width 3 span 1.5 to 6, which becomes x 1 and width
// 5. An empty region gives no rectangles.
std::vector<xcb_rectangle_t> rectangles(const QRegion& region, qreal ratio)
{
    std::vector<xcb_rectangle_t> out;
    for (const QRect& r : region) {
        const QRect d = ratio == 1.0 ? r : QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toAlignedRect();
        out.push_back({int16_t(d.x()), int16_t(d.y()), uint16_t(d.width()), uint16_t(d.height())});
    }
    return out;
}

} // namespace

X11PanelWindow::X11PanelWindow(X11Connection& connection, X11Focus& focus, QObject* parent)
    : QObject(parent), connection_(connection), focus_(focus)
{
    // A compositing manager owns a selection named after its screen, so screen 0 is watched
    // through "_NET_WM_CM_S0".
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(connection_.screenNumber());
    compositorSelection_ = connection_.atom(name.constData());
    if (connection_.hasXFixes()) {
        // Subscribed before the owner is queried below, so a change that follows the query is
        // reported. Without XFixes the queried answer is never updated.
        xcb_xfixes_select_selection_input(connection_.connection(), connection_.root(), compositorSelection_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    compositor_ = queryCompositor();
    filterId_ = connection_.addEventFilter([this](xcb_generic_event_t* e) { handle(e); });
}

X11PanelWindow::~X11PanelWindow()
{
    // The filter's lambda holds this object, so it has to go before the members do.
    connection_.removeEventFilter(filterId_);
}

// Blocks for one round trip to the server. A missing reply counts as no compositor.
bool X11PanelWindow::queryCompositor()
{
    xcb_connection_t* c = connection_.connection();
    const auto r = owned(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, compositorSelection_), nullptr));
    return r && r->owner != XCB_WINDOW_NONE;
}

void X11PanelWindow::prepare(QWindow* window)
{
    const xcb_window_t id = xcb_window_t(window->winId());
    windows_.insert(id);
    qtWindows_.insert(id, window);
    // The id is captured by value because destroyed() comes from the QObject destructor, when the
    // window can no longer be asked for it.
    connect(window, &QObject::destroyed, this, [this, id] {
        windows_.remove(id);
        visible_.remove(id);
        qtWindows_.remove(id);
    });
    // Tested on each prepare() until one finds no manager. The flag then stays set, even if a
    // manager starts later.
    if (!restackWithoutManager_ && !connection_.hasWindowManager()) {
        // Nobody keeps an override-redirect window on top: watch every window that appears or moves.
        restackWithoutManager_ = true;
        connection_.addRootEventMask(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }
}

void X11PanelWindow::setInputRect(QWindow* window, const QRect& rect)
{
    if (!connection_.hasShape())
        return;
    // An empty rect becomes zero rectangles, an input shape that covers nothing, so the pointer
    // reaches whatever lies below the window.
    const auto rects = rectangles(rect.isEmpty() ? QRegion() : QRegion(rect), window->devicePixelRatio());
    xcb_shape_rectangles(connection_.connection(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         xcb_window_t(window->winId()), 0, 0, uint32_t(rects.size()), rects.data());
    connection_.flush();
}

void X11PanelWindow::setVisibleRegion(QWindow* window, const QRegion& region)
{
    const xcb_window_t id = xcb_window_t(window->winId());
    // Stored even while a compositor runs and the region is not applied: handle() needs it to cut
    // the window once the compositor goes away.
    visible_.insert(id, region);
    applyBounding(id);
}

void X11PanelWindow::applyBounding(xcb_window_t id)
{
    if (!connection_.hasShape())
        return;
    xcb_connection_t* c = connection_.connection();
    // An empty mask removes any earlier bounding shape, which undoes the cut made in the other
    // branch.
    if (compositor_) {
        // Translucent pixels blend: the whole window stays, its transparent parts show what is below.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_PIXMAP_NONE);
    } else {
        QWindow* window = qtWindows_.value(id);
        const auto rects = rectangles(visible_.value(id), window ? window->devicePixelRatio() : 1.0);
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                             uint32_t(rects.size()), rects.data());
    }
    connection_.flush();
}

void X11PanelWindow::raise(QWindow* window)
{
    // With no sibling named, this puts the window on top of the whole stack. The dialogs are
    // considered only afterwards, as this step may just have covered them.
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_.connection(), xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    connection_.flush();
    stayBeneathDialogs();
}

void X11PanelWindow::restackAll()
{
    for (auto it = qtWindows_.cbegin(); it != qtWindows_.cend(); ++it) {
        if (it.value()->isVisible())
            raise(it.value());
    }
}

void X11PanelWindow::keepBeneath(QWindow* dialog)
{
    if (!dialog || dialogs_.contains(dialog))
        return;
    dialogs_.append(dialog);
    // Qt clears the QPointer before it emits destroyed(), so the dead dialog is already a null
    // entry here.
    connect(dialog, &QObject::destroyed, this, [this] { dialogs_.removeAll(nullptr); });
    if (!watchingRoot_) {
        // A window manager frames the dialog after it is mapped, and restacks it later: follow both.
        watchingRoot_ = true;
        connection_.addRootEventMask(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }
    stayBeneathDialogs();
}

// Climbs one parent per round trip. For a dialog inside a frame, the first query yields the frame
// and the second finds the root above it, so the frame is returned. After eight levels it gives
// up.
xcb_window_t X11PanelWindow::topLevelOf(xcb_window_t window)
{
    // The child of the root that holds the window: the window manager's frame, or the window itself.
    xcb_connection_t* c = connection_.connection();
    for (int depth = 0; depth < 8; ++depth) {
        const auto r = owned(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!r)
            return XCB_WINDOW_NONE;
        const xcb_window_t parent = r->parent;
        const xcb_window_t root = r->root;
        if (parent == root || parent == XCB_WINDOW_NONE)
            return window;
        window = parent;
    }
    return XCB_WINDOW_NONE;
}

bool X11PanelWindow::stayBeneathDialogs()
{
    dialogs_.removeAll(nullptr);
    // Stacking works between siblings only, so each dialog is represented by the root's child that
    // contains it.
    QSet<xcb_window_t> tops;
    for (const QPointer<QWindow>& d : std::as_const(dialogs_)) {
        if (d->isVisible()) {
            const xcb_window_t top = topLevelOf(xcb_window_t(d->winId()));
            if (top != XCB_WINDOW_NONE)
                tops.insert(top);
        }
    }
    if (tops.isEmpty())
        return false;
    // The root's children come bottom first: the panel goes beneath the lowest of the dialogs.
    xcb_connection_t* c = connection_.connection();
    const auto r = owned(xcb_query_tree_reply(c, xcb_query_tree(c, connection_.root()), nullptr));
    if (!r)
        return false;
    // Points into the reply, so it is valid only as long as `r` lives.
    const xcb_window_t* children = xcb_query_tree_children(r.get());
    xcb_window_t lowest = XCB_WINDOW_NONE;
    bool panelAbove = false;
    for (int i = 0, n = xcb_query_tree_children_length(r.get()); i < n; ++i) {
        // With the stack other, dialog, panel, the dialog becomes `lowest` and the panel after it
        // sets `panelAbove`. With panel, dialog the flag stays false and no request is sent.
        if (lowest == XCB_WINDOW_NONE && tops.contains(children[i]))
            lowest = children[i];
        else if (lowest != XCB_WINDOW_NONE && windows_.contains(children[i]))
            panelAbove = true;
    }
    if (lowest == XCB_WINDOW_NONE || !panelAbove)
        return true;
    for (auto it = qtWindows_.cbegin(); it != qtWindows_.cend(); ++it) {
        if (!it.value()->isVisible())
            continue;
        // The values must follow the order of the mask's bits: sibling first, then stack mode.
        const uint32_t values[] = {lowest, XCB_STACK_MODE_BELOW};
        xcb_configure_window(c, it.key(), XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    }
    connection_.flush();
    return true;
}

void X11PanelWindow::handle(xcb_generic_event_t* event)
{
    // The top bit only marks events another client sent, so it is masked off before types are
    // compared.
    const uint8_t type = event->response_type & ~0x80;
    if (connection_.hasXFixes() && type == connection_.xfixesFirstEvent() + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto* n = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        if (n->selection != compositorSelection_)
            return;
        // The other two subtypes report that the owner's window or client is gone, so they count
        // as no compositor.
        const bool now = n->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && n->owner != XCB_WINDOW_NONE;
        if (now != compositor_) {
            compositor_ = now;
            for (xcb_window_t id : std::as_const(windows_))
                applyBounding(id);
        }
        return;
    }
    if (!restackWithoutManager_ && !watchingRoot_)
        return;
    xcb_window_t subject = XCB_WINDOW_NONE;
    if (type == XCB_MAP_NOTIFY)
        subject = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
    else if (type == XCB_CONFIGURE_NOTIFY)
        subject = reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window;
    else if (type == XCB_CIRCULATE_NOTIFY)
        subject = reinterpret_cast<const xcb_circulate_notify_event_t*>(event)->window;
    // Our own restack reports back as well: only another window's change calls for one.
    if (subject == XCB_WINDOW_NONE || windows_.contains(subject))
        return;
    // restackAll() goes through raise(), which ends in stayBeneathDialogs(), so dialogs are
    // respected on both paths.
    if (restackWithoutManager_)
        restackAll();
    else
        stayBeneathDialogs();
}

void X11PanelWindow::takeKeyboard(QWindow* window)
{
    focus_.take(xcb_window_t(window->winId()));
}

// Gives the focus back only while this window still holds it, so a focus that has since moved
// elsewhere is left alone.
void X11PanelWindow::returnKeyboard(QWindow* window)
{
    if (hasKeyboard(window))
        focus_.giveBack();
}

// handle() is tested before winId(), which would otherwise create a native window just to answer
// the question.
bool X11PanelWindow::hasKeyboard(const QWindow* window) const
{
    // The server's answer, not Qt's: Qt learns of a focus change only when its event arrives.
    return window && window->handle() && focus_.focusedWindow() == xcb_window_t(window->winId());
}
