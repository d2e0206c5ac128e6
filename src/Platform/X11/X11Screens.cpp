/*
 * Lists Qt's screens under ids of its own and asks the X server for the pointer and buttons. The
 * screen signals all lead to changed(), which folds a burst into one queued screensChanged().
 * describe() gives a screen its id the first time it is listed, and the removal handler drops it.
 */
#include "Platform/X11/X11Screens.h"

#include "Platform/X11/X11Connection.h"
#include "Platform/X11/XcbOwned.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>


X11Screens::X11Screens(X11Connection* connection, QObject* parent) : Screens(parent), connection_(connection)
{
    for (QScreen* s : QGuiApplication::screens())
        watch(s);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        watch(s);
        changed();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* s) {
        // A later QScreen may be allocated at the same address; a leftover entry would give it the
        // old screen's id.
        ids_.remove(s);
        changed();
    });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &X11Screens::changed);
}

void X11Screens::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &X11Screens::changed);
    connect(screen, &QScreen::availableGeometryChanged, this, &X11Screens::changed);
}

void X11Screens::changed()
{
    // One display change arrives as several Qt signals: announce it once, when they are all in.
    if (changePending_)
        return;
    changePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so that a change raised by a listener queues another
            // announcement instead of being swallowed.
            changePending_ = false;
            Q_EMIT screensChanged();
        },
        Qt::QueuedConnection);
}

Screens::Screen X11Screens::describe(QScreen* screen) const
{
    auto it = ids_.find(screen);
    // Numbers are not reused: a screen listed as 1 that is unplugged and comes back gets the next
    // free number.
    if (it == ids_.end())
        it = ids_.insert(screen, nextId_++);
    Screen s;
    s.id = *it;
    s.frame = screen->geometry();
    s.availableFrame = screen->availableGeometry();
    return s;
}

QList<Screens::Screen> X11Screens::screens() const
{
    QList<Screen> list;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        list.append(describe(primary));
    for (QScreen* s : QGuiApplication::screens()) {
        if (s != primary)
            list.append(describe(s));
    }
    return list;
}

std::optional<Screens::Screen> X11Screens::mainScreen() const
{
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return describe(primary);
    return std::nullopt;
}

QPoint X11Screens::pointerLocation() const
{
    if (!connection_)
        return QCursor::pos();
    xcb_connection_t* c = connection_->connection();
    // Waits for the server's answer; the reply is null on an error or a lost connection, and Qt's
    // last known position then stands in.
    const auto r = owned(xcb_query_pointer_reply(c, xcb_query_pointer(c, connection_->root()), nullptr));
    if (!r)
        return QCursor::pos();
    QPoint p(r->root_x, r->root_y);
    // X reports device pixels; Qt's frames are device-independent.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const qreal ratio = primary ? primary->devicePixelRatio() : 1.0;
    // With a ratio of 2, device pixel (3000, 500) becomes (1500, 250).
    return ratio == 1.0 ? p : (QPointF(p) / ratio).toPoint();
}

Qt::MouseButtons X11Screens::pressedButtons() const
{
    if (!connection_)
        return Qt::NoButton;
    xcb_connection_t* c = connection_->connection();
    const auto r = owned(xcb_query_pointer_reply(c, xcb_query_pointer(c, connection_->root()), nullptr));
    if (!r)
        return Qt::NoButton;
    const uint16_t mask = r->mask;
    Qt::MouseButtons buttons;
    // X numbers the middle button 2 and the right one 3. The mask also carries modifier keys,
    // which are ignored here.
    if (mask & XCB_BUTTON_MASK_1)
        buttons |= Qt::LeftButton;
    if (mask & XCB_BUTTON_MASK_2)
        buttons |= Qt::MiddleButton;
    if (mask & XCB_BUTTON_MASK_3)
        buttons |= Qt::RightButton;
    return buttons;
}
