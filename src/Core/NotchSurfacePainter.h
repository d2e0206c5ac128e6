#pragma once

#include "Core/NotchSurface.h"

#include <QImage>

#include <memory>

class QPainter;

// Draws a NotchSurface. The inner layers are laid into the antialiased outline (their uniform layers
// and the sheen folded into one gradient); rim and lip strokes straddle the outline unclipped; the three
// shadows are our own blur of the outline, computed on a small copy of the shape and stretched along its
// straight edges, so their cost does not grow with the panel. The frame is rendered into an image on a
// worker of Qt's global pool (there Qt does not split every fill across threads, which on the main thread
// costs more than it saves) and laid onto the painter. With caching on, that image is kept and redrawn as
// it is while the inputs stay the same.
class NotchSurfacePainter {
public:
    explicit NotchSurfacePainter(bool cacheResult = true);
    ~NotchSurfacePainter();
    NotchSurfacePainter(const NotchSurfacePainter&) = delete;
    NotchSurfacePainter& operator=(const NotchSurfacePainter&) = delete;

    // Draws `surface` for the frame `rect` (the shape's rectangle; flares, strokes and shadows reach
    // beyond it by surface.overhang()).
    void paint(QPainter& painter, const QRectF& rect, const NotchSurface& surface);

    // Renders into a transparent image covering a frame of `size` grown by `margins`.
    static QImage render(const NotchSurface& surface, const QSizeF& size, const QMarginsF& margins,
                         qreal devicePixelRatio = 1.0);

private:
    struct Cache;
    bool cacheResult_;
    std::unique_ptr<Cache> cache_;
};
