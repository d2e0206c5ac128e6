#pragma once

#include <QImage>
#include <QRectF>

#include <functional>

class QPainter;

// Our own Gaussian blur for shadows and glows (three box passes on premultiplied colour). Wide blurs run
// on a coarser grid, which costs little since the result is smooth; the caller draws the image scaled into
// `rect` with smooth transformation.
namespace Blur {

struct Result {
    QImage image; // premultiplied ARGB
    QRectF rect;  // where it goes, in the caller's logical coordinates
    bool isNull() const { return image.isNull(); }
};

// Draws `source` (logical coordinates inside `bounds`) on a grid fine enough for `sigma` (logical pixels;
// each cell a whole number of device pixels) and blurs it. The result covers `bounds` grown by three
// standard deviations.
Result blurred(const QRectF& bounds, double sigma, qreal devicePixelRatio,
               const std::function<void(QPainter&)>& source);

// A design "shadow radius" as the Gaussian's standard deviation.
inline double sigmaForRadius(double radius) { return radius / 2; }

// Blurs a premultiplied ARGB32 image in place with a Gaussian of `sigma` pixels.
void blurImage(QImage& image, double sigma);

} // namespace Blur
