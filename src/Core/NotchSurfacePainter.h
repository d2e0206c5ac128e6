#pragma once

#include "Core/NotchSurface.h"

#include <QImage>

#include <map>
#include <memory>

class QPainter;

// Draws a NotchSurface. The six inner layers are composited as one group in an offscreen image and laid
// into the antialiased outline; rim and lip strokes straddle the outline unclipped; the three shadows are
// our own blur of the outline, computed on a small copy of the shape and stretched along its straight
// edges, so their cost does not grow with the panel. Blurs are cached by radii and blur; with caching on,
// the whole result is also kept and redrawn as one image while the inputs stay the same.
class NotchSurfacePainter {
public:
    explicit NotchSurfacePainter(bool cacheResult = true);
    ~NotchSurfacePainter();
    NotchSurfacePainter(const NotchSurfacePainter&) = delete;
    NotchSurfacePainter& operator=(const NotchSurfacePainter&) = delete;

    // Draws `surface` for the frame `rect` (the shape's rectangle; flares, strokes and shadows reach
    // beyond it by surface.overhang()).
    void paint(QPainter& painter, const QRectF& rect, const NotchSurface& surface);

    // Renders into a transparent image covering `rect` grown by `margins`.
    static QImage render(const NotchSurface& surface, const QSizeF& size, const QMarginsF& margins,
                         qreal devicePixelRatio = 1.0);

private:
    void draw(QPainter& painter, const QRectF& rect, const NotchSurface& surface);

    bool cacheResult_;
    struct Cache;
    std::unique_ptr<Cache> cache_;
};
