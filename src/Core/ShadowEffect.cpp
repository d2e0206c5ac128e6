/*
 * Renders the source widget to a pixmap, blurs a tinted copy of its alpha, and paints that copy at
 * an offset beneath the original. The blur works in device pixels, and its result is scaled back
 * to logical units for drawing. The bounding rectangle must cover the blur and offset, so it is
 * refreshed whenever the shadow changes.
 */
#include "Core/ShadowEffect.h"

#include "Core/Blur.h"

#include <QPainter>

ShadowEffect::ShadowEffect(QObject* parent) : QGraphicsEffect(parent) {}

void ShadowEffect::setShadow(const QColor& color, double radius, const QPointF& offset)
{
    if (color == color_ && radius == radius_ && offset == offset_)
        return;
    color_ = color;
    radius_ = radius;
    offset_ = offset;
    updateBoundingRect();
    update();
}

QRectF ShadowEffect::boundingRectFor(const QRectF& rect) const
{
    // Radius 4 gives 4 * 1.5 + 1 = 7 pixels of room on each side. Uniting with the source keeps
    // the widget itself inside the bounds when the offset is large.
    const double spread = radius_ * 1.5 + 1;
    return rect.united(rect.translated(offset_).adjusted(-spread, -spread, spread, spread));
}

void ShadowEffect::draw(QPainter* painter)
{
    if (color_.alpha() == 0) {
        drawSource(painter);
        return;
    }
    QPoint origin;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &origin, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    const qreal dpr = source.devicePixelRatioF();
    // Blur the pixels one to one, whatever ratio the pixmap carries.
    QImage flat = source.toImage();
    flat.setDevicePixelRatio(1);
    QColor rgb = color_;
    // The tint is opaque here because the colour's alpha is applied once, as painter opacity, when
    // the shadow is drawn.
    rgb.setAlphaF(1);
    const QRectF bounds(QPointF(0, 0), QSizeF(flat.size()));
    const Blur::Result shadow = Blur::blurred(bounds, Blur::sigmaForRadius(radius_) * dpr, 1.0, [&](QPainter& p) {
        p.drawImage(QPointF(0, 0), flat);
        // SourceIn replaces the colour but keeps the alpha already drawn, leaving a silhouette of
        // the source.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(bounds.adjusted(-1e4, -1e4, 1e4, 1e4), rgb);
    });

    const QTransform saved = painter->worldTransform();
    // The pixmap is in device coordinates, so the world transform must not apply again. Resetting
    // it before save() keeps it reset after restore(), for the source drawn last.
    painter->setWorldTransform(QTransform());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setOpacity(painter->opacity() * color_.alphaF());
    // `origin` is in the painter's device-independent space; the blur ran on device pixels.
    const QRectF at(QPointF(origin) + shadow.rect.topLeft() / dpr + offset_, shadow.rect.size() / dpr);
    painter->drawImage(at, shadow.image);
    painter->restore();
    painter->drawPixmap(origin, source);
    painter->setWorldTransform(saved);
}
