#include "App/WindowIcon.h"

#include "Core/Brand.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

WindowIconOnFirstWindow::WindowIconOnFirstWindow()
{
    qApp->installEventFilter(this);
}

bool WindowIconOnFirstWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow())
        return false;
    const Qt::WindowFlags flags = widget->windowFlags();
    const Qt::WindowType type = widget->windowType();
    // The notch and the sampler's overlay bypass the window manager; menus and tips are not windows it
    // decorates.
    if (flags.testFlag(Qt::X11BypassWindowManagerHint) || (type != Qt::Window && type != Qt::Dialog))
        return false;
    qApp->removeEventFilter(this);
    QApplication::setWindowIcon(Brand::applicationIcon());
    return false;
}
