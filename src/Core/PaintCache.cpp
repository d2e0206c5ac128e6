#include "Core/PaintCache.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

void PaintCacheImage::paint(QPainter& painter, const QRectF& bounds, bool same,
                            const std::function<void(QPainter&)>& draw)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || bounds.isEmpty() || painter.opacity() < 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        draw(painter);
        return;
    }
    // The device transform split into a whole-pixel shift and the rest: the rest decides the pixels.
    const QPointF at = device.map(bounds.topLeft());
    const QPoint whole(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    const QTransform rest = device * QTransform::fromTranslate(-whole.x(), -whole.y());
    // What decides the pixels, seen from the bounds' corner: a part that only moved by whole pixels is the same.
    const QTransform local = QTransform::fromTranslate(bounds.left(), bounds.top()) * rest;
    const QRectF covered = rest.mapRect(bounds);
    const QSize size(static_cast<int>(std::ceil(covered.right())) + 1, static_cast<int>(std::ceil(covered.bottom())) + 1);
    if (!same)
        kept_.clear();
    auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) {
        return k.made == local && k.size == bounds.size() && k.image.size() == size;
    });
    if (it == kept_.end()) {
        if (kept_.size() >= 4)
            kept_.pop_back();
        Kept k{QImage(size, QImage::Format_ARGB32_Premultiplied), local, bounds.size()};
        k.image.fill(Qt::transparent);
        {
            QPainter p(&k.image);
            p.setTransform(rest);
            p.setFont(painter.font());
            p.setPen(painter.pen());
            p.setBrush(painter.brush());
            p.setRenderHints(painter.renderHints());
            draw(p);
        }
        kept_.insert(kept_.begin(), std::move(k));
        it = kept_.begin();
    }
    QImage& image = it->image;
    painter.save();
    painter.setTransform(QTransform());
    // With no world transform only the device's own scale and offset are left: the image is laid one to one
    // from the whole pixel it was cut at.
    const QTransform left = painter.deviceTransform();
    image.setDevicePixelRatio(left.m11());
    painter.drawImage(left.inverted().map(QPointF(whole)), image);
    image.setDevicePixelRatio(1);
    painter.restore();
}
