/*
 * Turns a view into a landing zone for dragged files by filtering its events, so the view's class
 * needs no drag handlers. A drag with URLs marks the zone targeted until it leaves or drops; the
 * drop's URLs then go to the receive callback, whose answer decides whether the drop is accepted.
 */
#include "Modules/FileDropTarget.h"

#include "Core/DropWell.h"
#include "Core/Motion.h"
#include "Modules/DropOutline.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

FileDropTarget::FileDropTarget(QWidget* view, Receive receive) : QObject(view), receive_(std::move(receive))
{
    view->setAcceptDrops(true);
    view->installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parent())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!drag->mimeData()->hasUrls()) {
            // Returning true even for a refused drag keeps the event from the view's own handlers.
            drag->ignore();
            return true;
        }
        drag->acceptProposedAction();
        if (event->type() == QEvent::DragEnter)
            setTargeted(true);
        return true;
    }
    case QEvent::DragLeave:
        setTargeted(false);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        setTargeted(false);
        const QList<QUrl> urls = drop->mimeData()->urls();
        if (receive_ && receive_(urls))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return false;
    }
}

void FileDropTarget::setTargeted(bool targeted)
{
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    // Well and outline change in one transaction, so both follow the same animation.
    Motion::withAnimation(Motion::quick(), [&] {
        if (well_)
            well_->setTargeted(targeted);
        if (outline_)
            outline_->setShown(targeted);
    });
}
