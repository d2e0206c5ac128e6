#include "Core/NotchSurfacePainter.h"

#include "Core/Blur.h"
#include "Core/RoundedRect.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <list>

namespace {

using Shadow = NotchSurface::Shadow;
using Parameters = NotchSurface::Parameters;

// Uniform layers composited (source over, premultiplied) from the bottom up.
QColor compositeUniform(std::initializer_list<std::pair<QColor, double>> layers)
{
    double r = 0, g = 0, b = 0, a = 0;
    for (const auto& [color, opacity] : layers) {
        const double la = std::clamp(color.alphaF() * opacity, 0.0, 1.0);
        r = color.redF() * la + r * (1 - la);
        g = color.greenF() * la + g * (1 - la);
        b = color.blueF() * la + b * (1 - la);
        a = la + a * (1 - la);
    }
    if (a <= 0)
        return Qt::transparent;
    return QColor::fromRgbF(static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a),
                            static_cast<float>(a));
}

QPainter::CompositionMode modeFor(NotchSurface::Blend blend)
{
    return blend == NotchSurface::Blend::plusLighter ? QPainter::CompositionMode_Plus
                                                     : QPainter::CompositionMode_SourceOver;
}

// `r` grown to whole device pixels.
QRectF alignOut(const QRectF& r, qreal dpr)
{
    const double x0 = std::floor(r.left() * dpr) / dpr;
    const double y0 = std::floor(r.top() * dpr) / dpr;
    const double x1 = std::ceil(r.right() * dpr) / dpr;
    const double y1 = std::ceil(r.bottom() * dpr) / dpr;
    return {x0, y0, x1 - x0, y1 - y0};
}

double snap(double v, qreal dpr)
{
    return std::round(v * dpr) / dpr;
}

QPen strokePen(const QBrush& brush, double width)
{
    QPen pen(brush, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

QColor opaque(QColor c)
{
    c.setAlphaF(1);
    return c;
}

QImage makeImage(const QRectF& logical, qreal dpr)
{
    QImage img(std::max(1, static_cast<int>(std::lround(logical.width() * dpr))),
               std::max(1, static_cast<int>(std::lround(logical.height() * dpr))), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A painter on `img` whose logical coordinates put `logical.topLeft()` at the image's origin.
void beginLogical(QPainter& p, const QRectF& logical, qreal dpr)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(dpr, dpr);
    p.translate(-logical.topLeft());
}

} // namespace

struct NotchSurfacePainter::Cache {
    // The whole result, while the inputs stay the same.
    bool valid = false;
    NotchSurface surface;
    QSizeF size;
    qreal dpr = 0;
    QImage result;
    QRectF resultRect; // relative to the frame's top-left

    // Blurs by key, most recent first, a few dozen at most.
    std::list<std::pair<QString, Blur::Result>> blurs;

    const Blur::Result& blur(const QString& key, const std::function<Blur::Result()>& make)
    {
        for (auto it = blurs.begin(); it != blurs.end(); ++it) {
            if (it->first == key) {
                blurs.splice(blurs.begin(), blurs, it);
                return blurs.front().second;
            }
        }
        blurs.emplace_front(key, make());
        if (blurs.size() > 48)
            blurs.pop_back();
        return blurs.front().second;
    }

    void drawShapeShadow(QPainter& p, const QRectF& frame, const NotchShape& shape, const Shadow& s, qreal dpr);
    void drawSeam(QPainter& g, const QRectF& frame, const NotchSurface& surface, const Parameters& r, qreal dpr);
    void drawGroup(QPainter& p, const QRectF& frame, const QPainterPath& path, const NotchSurface& surface,
                   const Parameters& r, qreal dpr);
    void drawMaskedStroke(QPainter& p, const QRectF& frame, const QPainterPath& path, const Parameters& r, qreal dpr);
};

void NotchSurfacePainter::Cache::drawShapeShadow(QPainter& p, const QRectF& frame, const NotchShape& shape,
                                                 const Shadow& s, qreal dpr)
{
    const double opacity = s.color.alphaF();
    if (opacity <= 0.001 || frame.isEmpty())
        return;
    const double sigma = std::round(Blur::sigmaForRadius(s.radius) * 20) / 20;
    const auto radii = shape.effectiveRadii(frame);
    const double b = radii.bottom, t = radii.top;
    const double spread = 3 * sigma + 2;
    // A small copy of the outline whose middle rows and columns are already as far from every corner as the
    // blur reaches: the full-size shadow is that copy with its middle stretched.
    const double wc = std::min(frame.width(), std::ceil(2 * (b + t + spread)));
    const double hc = std::min(frame.height(), std::ceil(2 * (std::max(b, t) + spread)));
    const NotchShape compact{b, t};
    const QColor rgb = opaque(s.color);
    const QString key = QStringLiteral("shape|%1|%2|%3|%4|%5|%6|%7")
                            .arg(b).arg(t).arg(wc).arg(hc).arg(sigma).arg(dpr).arg(rgb.rgba(), 0, 16);
    const Blur::Result& blurred = blur(key, [&] {
        const QRectF c(0, 0, wc, hc);
        const QPainterPath path = compact.path(c);
        return Blur::blurred(path.boundingRect(), sigma, dpr, [&](QPainter& bp) { bp.fillPath(path, rgb); });
    });
    if (blurred.isNull())
        return;

    const QImage& img = blurred.image;
    const double cell = blurred.rect.width() / img.width();
    const QPointF origin = frame.topLeft() + s.offset;
    const double stretchX = frame.width() - wc;
    const double stretchY = frame.height() - hc;

    // Destination edges in device pixels, and the source positions (image pixels) they map to.
    auto toSource = [&](double dest, double originAxis, double blurStart, double stretch, bool after) {
        return (dest - originAxis - (after ? stretch : 0) - blurStart) / cell;
    };
    const double dx0 = origin.x() + blurred.rect.left();
    const double dx3 = dx0 + blurred.rect.width() + stretchX;
    const double dx1 = snap(origin.x() + wc / 2 - cell / 2, dpr);
    const double dx2 = snap(origin.x() + wc / 2 + cell / 2 + stretchX, dpr);
    const double dy0 = origin.y() + blurred.rect.top();
    const double dy3 = dy0 + blurred.rect.height() + stretchY;
    const double dy1 = snap(origin.y() + hc / 2 - cell / 2, dpr);
    const double dy2 = snap(origin.y() + hc / 2 + cell / 2 + stretchY, dpr);
    const std::array<double, 4> dxs{dx0, dx1, dx2, dx3};
    const std::array<double, 4> dys{dy0, dy1, dy2, dy3};
    const std::array<double, 4> sxs{0, toSource(dx1, origin.x(), blurred.rect.left(), stretchX, false),
                                    toSource(dx2, origin.x(), blurred.rect.left(), stretchX, true),
                                    static_cast<double>(img.width())};
    const std::array<double, 4> sys{0, toSource(dy1, origin.y(), blurred.rect.top(), stretchY, false),
                                    toSource(dy2, origin.y(), blurred.rect.top(), stretchY, true),
                                    static_cast<double>(img.height())};

    p.save();
    p.setOpacity(p.opacity() * opacity);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            const QRectF dest(QPointF(dxs[ix], dys[iy]), QPointF(dxs[ix + 1], dys[iy + 1]));
            if (dest.width() <= 0 || dest.height() <= 0)
                continue;
            const QRectF src(QPointF(sxs[ix], sys[iy]), QPointF(sxs[ix + 1], sys[iy + 1]));
            if (ix == 1 && iy == 1) {
                // Deep inside the outline the blur is uniform: fill instead of stretching a pixel.
                const QRgb px = img.pixel(std::clamp(static_cast<int>(src.center().x()), 0, img.width() - 1),
                                          std::clamp(static_cast<int>(src.center().y()), 0, img.height() - 1));
                if (qAlpha(px) > 0)
                    p.fillRect(dest, QColor(qRed(px) * 255 / qAlpha(px), qGreen(px) * 255 / qAlpha(px),
                                            qBlue(px) * 255 / qAlpha(px), qAlpha(px)));
                continue;
            }
            if (src.width() <= 0 || src.height() <= 0)
                continue;
            p.drawImage(dest, img, src);
        }
    }
    p.restore();
}

void NotchSurfacePainter::Cache::drawSeam(QPainter& g, const QRectF& frame, const NotchSurface& surface,
                                          const Parameters& r, qreal dpr)
{
    const double width = frame.width() - 2 * r.seamInset;
    if (width <= 0 || r.seamOpacity <= 0)
        return;
    const QRectF local(0, 0, width, r.seamHeight);
    const QPointF at(frame.left() + r.seamInset, frame.bottom() - r.seamBottomInset - r.seamHeight);
    const QPainterPath capsule = RoundedRect::capsule(local);

    for (const Shadow& glow : r.seamGlows) {
        const double sigma = Blur::sigmaForRadius(glow.radius);
        const QColor rgb = opaque(glow.color);
        const QString key = QStringLiteral("seam|%1|%2|%3|%4|%5|%6")
                                .arg(width).arg(sigma).arg(dpr).arg(rgb.rgba(), 0, 16)
                                .arg(surface.theme.rawValue()).arg(static_cast<int>(surface.scheme));
        const Blur::Result& blurred = blur(key, [&] {
            // The glow follows the seam's own alpha, which fades out at both ends.
            LinearGradient tinted = r.seamGradient;
            for (auto& stop : tinted.stops)
                stop.second = withOpacity(rgb, stop.second.alphaF());
            return Blur::blurred(local, sigma, dpr,
                                 [&](QPainter& bp) { bp.fillPath(capsule, QBrush(tinted.in(local))); });
        });
        if (blurred.isNull())
            continue;
        g.save();
        g.setOpacity(r.seamOpacity * glow.color.alphaF());
        g.drawImage(blurred.rect.translated(at), blurred.image);
        g.restore();
    }
    g.save();
    g.setOpacity(r.seamOpacity);
    g.translate(at);
    g.fillPath(capsule, QBrush(r.seamGradient.in(local)));
    g.restore();
}

void NotchSurfacePainter::Cache::drawGroup(QPainter& p, const QRectF& frame, const QPainterPath& path,
                                           const NotchSurface& surface, const Parameters& r, qreal dpr)
{
    const QColor base = compositeUniform({{r.glassTint, r.glassOpacity},
                                          {QColor(Qt::black), r.veilOpacity},
                                          {r.paperTint, r.paperOpacity}});
    const bool textured = r.washOpacity > 0 || r.sheenOpacity > 0 || r.seamOpacity > 0;
    if (!textured) {
        p.fillPath(path, base);
        return;
    }

    const QRectF bounds = alignOut(path.boundingRect(), dpr);
    QImage group = makeImage(bounds, dpr);
    group.fill(base);
    {
        QPainter g(&group);
        beginLogical(g, bounds, dpr);

        if (r.washOpacity > 0) {
            const double reach = r.washMask.endRadius;
            const QPointF c(frame.left() + r.washMask.centre.x() * frame.width(),
                            frame.top() + r.washMask.centre.y() * frame.height());
            const QRectF region = alignOut(QRectF(c - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)), dpr)
                                      .intersected(bounds);
            if (!region.isEmpty()) {
                QImage wash = makeImage(region, dpr);
                {
                    QPainter w(&wash);
                    beginLogical(w, region, dpr);
                    w.fillRect(region, QBrush(r.washGradient.in(frame)));
                    w.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                    w.fillRect(region, QBrush(r.washMask.in(frame)));
                }
                g.save();
                g.setCompositionMode(modeFor(r.washBlend));
                g.setOpacity(r.washOpacity);
                g.drawImage(region, wash);
                g.restore();
            }
        }
        if (r.sheenOpacity > 0) {
            g.save();
            g.setCompositionMode(modeFor(r.sheenBlend));
            g.setOpacity(r.sheenOpacity);
            g.fillRect(bounds, QBrush(r.sheenGradient.in(frame)));
            g.restore();
        }
        drawSeam(g, frame, surface, r, dpr);
    }

    QBrush brush(group);
    brush.setTransform(QTransform().translate(bounds.left(), bounds.top()).scale(1 / dpr, 1 / dpr));
    p.fillPath(path, brush);
}

void NotchSurfacePainter::Cache::drawMaskedStroke(QPainter& p, const QRectF& frame, const QPainterPath& path,
                                                  const Parameters& r, qreal dpr)
{
    if (r.rimGradientOpacity <= 0)
        return;
    const double reach = r.rimMask.endRadius;
    const QPointF c(frame.left() + r.rimMask.centre.x() * frame.width(),
                    frame.top() + r.rimMask.centre.y() * frame.height());
    const QRectF stroked = path.boundingRect().adjusted(-1, -1, 1, 1);
    const QRectF region = alignOut(QRectF(c - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)), dpr)
                              .intersected(alignOut(stroked, dpr));
    if (region.isEmpty())
        return;
    QImage img = makeImage(region, dpr);
    {
        QPainter s(&img);
        beginLogical(s, region, dpr);
        s.strokePath(path, strokePen(QBrush(r.rimGradient.in(frame)), r.rimGradientWidth));
        s.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        s.fillRect(region, QBrush(r.rimMask.in(frame)));
    }
    p.save();
    p.setOpacity(p.opacity() * r.rimGradientOpacity);
    p.drawImage(region, img);
    p.restore();
}

NotchSurfacePainter::NotchSurfacePainter(bool cacheResult) : cacheResult_(cacheResult), cache_(std::make_unique<Cache>()) {}

NotchSurfacePainter::~NotchSurfacePainter() = default;

void NotchSurfacePainter::draw(QPainter& p, const QRectF& frame, const NotchSurface& surface)
{
    if (frame.width() <= 0)
        return;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const Parameters r = surface.parameters(frame.size());
    const QPainterPath path = r.shape.path(frame);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Shadow& s : r.shadows)
        cache_->drawShapeShadow(p, frame, r.shape, s, dpr);

    if (frame.height() > 0)
        cache_->drawGroup(p, frame, path, surface, r, dpr);

    if (r.rimOpacity > 0) {
        p.save();
        p.setOpacity(p.opacity() * r.rimOpacity);
        p.strokePath(path, strokePen(r.rimColor, r.rimWidth));
        p.restore();
    }
    cache_->drawMaskedStroke(p, frame, path, r, dpr);
    if (r.lipOpacity > 0) {
        p.save();
        p.setCompositionMode(modeFor(r.lipBlend));
        p.setOpacity(p.opacity() * r.lipOpacity);
        p.strokePath(path, strokePen(QBrush(r.lipGradient.in(frame)), r.lipWidth));
        p.restore();
    }
    p.restore();
}

void NotchSurfacePainter::paint(QPainter& painter, const QRectF& rect, const NotchSurface& surface)
{
    if (!cacheResult_) {
        draw(painter, rect, surface);
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    Cache& c = *cache_;
    if (!c.valid || !(c.surface == surface) || c.size != rect.size() || c.dpr != dpr) {
        const QMarginsF m = surface.overhang(rect.size());
        c.resultRect = QRectF(-m.left(), -m.top(), rect.width() + m.left() + m.right(),
                              rect.height() + m.top() + m.bottom());
        c.result = makeImage(c.resultRect, dpr);
        c.result.setDevicePixelRatio(dpr);
        c.resultRect.setSize(QSizeF(c.result.width() / dpr, c.result.height() / dpr));
        {
            QPainter p(&c.result);
            draw(p, QRectF(QPointF(m.left(), m.top()), rect.size()), surface);
        }
        c.valid = true;
        c.surface = surface;
        c.size = rect.size();
        c.dpr = dpr;
    }
    painter.drawImage(c.resultRect.topLeft() + rect.topLeft(), c.result);
}

QImage NotchSurfacePainter::render(const NotchSurface& surface, const QSizeF& size, const QMarginsF& margins,
                                   qreal devicePixelRatio)
{
    const QRectF all(0, 0, size.width() + margins.left() + margins.right(),
                     size.height() + margins.top() + margins.bottom());
    QImage img = makeImage(all, devicePixelRatio);
    img.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&img);
    NotchSurfacePainter(false).paint(p, QRectF(QPointF(margins.left(), margins.top()), size), surface);
    return img;
}
