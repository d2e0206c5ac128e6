/*
 * Lets the user pick a colour from the screens. show() takes a still image of each screen, covers
 * each with an overlay that paints it, and gives one overlay the pointer and keyboard grab. The
 * overlays pass their input to the sampler, which decides which of them shows the loupe and where.
 * A Session holds the state of one sampling, and its existence means one is running. Picking,
 * cancelling and failing all end in finish(), which releases the grabs, removes the overlays and
 * queues the answer. Events come in global logical pixels, while hotspots are device pixels within
 * one screen's image.
 */
#include "Platform/X11/X11ColorSampler.h"

#include "Platform/LogCategories.h"
#include "Platform/X11/SamplerLoupe.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/XcbOwned.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cmath>

// MARK: overlay

SamplerOverlay::SamplerOverlay(QScreen* screen, QImage shot, X11ColorSampler& sampler)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowDoesNotAcceptFocus),
      screen_(screen),
      shot_(std::move(shot)),
      scale_(screen->devicePixelRatio()),
      sampler_(sampler)
{
    // paintEvent() covers the whole exposed region with the frozen image, so clearing the
    // background first would be wasted work.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Without tracking, Qt delivers moves only while a button is held, and the loupe has to follow
    // the bare pointer.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAccessibleName(QStringLiteral("Color sampler"));
    setScreen(screen);
    setGeometry(screen->geometry());
    shot_.setDevicePixelRatio(scale_);
}

QPoint SamplerOverlay::devicePixel(const QPointF& global) const
{
    // Example on a screen at the origin with scale 1.5: device pixel 100 arrives as about 66.67,
    // and multiplying gives a value that may fall just under 100. Adding a half before the floor
    // yields 100 rather than 99.
    const QPointF local = global - QPointF(screen_->geometry().topLeft());
    // Events carry the server's whole pixels divided by the scale; multiplying back gives them again.
    return {int(std::floor(local.x() * scale_ + 0.5)), int(std::floor(local.y() * scale_ + 0.5))};
}

QRegion SamplerOverlay::loupeRegion(std::optional<QPoint> hotspot) const
{
    if (!hotspot)
        return {};
    const QRect device = SamplerLoupe::layout(*hotspot, shot_.size()).bounds;
    const QRectF logical(device.x() / scale_, device.y() / scale_, device.width() / scale_, device.height() / scale_);
    // Aligned outwards and widened by one logical pixel, so that rounding at fractional scales
    // leaves no trace of an old loupe behind.
    return QRegion(logical.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void SamplerOverlay::setHotspot(std::optional<QPoint> hotspot)
{
    if (hotspot == hotspot_)
        return;
    // Both regions are needed, and the old one has to be computed before hotspot_ changes.
    const QRegion dirty = loupeRegion(hotspot_) + loupeRegion(hotspot);
    hotspot_ = hotspot;
    update(dirty);
}

void SamplerOverlay::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Only what changed: the frozen image under the old loupe, and the new one.
    for (const QRect& r : event->region()) {
        // The source rectangle is in the image's device pixels: x 10 and width 20 at scale 1.5
        // become x 15 and width 30.
        const QRect source(int(std::floor(r.x() * scale_)), int(std::floor(r.y() * scale_)),
                           int(std::ceil(r.width() * scale_)), int(std::ceil(r.height() * scale_)));
        p.drawImage(QRectF(r), shot_, source);
    }
    if (!hotspot_ || !event->region().intersects(loupeRegion(hotspot_)))
        return;
    // The loupe is laid out in device pixels, so this cancels the scale the painter applies
    // itself: 1.5 times 1/1.5 is 1.
    p.scale(1 / scale_, 1 / scale_);
    SamplerLoupe::paint(p, shot_, *hotspot_, SamplerLoupe::layout(*hotspot_, shot_.size()));
}

void SamplerOverlay::mousePressEvent(QMouseEvent* event)
{
    sampler_.pressed(event->button(), event->globalPosition());
}

void SamplerOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    sampler_.released(event->button());
}

void SamplerOverlay::mouseMoveEvent(QMouseEvent* event)
{
    sampler_.moved(event->globalPosition());
}

void SamplerOverlay::keyPressEvent(QKeyEvent* event)
{
    sampler_.key(event->key());
}

void SamplerOverlay::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Unmapped by anyone but us: the grab went with it.
    if (!event->spontaneous())
        return;
    sampler_.lost();
}

// MARK: sampler

struct X11ColorSampler::Session {
    Completion completion;
    // Guarded pointers become null when an overlay is destroyed, which is why the loops over this
    // list test each entry.
    QList<QPointer<SamplerOverlay>> overlays;
    QPointer<SamplerOverlay> grabber;
    QList<QMetaObject::Connection> watches;
    // Taken at the press and handed over at the release, so dragging in between does not change
    // the colour.
    std::optional<Color> picked;
    // NoButton while no click is under way. While it is set, further presses and the keyboard's
    // pick keys are ignored.
    Qt::MouseButton pressedButton = Qt::NoButton;
    // Set for the length of finish(), so that events caused by the teardown itself cannot end the
    // session a second time.
    bool finishing = false;
};

X11ColorSampler::X11ColorSampler(X11Connection* connection, QObject* parent)
    : QObject(parent), connection_(connection)
{
}

X11ColorSampler::~X11ColorSampler()
{
    // Going away mid-sampling still answers, at once: nothing queued may outlive the caller.
    if (session_) {
        // Moved out first so that finish() has no completion left to queue; the caller is then
        // answered directly below.
        auto completion = std::move(session_->completion);
        finish(std::nullopt);
        if (completion)
            completion(std::nullopt);
    }
}

QList<SamplerOverlay*> X11ColorSampler::overlays() const
{
    QList<SamplerOverlay*> out;
    if (session_) {
        for (const auto& o : session_->overlays)
            if (o)
                out.append(o);
    }
    return out;
}

void X11ColorSampler::answer(Completion completion, std::optional<Color> color)
{
    // Never from inside show() nor from inside the overlay's own event; qApp outlives the sampler.
    QMetaObject::invokeMethod(
        qApp, [completion = std::move(completion), color] { if (completion) completion(color); }, Qt::QueuedConnection);
}

void X11ColorSampler::show(Completion completion)
{
    // A second request gets an empty answer and the sampling already running goes on undisturbed.
    if (session_) {
        answer(std::move(completion), std::nullopt);
        return;
    }
    if (!inputIsFree()) {
        // fail() answers through the session, so one is created here just to carry the completion.
        session_ = std::make_unique<Session>();
        session_->completion = std::move(completion);
        return fail("another program holds the pointer or the keyboard");
    }
    // Every screen as it is now, before anything of ours covers it (the open panel included).
    QList<QImage> shots;
    // This one list is used throughout, so that shots[i] stays the image of screens[i].
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        QImage image = screen->grabWindow(0).toImage();
        if (image.isNull()) {
            session_ = std::make_unique<Session>();
            session_->completion = std::move(completion);
            return fail("a screen could not be captured");
        }
        shots.append(image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32));
    }
    session_ = std::make_unique<Session>();
    session_->completion = std::move(completion);
    if (screens.isEmpty())
        return fail("there is no screen");

    for (qsizetype i = 0; i < screens.size(); ++i) {
        auto* overlay = new SamplerOverlay(screens[i], shots[i], *this);
        session_->overlays.append(overlay);
        overlay->show();
    }
    for (const auto& o : std::as_const(session_->overlays)) {
        // The grabs below need a native window, which windowHandle() returns only once it has been
        // created.
        if (!o->windowHandle() || !o->isVisible())
            return fail("an overlay could not be shown");
    }

    const QPointF pointer = pointerPosition();
    SamplerOverlay* grabber = overlayAt(pointer);
    // The pointer may lie on no overlay; one still has to take the grab, and the first will do.
    if (!grabber)
        grabber = session_->overlays.first();
    // Stored before grabbing, so that finish() also releases the pointer when only the keyboard
    // grab fails.
    session_->grabber = grabber;
    QWindow* window = grabber->windowHandle();
    if (!window->setMouseGrabEnabled(true))
        return fail("another program holds the pointer");
    if (!window->setKeyboardGrabEnabled(true))
        return fail("another program holds the keyboard");
    // Every event of the grab reaches this one overlay, with global positions.
    grabber->grabMouse();
    grabber->grabKeyboard();

    // A display that comes, goes or changes makes the frozen images wrong.
    auto changed = [this] { fail("the displays changed"); };
    session_->watches.append(connect(qApp, &QGuiApplication::screenAdded, this, changed));
    session_->watches.append(connect(qApp, &QGuiApplication::screenRemoved, this, changed));
    for (QScreen* screen : screens)
        session_->watches.append(connect(screen, &QScreen::geometryChanged, this, changed));

    // Shows the loupe at once instead of waiting for the first mouse movement.
    moved(pointer);
    qCInfo(lcSampler, "sampler shown on %d screen(s)", int(screens.size()));
}

QPointF X11ColorSampler::pointerPosition() const
{
    // QCursor::pos() is whole logical pixels, coarser than the server's on a scaled screen.
    if (connection_ && connection_->isValid()) {
        xcb_connection_t* c = connection_->connection();
        if (const auto r = owned(xcb_query_pointer_reply(c, xcb_query_pointer(c, connection_->root()), nullptr))) {
            // The server reports whole device pixels on the root window. At a scale of 1.25, 201
            // becomes 160.8, and devicePixel() turns that back into 201 on a screen at the origin.
            const QPointF native(r->root_x, r->root_y);
            const QScreen* screen = QGuiApplication::primaryScreen();
            return screen ? native / screen->devicePixelRatio() : native;
        }
    }
    return QCursor::pos();
}

SamplerOverlay* X11ColorSampler::overlayAt(const QPointF& global) const
{
    if (!session_)
        return nullptr;
    for (const auto& o : session_->overlays) {
        if (o && QRectF(o->targetScreen()->geometry()).contains(global))
            return o;
    }
    return nullptr;
}

void X11ColorSampler::moved(const QPointF& reported)
{
    if (!session_)
        return;
    // Qt rounds event positions to whole logical pixels; the server knows the device pixel.
    const QPointF global = connection_ && connection_->isValid() ? pointerPosition() : reported;
    SamplerOverlay* under = overlayAt(global);
    // Clearing the others leaves at most one overlay with a hotspot; underLoupe() and key() rely
    // on this when they stop at the first one they find.
    for (const auto& o : std::as_const(session_->overlays)) {
        if (!o)
            continue;
        if (o == under)
            o->setHotspot(o->devicePixel(global));
        else
            o->setHotspot(std::nullopt);
    }
}

void X11ColorSampler::pressed(Qt::MouseButton button, const QPointF& global)
{
    if (!session_ || session_->pressedButton != Qt::NoButton)
        return;
    if (button == Qt::LeftButton) {
        // Brings the loupe to the click before the colour is read, in case no move event came
        // first.
        moved(global);
        session_->picked = underLoupe();
    } else if (button != Qt::RightButton) {
        // Only left and right take part: left picks, right cancels, and both take effect in
        // released().
        return;
    }
    // The answer comes with the release, so that the release too stays ours.
    session_->pressedButton = button;
}

void X11ColorSampler::released(Qt::MouseButton button)
{
    // Only the button that started the click can end it; releasing another one changes nothing.
    if (!session_ || button != session_->pressedButton)
        return;
    finish(button == Qt::LeftButton ? session_->picked : std::nullopt);
}

std::optional<X11ColorSampler::Color> X11ColorSampler::underLoupe() const
{
    for (const auto& o : std::as_const(session_->overlays)) {
        if (!o || !o->hotspot())
            continue;
        const QPoint p = *o->hotspot();
        if (o->shot().rect().contains(p)) {
            const QRgb c = o->shot().pixel(p);
            // Read from the frozen image, so neither the loupe nor later changes on the screen
            // affect it. Channels are scaled to 0 to 1: 128 becomes about 0.502.
            return Color{qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0};
        }
    }
    return std::nullopt;
}

void X11ColorSampler::key(int key)
{
    if (!session_)
        return;
    // Escape cancels even while a mouse button is held.
    if (key == Qt::Key_Escape) {
        finish(std::nullopt);
        return;
    }
    // The keyboard's click: the colour under the loupe, wherever the arrow keys took it.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && session_->pressedButton == Qt::NoButton) {
        // If the hotspot lies outside the image there is no colour, and the sampling simply
        // continues.
        if (const std::optional<Color> color = underLoupe())
            finish(color);
        return;
    }
    QPoint step;
    switch (key) {
    case Qt::Key_Left: step = {-1, 0}; break;
    case Qt::Key_Right: step = {1, 0}; break;
    case Qt::Key_Up: step = {0, -1}; break;
    case Qt::Key_Down: step = {0, 1}; break;
    default: return;
    }
    for (const auto& o : std::as_const(session_->overlays)) {
        if (o && o->hotspot()) {
            moveHotspot(o, *o->hotspot() + step);
            return;
        }
    }
}

void X11ColorSampler::moveHotspot(SamplerOverlay* overlay, QPoint device)
{
    const QRect bounds = overlay->shot().rect();
    // right() and bottom() are the last valid pixels: in an image 1920 wide, x stays within 0 to
    // 1919.
    device.setX(std::clamp(device.x(), bounds.left(), bounds.right()));
    device.setY(std::clamp(device.y(), bounds.top(), bounds.bottom()));
    overlay->setHotspot(device);
    // The pointer follows by one device pixel, which logical coordinates cannot say on a scaled screen.
    const QPoint origin = overlay->targetScreen()->geometry().topLeft();
    const qreal scale = overlay->scale();
    if (connection_ && connection_->isValid()) {
        const int x = int(std::lround(origin.x() * scale)) + device.x();
        const int y = int(std::lround(origin.y() * scale)) + device.y();
        // Without a source window the warp is unconditional, and the root window as destination
        // makes x and y absolute.
        xcb_warp_pointer(connection_->connection(), XCB_WINDOW_NONE, connection_->root(), 0, 0, 0, 0, int16_t(x),
                         int16_t(y));
        connection_->flush();
    } else {
        // This path can only place the pointer on whole logical pixels: device pixel 101 at scale
        // 1.5 becomes 67.
        QCursor::setPos(overlay->targetScreen(), origin + QPoint(int(device.x() / scale), int(device.y() / scale)));
    }
}

void X11ColorSampler::lost()
{
    if (session_ && !session_->finishing)
        fail("the overlay was taken away");
}

void X11ColorSampler::fail(const char* reason)
{
    qCWarning(lcSampler, "sampler ends without a colour: %s", reason);
    finish(std::nullopt);
}

void X11ColorSampler::finish(std::optional<Color> color)
{
    if (!session_ || session_->finishing)
        return;
    session_->finishing = true;
    for (const auto& c : std::as_const(session_->watches))
        disconnect(c);
    if (SamplerOverlay* g = session_->grabber) {
        // show() grabbed twice, through the widget and through its native window, so both are
        // undone.
        g->releaseKeyboard();
        g->releaseMouse();
        if (QWindow* w = g->windowHandle()) {
            w->setKeyboardGrabEnabled(false);
            w->setMouseGrabEnabled(false);
        }
    }
    // The pick's raw click may still wait on our own connection: read it while the overlays still
    // cover the screen, so the panel's watch sees it as a click on one of our windows.
    if (connection_ && connection_->isValid()) {
        // The reply itself is thrown away. Events the server sent before it have been read from
        // the connection once it arrives, so drain() finds the click.
        owned(xcb_get_input_focus_reply(connection_->connection(), xcb_get_input_focus(connection_->connection()),
                                        nullptr));
        connection_->drain();
    }
    for (const auto& o : std::as_const(session_->overlays)) {
        if (o) {
            o->hide();
            // Deferred, because finish() often runs inside an event handler of this very overlay.
            o->deleteLater();
        }
    }
    // From here session_ is null, so overlays() is empty and show() can start a new sampling.
    std::unique_ptr<Session> session = std::move(session_);
    if (color)
        qCInfo(lcSampler, "sampler picked a colour");
    else
        qCInfo(lcSampler, "sampler closed without a colour");
    if (session->completion)
        answer(std::move(session->completion), color);
}

bool X11ColorSampler::inputIsFree()
{
    // With no server connection to ask, the input is taken as free and the grabs in show() have to
    // decide.
    if (!connection_ || !connection_->isValid())
        return true;
    // Qt's pointer grab reports success even when another client holds the pointer, so ask first: a
    // grab of our own that is let go at once.
    xcb_connection_t* c = connection_->connection();
    const auto pointer = owned(xcb_grab_pointer_reply(
        c, xcb_grab_pointer(c, 0, connection_->root(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE,
                            XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        nullptr));
    // A missing reply counts as held, just like a refusal.
    const bool pointerFree = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
    const auto keyboard = owned(xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, connection_->root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr));
    const bool keyboardFree = keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
    // Both are let go whatever the results were; ungrabbing something this client does not hold
    // has no effect.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    // Sends the releases now, so that our own test grabs are not left in the buffer while show()
    // goes on to the real ones.
    connection_->flush();
    return pointerFree && keyboardFree;
}
