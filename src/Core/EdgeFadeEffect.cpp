/*
 * Renders the widget into a pixmap, multiplies that by the gradient from EdgeFade::stops(), and
 * draws the result where the widget would have been.
 */
#include "Core/EdgeFadeEffect.h"

#include <QLinearGradient>
#include <QPainter>

EdgeFadeEffect::EdgeFadeEffect(EdgeFade fade, QObject* parent) : QGraphicsEffect(parent), fade_(fade) {}

void EdgeFadeEffect::setFade(EdgeFade fade)
{
    if (fade == fade_)
        return;
    fade_ = fade;
    update();
}

void EdgeFadeEffect::draw(QPainter* painter)
{
    if (fade_.top <= 0 && fade_.bottom <= 0) {
        drawSource(painter);
        return;
    }
    QPoint origin;
    QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &origin, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    const qreal dpr = pixmap.devicePixelRatioF();
    const double logicalWidth = pixmap.width() / dpr;
    const double logicalHeight = pixmap.height() / dpr;
    {
        // The inner scope ends this painter before the pixmap is drawn.
        QPainter mask(&pixmap);
        const bool across = fade_.axis == Qt::Horizontal;
        QLinearGradient g(0, 0, across ? logicalWidth : 0, across ? 0 : logicalHeight);
        g.setStops(fade_.stops(across ? logicalWidth : logicalHeight));
        // DestinationIn keeps the pixmap's colours and scales them by the gradient's alpha alone.
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        mask.fillRect(QRectF(0, 0, logicalWidth, logicalHeight), g);
    }
    const QTransform saved = painter->worldTransform();
    // The pixmap and `origin` are already in device coordinates, so the painter's transform would
    // otherwise be applied twice.
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(origin, pixmap);
    painter->setWorldTransform(saved);
}
