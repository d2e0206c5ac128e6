#pragma once

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QWidget>

// Pointer hovering as the window system reports it: an enter or a leave event for the widget.
inline void hover(QWidget* widget, bool inside)
{
    if (inside) {
        const QPointF at = QRectF(widget->rect()).center();
        QEnterEvent enter(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
        QCoreApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
    }
}

// Two renders are the same picture.
inline bool samePixels(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32_Premultiplied) == b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
