/*
 * Keeps the native window's frame, input shape and visible region in step with what the panel
 * shows. Changes of frame, interactive size or outline end in applyInputShape and
 * applyVisibleRegion, which compare with the last values sent and pass only differences to the
 * PanelWindow. The constructor creates the native window first, because all those calls need
 * windowHandle(). Keyboard focus goes through the same PanelWindow and is taken on a mouse press.
 */
#include "Notch/NotchPanel.h"

#include "Platform/PanelWindow.h"

#include <QEvent>
#include <QWindow>

#include <cmath>

NotchPanel::NotchPanel(PanelWindow& system, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint),
      system_(system)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setWindowTitle(QStringLiteral("Quillbay"));
    setGeometry(0, 0, kInitialWidth, kInitialHeight);
    // The native window exists from here on, so its input shape is in place before the first map.
    winId();
    system_.prepare(windowHandle());
    applyInputShape();
    applyVisibleRegion();
    // A press anywhere on the panel makes it key, as clicking a panel does on other desktops; the
    // native window sees every press before the widget under it.
    windowHandle()->installEventFilter(this);
}

NotchPanel::~NotchPanel() = default;

void NotchPanel::setFrame(const QRect& frame)
{
    if (geometry() == frame)
        return;
    // A hidden widget gets its resize event only when shown, so the content and both shapes are
    // updated here as well.
    setGeometry(frame);
    if (content_)
        content_->setGeometry(rect());
    applyInputShape();
    applyVisibleRegion();
}

QRect NotchPanel::interactiveRect() const
{
    const int w = int(std::ceil(interactiveSize_.width()));
    const int h = int(std::ceil(interactiveSize_.height()));
    if (w <= 0 || h <= 0)
        return {};
    // The division drops a half pixel: in a window 900 wide, a size of 200.4 by 32 becomes 201 by
    // 32 at x 349.
    return QRect((width() - w) / 2, 0, w, h);
}

void NotchPanel::setInteractiveSize(const QSizeF& size)
{
    if (size == interactiveSize_)
        return;
    interactiveSize_ = size;
    applyInputShape();
    // A given outline takes precedence, so the region follows the interactive size only while
    // there is none.
    if (!outline_)
        applyVisibleRegion();
}

void NotchPanel::setVisibleOutline(const std::optional<QPainterPath>& outline)
{
    outline_ = outline;
    applyVisibleRegion();
}

void NotchPanel::applyInputShape()
{
    const QRect r = interactiveRect();
    if (appliedInputRect_ == r)
        return;
    appliedInputRect_ = r;
    system_.setInputRect(windowHandle(), r);
}

void NotchPanel::applyVisibleRegion()
{
    const QRegion region = outline_ ? QRegion(outline_->toFillPolygon().toPolygon()) : QRegion(interactiveRect());
    if (appliedRegion_ == region)
        return;
    appliedRegion_ = region;
    system_.setVisibleRegion(windowHandle(), region);
}

void NotchPanel::setContentView(QWidget* view)
{
    if (content_ == view)
        return;
    // Deletion waits for the event loop, because the old view may be the one whose handler asked
    // for the change.
    if (content_)
        content_->deleteLater();
    content_ = view;
    if (view) {
        view->setParent(this);
        view->setGeometry(rect());
        view->show();
    }
}

void NotchPanel::orderFrontRegardless()
{
    if (!isVisible())
        show();
    system_.raise(windowHandle());
}

void NotchPanel::makeKey()
{
    system_.takeKeyboard(windowHandle());
}

void NotchPanel::resignKey()
{
    system_.returnKeyboard(windowHandle());
}

bool NotchPanel::isKey() const
{
    return system_.hasKeyboard(windowHandle());
}

quintptr NotchPanel::windowKey() const
{
    return quintptr(windowHandle());
}

void NotchPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (content_)
        content_->setGeometry(rect());
    applyInputShape();
    applyVisibleRegion();
}

bool NotchPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The press is not consumed: it still reaches the widget under the pointer after the panel has
    // become key.
    if (watched == windowHandle() && event->type() == QEvent::MouseButtonPress && !isKey())
        makeKey();
    return QWidget::eventFilter(watched, event);
}
