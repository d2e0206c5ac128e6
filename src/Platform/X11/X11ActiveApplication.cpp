/*
 * Tracks which application has the focus and whether its window is fullscreen, by listening to X11
 * property changes. An event filter feeds handle(), which reads the newly active window into a
 * WindowFacts, lets windowActivated() decide whether that counts as another application coming
 * forward, and then moves the watch to that window. The last window, its key and its own flag
 * persist between events, because each activation is judged against the one before. Property reads
 * wait for the server's reply. With a null connection no filter is installed, and
 * windowActivated() can still be driven directly.
 */
#include "Platform/X11/X11ActiveApplication.h"

#include "Platform/X11/X11Connection.h"
#include "Platform/X11/XcbOwned.h"

#include <QCoreApplication>
#include <QFile>

#include <array>
#include <memory>

namespace {

using PropertyReply = XcbOwned<xcb_get_property_reply_t>;

// A failed request, for instance on a window already destroyed, gives a null reply and its error
// is dropped, so whoever receives the result must test it first.
PropertyReply propertyReply(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
{
    return owned(xcb_get_property_reply(c, cookie, nullptr));
}

QByteArray bytes(const PropertyReply& r)
{
    // A property the window does not have comes back with format 0, so it ends up as an empty
    // array too.
    if (!r || r->format != 8)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()));
}

QList<xcb_atom_t> atoms(const PropertyReply& r)
{
    QList<xcb_atom_t> out;
    if (!r || r->format != 32 || r->type != XCB_ATOM_ATOM)
        return out;
    const auto* a = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    // The length is in bytes and each atom takes four: a value of 8 bytes holds two atoms.
    for (int i = 0; i < xcb_get_property_value_length(r.get()) / 4; ++i)
        out.append(a[i]);
    return out;
}

// The suffixes after "_NET_WM_WINDOW_TYPE_". Their order sets no priority; readFacts() goes by the
// order in which the window lists its types.
constexpr std::array<const char*, 14> kWindowTypes{
    "DESKTOP", "DOCK", "TOOLBAR", "MENU", "UTILITY", "SPLASH", "DIALOG", "DROPDOWN_MENU",
    "POPUP_MENU", "TOOLTIP", "NOTIFICATION", "COMBO", "DND", "NORMAL"};

// The application id a Flatpak sandbox gives its process, read from the sandbox's own record.
QString flatpakIdOf(uint32_t pid)
{
    QFile info(QStringLiteral("/proc/%1/root/.flatpak-info").arg(pid));
    if (!info.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Other sections may have a "name=" key as well, so it counts only between "[Application]" and
    // the next section header.
    bool inApplication = false;
    while (!info.atEnd()) {
        const QString line = QString::fromUtf8(info.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inApplication = line == QLatin1String("[Application]");
        else if (inApplication && line.startsWith(QLatin1String("name=")))
            return line.mid(5);
    }
    return {};
}

} // namespace

X11ActiveApplication::X11ActiveApplication(X11Connection* connection, DesktopEntries entries, QObject* parent)
    : ActiveApplication(parent), connection_(connection), entries_(std::move(entries))
{
    if (!connection_)
        return;
    activeAtom_ = connection_->atom("_NET_ACTIVE_WINDOW");
    stateAtom_ = connection_->atom("_NET_WM_STATE");
    // Without this mask on the root window the server would not send the _NET_ACTIVE_WINDOW
    // changes that handle() waits for.
    connection_->addRootEventMask(XCB_EVENT_MASK_PROPERTY_CHANGE);
    filterId_ = connection_->addEventFilter([this](xcb_generic_event_t* e) { handle(e); });
    // What is active at start-up is the starting point, not a change.
    if (const auto facts = readActiveWindow()) {
        lastWindow_ = facts->window;
        lastKey_ = applicationKey(*facts);
        lastOwn_ = facts->own;
        if (!facts->own)
            frontmost_ = describe(*facts);
        // This may emit fullscreenChanged() before anything can be connected, so a new user has to
        // read fullscreenArea() once for the starting state.
        watch(facts->window);
    }
}

X11ActiveApplication::~X11ActiveApplication()
{
    if (connection_ && filterId_)
        connection_->removeEventFilter(filterId_);
}

bool X11ActiveApplication::isRegular(const WindowFacts& f)
{
    // A window that declares no type counts as normal; one typed "DOCK" or "SPLASH" does not.
    const bool normalType = f.windowType.isEmpty() || f.windowType == "NORMAL" || f.windowType == "DIALOG";
    return normalType && !f.skipTaskbar;
}

QString X11ActiveApplication::applicationKey(const WindowFacts& f)
{
    // The prefixes keep the two kinds of key apart, so a class named "42" never equals process 42.
    if (f.pid)
        return QStringLiteral("pid:%1").arg(*f.pid);
    return QStringLiteral("class:") + f.wmClass;
}

ActiveApplication::Info X11ActiveApplication::describe(const WindowFacts& f) const
{
    // Never the window title: it can carry what the user is working on.
    for (const QString& id : {f.gtkApplicationId, f.flatpakId}) {
        // The GTK id is tried before the Flatpak id. The first one that is set is used even
        // without a desktop entry, with the window class then serving as the name.
        if (id.isEmpty())
            continue;
        const auto entry = entries_.byId(id);
        return Info{id, entry && !entry->name.isEmpty() ? entry->name : f.wmClass};
    }
    if (const auto entry = entries_.byWindowClass(f.wmClass))
        return Info{entry->id, entry->name.isEmpty() ? f.wmClass : entry->name};
    return Info{f.wmClass, f.wmClass};
}

bool X11ActiveApplication::windowActivated(const std::optional<WindowFacts>& facts, bool ownWindowClosed)
{
    // None comes and goes between two windows; it names no application.
    if (!facts || facts->window == XCB_WINDOW_NONE)
        return false;
    if (facts->window == lastWindow_)
        return false;
    lastWindow_ = facts->window;
    const QString key = applicationKey(*facts);
    const bool sameApplication = key == lastKey_;
    // Stored only on the step from a foreign window to one of ours; moving between two of our own
    // windows keeps the earlier key.
    if (facts->own && !lastOwn_)
        keyBeforeOwn_ = lastKey_;
    // A dialog of ours closed and the focus went back to where it was: nobody activated anything.
    const bool handedBack = lastOwn_ && ownWindowClosed && !facts->own && key == keyBeforeOwn_;
    // The previous values are overwritten only now, since sameApplication, keyBeforeOwn_ and
    // handedBack were all worked out from them.
    lastOwn_ = facts->own;
    lastKey_ = key;
    frontmost_ = facts->own ? std::nullopt : std::optional<Info>(describe(*facts));
    // Example: from "pid:100" to our dialog and back reports nothing if the dialog has closed, but
    // reports an activation if it is still open. frontmost_ has been updated in both cases, so it
    // can change without a signal.
    if (sameApplication || handedBack || facts->own || !isRegular(*facts))
        return false;
    Q_EMIT otherApplicationActivated();
    return true;
}

void X11ActiveApplication::handle(xcb_generic_event_t* event)
{
    // The top bit only marks events sent by another client; without masking it, those would match
    // none of the types below.
    const uint8_t type = event->response_type & ~0x80;
    // The active window going away ends its fullscreen, whether or not the manager names another.
    if (type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) {
        const xcb_window_t gone = type == XCB_UNMAP_NOTIFY ? reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window
                                                           : reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
        if (gone == watched_ && fullscreen_) {
            fullscreen_.reset();
            Q_EMIT fullscreenChanged();
        }
        return;
    }
    if (type != XCB_PROPERTY_NOTIFY)
        return;
    const auto* n = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (n->window == watched_ && n->atom == stateAtom_) {
        readFullscreen();
        return;
    }
    if (n->window != connection_->root() || n->atom != activeAtom_)
        return;
    // Taken before windowActivated() overwrites it. A None in between leaves lastWindow_ alone, so
    // in the sequence our dialog, None, editor this still names the dialog when the editor
    // arrives.
    const xcb_window_t before = lastWindow_;
    const bool closed = lastOwn_ && before != XCB_WINDOW_NONE && !isViewable(before);
    const std::optional<WindowFacts> facts = readActiveWindow();
    windowActivated(facts, closed);
    watch(facts ? facts->window : xcb_window_t(XCB_WINDOW_NONE));
}

void X11ActiveApplication::watch(xcb_window_t window)
{
    if (window != watched_) {
        xcb_connection_t* c = connection_->connection();
        // Our own connection's mask on those windows: nobody else's is touched.
        if (watched_ != XCB_WINDOW_NONE) {
            const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(c, watched_, XCB_CW_EVENT_MASK, &none);
        }
        if (window != XCB_WINDOW_NONE) {
            // Property changes carry the fullscreen state; structure events carry the unmap and
            // destroy that handle() uses to end it.
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
        }
        watched_ = window;
        connection_->flush();
    }
    // Read after the mask is set, so a state change that comes later still arrives as an event. It
    // also runs when the window is the same as before.
    readFullscreen();
}

void X11ActiveApplication::readFullscreen()
{
    std::optional<QRect> area;
    xcb_connection_t* c = connection_->connection();
    if (watched_ != XCB_WINDOW_NONE) {
        const PropertyReply state =
            propertyReply(c, xcb_get_property(c, 0, watched_, stateAtom_, XCB_ATOM_ATOM, 0, 32));
        if (atoms(state).contains(connection_->atom("_NET_WM_STATE_FULLSCREEN"))) {
            const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, watched_), nullptr));
            // A window's own x and y are relative to its parent, often the window manager's frame,
            // so its corner is translated to root coordinates.
            const auto origin = owned(xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, watched_, connection_->root(), 0, 0), nullptr));
            if (geometry && origin)
                area = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        }
    }
    // Going from one fullscreen window to another with the same rectangle emits nothing.
    if (area == fullscreen_)
        return;
    fullscreen_ = area;
    Q_EMIT fullscreenChanged();
}

bool X11ActiveApplication::isViewable(xcb_window_t window)
{
    xcb_connection_t* c = connection_->connection();
    const auto r = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    // Viewable means the window and all its ancestors are mapped. A destroyed window gives no
    // reply and so counts as not viewable.
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::optional<X11ActiveApplication::WindowFacts> X11ActiveApplication::readActiveWindow()
{
    xcb_connection_t* c = connection_->connection();
    const PropertyReply r =
        propertyReply(c, xcb_get_property(c, 0, connection_->root(), activeAtom_, XCB_ATOM_WINDOW, 0, 1));
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4)
        return std::nullopt;
    const xcb_window_t window = *static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;
    return readFacts(window);
}

X11ActiveApplication::WindowFacts X11ActiveApplication::readFacts(xcb_window_t window)
{
    xcb_connection_t* c = connection_->connection();
    X11Connection& x = *connection_;
    // Ask for everything first, then collect: one round trip instead of five.
    const auto pidCookie = xcb_get_property(c, 0, window, x.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1);
    // Lengths in these requests are in units of four bytes, so 256 allows up to 1024 bytes.
    const auto classCookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    const auto typeCookie = xcb_get_property(c, 0, window, x.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 0, 32);
    const auto stateCookie = xcb_get_property(c, 0, window, x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32);
    const auto gtkCookie =
        xcb_get_property(c, 0, window, x.atom("_GTK_APPLICATION_ID"), x.atom("UTF8_STRING"), 0, 256);

    WindowFacts f;
    f.window = window;
    if (const PropertyReply r = propertyReply(c, pidCookie); r && r->format == 32 && xcb_get_property_value_length(r.get()) >= 4)
        f.pid = *static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    // WM_CLASS is "instance\0class\0".
    const QList<QByteArray> parts = bytes(propertyReply(c, classCookie)).split('\0');
    // "code\0Code\0" splits into "code", "Code" and an empty part, and the second is taken. With a
    // single part that one is used, and a missing property gives an empty string.
    f.wmClass = QString::fromLatin1(parts.size() > 1 ? parts[1] : parts.value(0));
    const QList<xcb_atom_t> types = atoms(propertyReply(c, typeCookie));
    // The first type found in the table wins and unknown ones are passed over: a vendor's own type
    // followed by DIALOG gives "DIALOG".
    for (xcb_atom_t t : types) {
        for (const char* name : kWindowTypes) {
            if (t == x.atom((QByteArray("_NET_WM_WINDOW_TYPE_") + name).constData())) {
                f.windowType = name;
                break;
            }
        }
        if (!f.windowType.isEmpty())
            break;
    }
    f.skipTaskbar = atoms(propertyReply(c, stateCookie)).contains(x.atom("_NET_WM_STATE_SKIP_TASKBAR"));
    f.gtkApplicationId = QString::fromUtf8(bytes(propertyReply(c, gtkCookie)));
    if (f.pid)
        f.flatpakId = flatpakIdOf(*f.pid);
    // The window check also recognises a window of ours that carries no process id.
    f.own = (f.pid && qint64(*f.pid) == QCoreApplication::applicationPid()) || X11Connection::isOwnWindow(window);
    return f;
}
