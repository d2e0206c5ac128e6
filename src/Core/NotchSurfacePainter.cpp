#include "Core/NotchSurfacePainter.h"

#include "Core/Blur.h"
#include "Core/Gradient.h"
#include "Platform/ForkJoin.h"
#include "Core/RoundedRect.h"

#include <QPaintDevice>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include <QRegion>

namespace {

using Shadow = NotchSurface::Shadow;
using Parameters = NotchSurface::Parameters;

struct Premultiplied {
    double r = 0, g = 0, b = 0, a = 0;

    static Premultiplied of(const QColor& c, double opacity = 1)
    {
        const double a = std::clamp(c.alphaF() * opacity, 0.0, 1.0);
        return {c.redF() * a, c.greenF() * a, c.blueF() * a, a};
    }
    Premultiplied scaled(double k) const { return {r * k, g * k, b * k, a * k}; }
    Premultiplied over(const Premultiplied& below) const
    {
        return {r + below.r * (1 - a), g + below.g * (1 - a), b + below.b * (1 - a), a + below.a * (1 - a)};
    }
    QColor color() const
    {
        if (a <= 0)
            return Qt::transparent;
        auto c = [this](double v) { return static_cast<float>(std::clamp(v / a, 0.0, 1.0)); };
        return QColor::fromRgbF(c(r), c(g), c(b), static_cast<float>(std::min(a, 1.0)));
    }
};

// Glass, veil and paper are uniform, and the sheen is added on top of them (plus-lighter), so together they
// are one vertical gradient: base + sheen at each sheen stop, clamped, with extra stops where a channel
// reaches its clamp so the result stays exact between stops. (The corner wash is drawn afterwards; on the
// light scheme, where it blends normally, this lets it cover the faint sheen a little more than it would
// under it.)
QGradientStops bodyStops(const Parameters& r)
{
    const Premultiplied base = Premultiplied::of(r.paperTint, r.paperOpacity)
                                   .over(Premultiplied::of(Qt::black, r.veilOpacity)
                                             .over(Premultiplied::of(r.glassTint, r.glassOpacity)));
    auto sheenAt = [&](double t) {
        const QGradientStops& s = r.sheenGradient.stops;
        for (qsizetype i = 1; i < s.size(); ++i) {
            if (t <= s[i].first) {
                const double f = (t - s[i - 1].first) / std::max(1e-9, s[i].first - s[i - 1].first);
                const double a0 = s[i - 1].second.alphaF(), a1 = s[i].second.alphaF();
                return (a0 + (a1 - a0) * f) * r.sheenOpacity; // white: every premultiplied channel equals alpha
            }
        }
        return s.constLast().second.alphaF() * r.sheenOpacity;
    };
    auto sum = [&](double t) {
        const double s = sheenAt(t);
        return Premultiplied{std::min(1.0, base.r + s), std::min(1.0, base.g + s), std::min(1.0, base.b + s),
                             std::min(1.0, base.a + s)};
    };
    std::vector<double> ts;
    const QGradientStops& s = r.sheenGradient.stops;
    for (qsizetype i = 0; i < s.size(); ++i) {
        ts.push_back(s[i].first);
        if (i == 0)
            continue;
        const double t0 = s[i - 1].first, t1 = s[i].first;
        const double s0 = sheenAt(t0), s1 = sheenAt(t1);
        for (double channel : {base.r, base.g, base.b, base.a}) {
            const double limit = 1 - channel; // the sheen at which this channel clamps
            if ((s0 - limit) * (s1 - limit) < 0)
                ts.push_back(t0 + (t1 - t0) * (limit - s0) / (s1 - s0));
        }
    }
    std::sort(ts.begin(), ts.end());
    QGradientStops out;
    for (double t : ts)
        out.append({t, sum(t).color()});
    return out;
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

// A transparent image for the logical rectangle `logical`, painted in logical coordinates.
QImage tile(const QRectF& logical, qreal dpr)
{
    QImage img(std::max(1, static_cast<int>(std::lround(logical.width() * dpr))),
               std::max(1, static_cast<int>(std::lround(logical.height() * dpr))), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void beginLogical(QPainter& p, const QRectF& logical, qreal dpr)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(dpr, dpr);
    p.translate(-logical.topLeft());
}

// Two premultiplied pixels mixed with weight w/256 of the second, two channels at a time.
inline QRgb lerp(QRgb p, QRgb q, uint w)
{
    const uint iw = 256 - w;
    const uint rb = (((p & 0xff00ff) * iw + (q & 0xff00ff) * w) >> 8) & 0xff00ff;
    const uint ag = ((((p >> 8) & 0xff00ff) * iw + ((q >> 8) & 0xff00ff) * w)) & 0xff00ff00;
    return rb | ag;
}

// Cells [c0, c1) × [r0, r1) of `img` enlarged k times, bilinear between cell centres. A range of one cell
// with `single` set becomes one pixel taken at that cell's centre (an edge profile).
QImage enlarge(const QImage& img, int c0, int c1, int r0, int r1, int k, bool singleColumn = false,
               bool singleRow = false)
{
    QImage out(singleColumn ? 1 : std::max(0, (c1 - c0) * k), singleRow ? 1 : std::max(0, (r1 - r0) * k),
               QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    struct Tap {
        int i0, i1;
        uint w;
    };
    auto taps = [k](int first, int count, int limit, bool single) {
        std::vector<Tap> t(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const double u = single ? first : std::clamp(first + (i + 0.5) / k - 0.5, 0.0, limit - 1.0);
            const int i0 = static_cast<int>(u);
            t[static_cast<size_t>(i)] = {i0, std::min(i0 + 1, limit - 1), static_cast<uint>((u - i0) * 256 + 0.5)};
        }
        return t;
    };
    const std::vector<Tap> xs = taps(c0, out.width(), img.width(), singleColumn);
    const std::vector<Tap> ys = taps(r0, out.height(), img.height(), singleRow);
    const int width = out.width();
    const int height = out.height();
    for (int y = 0; y < height; ++y) {
        const Tap& ty = ys[static_cast<size_t>(y)];
        const auto* a = reinterpret_cast<const QRgb*>(img.constScanLine(ty.i0));
        const auto* b = reinterpret_cast<const QRgb*>(img.constScanLine(ty.i1));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const Tap& tx = xs[static_cast<size_t>(x)];
            line[x] = lerp(lerp(a[tx.i0], a[tx.i1], tx.w), lerp(b[tx.i0], b[tx.i1], tx.w), ty.w);
        }
    }
    return out;
}

// A shadow of the outline cut into pieces, all in device pixels: four corners drawn as they are, four
// one-pixel edge profiles stretched along the edges, and the uniform middle.
struct ShadowPieces {
    int k = 1;              // device pixels per blur cell
    int columns = 0, rows = 0;
    int cc = 0, rc = 0;     // the stretched column and row
    QPointF areaTopLeft;    // of the blur, relative to the compact shape's rectangle
    double compactWidth = 0, compactHeight = 0;
    std::array<QImage, 4> corners; // top-left, top-right, bottom-left, bottom-right
    std::array<std::vector<QRgb>, 4> edges; // profiles of the top, bottom, left and right edges, per device pixel
    QRgb middle = 0;        // premultiplied
};

ShadowPieces cutShadow(const Blur::Result& blur, double wc, double hc, qreal dpr)
{
    ShadowPieces s;
    const QImage& img = blur.image;
    const double cell = blur.rect.width() / img.width();
    s.columns = img.width();
    s.rows = img.height();
    s.cc = std::clamp(static_cast<int>(std::floor((wc / 2 - blur.rect.left()) / cell)), 0, s.columns - 1);
    s.rc = std::clamp(static_cast<int>(std::floor((hc / 2 - blur.rect.top()) / cell)), 0, s.rows - 1);
    s.areaTopLeft = blur.rect.topLeft();
    s.compactWidth = wc;
    s.compactHeight = hc;
    s.k = std::max(1, static_cast<int>(std::lround(cell * dpr)));
    const int k = s.k, cc = s.cc, rc = s.rc, w = s.columns, h = s.rows;
    s.corners = {enlarge(img, 0, cc, 0, rc, k), enlarge(img, cc + 1, w, 0, rc, k), enlarge(img, 0, cc, rc + 1, h, k),
                 enlarge(img, cc + 1, w, rc + 1, h, k)};
    for (QImage& corner : s.corners)
        corner.setDevicePixelRatio(dpr);
    auto profile = [](const QImage& line) {
        std::vector<QRgb> out;
        for (int y = 0; y < line.height(); ++y)
            for (int x = 0; x < line.width(); ++x)
                out.push_back(line.pixel(x, y));
        return out;
    };
    s.edges = {profile(enlarge(img, cc, cc + 1, 0, rc, k, true)), profile(enlarge(img, cc, cc + 1, rc + 1, h, k, true)),
               profile(enlarge(img, 0, cc, rc, rc + 1, k, false, true)),
               profile(enlarge(img, cc + 1, w, rc, rc + 1, k, false, true))};
    s.middle = img.pixel(cc, rc);
    return s;
}

struct Middle {
    QRect rect; // device pixels
    Premultiplied color;
};

// Everything one frame paints, prepared before the bands start; the bands only read it.
struct Frame {
    Parameters r;
    QRectF rect; // the shape's rectangle in the image's logical coordinates
    QGradientStops body;
    qreal dpr = 1;
    std::vector<std::pair<Shadow, const ShadowPieces*>> shadows; // lowest first
    std::array<const Blur::Result*, 2> seamGlows{};
    // The body is (nearly) opaque everywhere, so what lies under its inside cannot be seen.
    bool coveredInside = false;
};

// Draws one shadow's corners and edges and returns its middle.
std::optional<Middle> drawShadow(QPainter& p, const Frame& f, const Shadow& s, const ShadowPieces& pieces)
{
    const qreal dpr = f.dpr;
    const double opacity = s.color.alphaF();
    const int k = pieces.k;
    // Everything on the device grid: the origin rounded to a device pixel, the stretch a whole number.
    const QPointF origin = (f.rect.topLeft() + s.offset + pieces.areaTopLeft) * dpr;
    const int ox = static_cast<int>(std::lround(origin.x()));
    const int oy = static_cast<int>(std::lround(origin.y()));
    const int sx = std::max(0, static_cast<int>(std::lround((f.rect.width() - pieces.compactWidth) * dpr)));
    const int sy = std::max(0, static_cast<int>(std::lround((f.rect.height() - pieces.compactHeight) * dpr)));
    const std::array<int, 4> xs{ox, ox + pieces.cc * k, ox + (pieces.cc + 1) * k + sx, ox + pieces.columns * k + sx};
    const std::array<int, 4> ys{oy, oy + pieces.rc * k, oy + (pieces.rc + 1) * k + sy, oy + pieces.rows * k + sy};

    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setOpacity(p.opacity() * opacity);
    const std::array<std::pair<int, int>, 4> cornerAt{{{0, 0}, {2, 0}, {0, 2}, {2, 2}}};
    for (size_t i = 0; i < 4; ++i)
        p.drawImage(QPointF(xs[cornerAt[i].first] / dpr, ys[cornerAt[i].second] / dpr), pieces.corners[i]);
    // Each edge is uniform along its length: spelled out over the part of it this band shows and drawn one
    // to one, which is far cheaper for Qt than stretching an image or filling it line by line.
    const QRect clip = p.hasClipping() ? QRectF(p.clipBoundingRect().topLeft() * dpr, p.clipBoundingRect().size() * dpr)
                                             .toAlignedRect()
                                       : QRect(QPoint(xs[0], ys[0]), QPoint(xs[3], ys[3]));
    // The strip [x0, x1) × [y0, y1) of an edge whose profile starts at (px0, py0).
    auto edgePart = [&](const std::vector<QRgb>& profile, int px0, int py0, int x0, int y0, int x1, int y1,
                        bool uniformAlongX) {
        const QRect piece = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(clip);
        if (piece.isEmpty() || profile.empty())
            return;
        QImage img(piece.size(), QImage::Format_ARGB32_Premultiplied);
        const int width = piece.width();
        for (int y = 0; y < piece.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            if (uniformAlongX)
                std::fill(line, line + width, profile[static_cast<size_t>(piece.y() - py0 + y)]);
            else
                std::copy_n(profile.begin() + (piece.x() - px0), width, line);
        }
        img.setDevicePixelRatio(dpr);
        p.drawImage(QPointF(piece.x() / dpr, piece.y() / dpr), img);
    };
    // Under an opaque body the inner halves of the edges cannot be seen: they stop 2 pixels inside it.
    const int inset = 2;
    const int innerLeft = f.coveredInside ? static_cast<int>(std::lround(f.rect.left() * dpr)) + inset : xs[1];
    const int innerRight = f.coveredInside ? static_cast<int>(std::lround(f.rect.right() * dpr)) - inset : xs[2];
    const int innerTop = f.coveredInside ? static_cast<int>(std::lround(f.rect.top() * dpr)) + inset : ys[1];
    const int innerBottom = f.coveredInside ? static_cast<int>(std::lround(f.rect.bottom() * dpr)) - inset : ys[2];
    edgePart(pieces.edges[0], xs[1], ys[0], xs[1], ys[0], xs[2], std::min(ys[1], std::max(ys[0], innerTop)), true);
    edgePart(pieces.edges[1], xs[1], ys[2], xs[1], std::max(ys[2], std::min(ys[3], innerBottom)), xs[2], ys[3], true);
    edgePart(pieces.edges[2], xs[0], ys[1], xs[0], ys[1], std::min(xs[1], std::max(xs[0], innerLeft)), ys[2], false);
    edgePart(pieces.edges[3], xs[2], ys[1], std::max(xs[2], std::min(xs[3], innerRight)), ys[1], xs[3], ys[2], false);
    p.restore();
    const QRgb m = pieces.middle;
    return Middle{QRect(QPoint(xs[1], ys[1]), QPoint(xs[2] - 1, ys[2] - 1)),
                  Premultiplied{qRed(m) / 255.0, qGreen(m) / 255.0, qBlue(m) / 255.0, qAlpha(m) / 255.0}.scaled(opacity)};
}

// The shadows' middles lie under the panel and overlap almost entirely: the common part is filled once
// with all of them composited, each remainder on its own.
void fillMiddles(QPainter& p, const std::vector<Middle>& middles, qreal dpr)
{
    if (middles.empty())
        return;
    QRect common = middles.front().rect;
    for (const Middle& m : middles)
        common = common.intersected(m.rect);
    auto fill = [&](const QRect& r, const Premultiplied& c) {
        if (!r.isEmpty() && c.a > 0)
            p.fillRect(QRectF(r.x() / dpr, r.y() / dpr, r.width() / dpr, r.height() / dpr), c.color());
    };
    for (const Middle& m : middles) {
        for (const QRect& r : QRegion(m.rect).subtracted(QRegion(common)))
            fill(r, m.color);
    }
    Premultiplied all;
    for (const Middle& m : middles)
        all = m.color.over(all);
    fill(common, all);
}

// The region of a corner mask of `reach` around the unit point `centre` of the frame, within `limit`.
QRectF falloffRegion(const Frame& f, const RadialGradient& mask, const QRectF& limit)
{
    const double reach = mask.endRadius;
    const QPointF c(f.rect.left() + mask.centre.x() * f.rect.width(), f.rect.top() + mask.centre.y() * f.rect.height());
    return alignOut(QRectF(c - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)), f.dpr).intersected(limit);
}

// 256 premultiplied colours along a gradient's stops, interpolated in premultiplied space as Qt does.
std::array<QRgb, 256> gradientTable(const QGradientStops& stops, double opacity)
{
    std::array<QRgb, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const double t = i / 255.0;
        qsizetype j = 1;
        while (j < stops.size() - 1 && stops[j].first < t)
            ++j;
        const auto& a = stops[j - 1];
        const auto& b = stops[std::min(j, stops.size() - 1)];
        const double span = b.first - a.first;
        const double f = span > 0 ? std::clamp((t - a.first) / span, 0.0, 1.0) : 0.0;
        const Premultiplied pa = Premultiplied::of(a.second, opacity), pb = Premultiplied::of(b.second, opacity);
        auto c = [f](double x, double y) { return static_cast<uint>(std::lround(std::clamp(x + (y - x) * f, 0.0, 1.0) * 255)); };
        table[static_cast<size_t>(i)] = (c(pa.a, pb.a) << 24) | (c(pa.r, pb.r) << 16) | (c(pa.g, pb.g) << 8) | c(pa.b, pb.b);
    }
    return table;
}

// Clears, in a tile covering `region`, everything outside `path`.
void clearOutside(QPainter& p, const QRectF& region, const QPainterPath& path)
{
    QPainterPath outside;
    outside.addRect(region);
    outside.addPath(path);
    outside.setFillRule(Qt::OddEvenFill);
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.fillPath(outside, Qt::black);
}

// The falloff's alpha by squared distance (0 … 256 over 0 … the reach), so a pixel loop needs no square root.
std::array<uint, 1024> falloffBySquare(const QGradientStops& stops)
{
    const std::array<QRgb, 256> falloff = gradientTable(stops, 1.0);
    std::array<uint, 1024> bySquare{};
    for (size_t i = 0; i < bySquare.size(); ++i) {
        const double d = std::sqrt(static_cast<double>(i) / (bySquare.size() - 1));
        const uint m = qAlpha(falloff[static_cast<size_t>(std::min(1.0, d) * 255 + 0.5)]);
        bySquare[i] = m + (m >> 7);
    }
    return bySquare;
}

void drawWash(QPainter& p, const Frame& f, const QPainterPath& path, const QRectF& band)
{
    const Parameters& r = f.r;
    if (r.washOpacity <= 0)
        return;
    const QRectF region = falloffRegion(f, r.washMask, alignOut(path.boundingRect(), f.dpr).intersected(band));
    if (region.isEmpty())
        return;
    // The theme's linear gradient times the radial falloff, computed pixel by pixel from two tables
    // (one pass instead of Qt's three over the tile).
    QImage wash = tile(region, f.dpr);
    const std::array<QRgb, 256> colours = gradientTable(r.washGradient.stops, 1.0);
    const std::array<uint, 1024> bySquare = falloffBySquare(r.washMask.stops);
    const QPointF a = unitPoint(f.rect, r.washGradient.start);
    const QPointF axis = unitPoint(f.rect, r.washGradient.end) - a;
    const double axisLength2 = std::max(1e-9, QPointF::dotProduct(axis, axis));
    const QPointF c = unitPoint(f.rect, r.washMask.centre);
    const double reach = r.washMask.endRadius;
    const int width = wash.width();
    const int height = wash.height();
    const double step = 1 / f.dpr;
    const double toSquareIndex = (bySquare.size() - 1) / (reach * reach);
    const double tStep = axis.x() * step / axisLength2;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(wash.scanLine(y));
        const double py = region.top() + (y + 0.5) * step;
        const double dy2 = (py - c.y()) * (py - c.y());
        const double px0 = region.left() + 0.5 * step;
        double t = ((px0 - a.x()) * axis.x() + (py - a.y()) * axis.y()) / axisLength2;
        double dx = px0 - c.x();
        for (int x = 0; x < width; ++x, t += tStep, dx += step) {
            const double d2 = (dx * dx + dy2) * toSquareIndex;
            if (d2 >= bySquare.size() - 1) {
                line[x] = 0;
                continue;
            }
            const QRgb colour = colours[static_cast<size_t>(std::clamp(t, 0.0, 1.0) * 255 + 0.5)];
            line[x] = lerp(0, colour, bySquare[static_cast<size_t>(d2)]); // colour × falloff
        }
    }
    {
        // Inside the outline only, antialiased like the body.
        QPainter w(&wash);
        beginLogical(w, region, f.dpr);
        clearOutside(w, region, path);
    }
    wash.setDevicePixelRatio(f.dpr);
    p.save();
    p.setCompositionMode(modeFor(r.washBlend));
    p.setOpacity(p.opacity() * r.washOpacity);
    p.drawImage(region.topLeft(), wash);
    p.restore();
}

QRectF seamRect(const Frame& f)
{
    const Parameters& r = f.r;
    return {f.rect.left() + r.seamInset, f.rect.bottom() - r.seamBottomInset - r.seamHeight,
            f.rect.width() - 2 * r.seamInset, r.seamHeight};
}

void drawSeam(QPainter& p, const Frame& f, const QPainterPath& path, const QRectF& band)
{
    const Parameters& r = f.r;
    const QRectF seam = seamRect(f);
    if (seam.width() <= 0 || r.seamOpacity <= 0)
        return;
    // The seam and its two glows in one tile, laid into the outline so the glow is clipped by it.
    double reach = 0;
    for (const Shadow& glow : r.seamGlows)
        reach = std::max(reach, 3 * Blur::sigmaForRadius(glow.radius) + 1);
    const QRectF region = alignOut(seam.adjusted(-reach, -reach, reach, reach), f.dpr)
                              .intersected(alignOut(path.boundingRect(), f.dpr))
                              .intersected(band);
    if (region.isEmpty())
        return;
    const QRectF local(QPointF(0, 0), seam.size());
    const QPainterPath capsule = RoundedRect::capsule(local);
    QImage img = tile(region, f.dpr);
    {
        QPainter s(&img);
        beginLogical(s, region, f.dpr);
        for (size_t i = 0; i < f.seamGlows.size(); ++i) {
            if (!f.seamGlows[i] || f.seamGlows[i]->isNull())
                continue;
            s.save();
            s.setOpacity(r.seamGlows[i].color.alphaF());
            const QRectF glow = f.seamGlows[i]->rect.translated(seam.topLeft());
            s.drawImage(glow.adjusted(0, 0, seam.width() - std::round(seam.width()), 0), f.seamGlows[i]->image);
            s.restore();
        }
        s.save();
        s.translate(seam.topLeft());
        s.fillPath(capsule, QBrush(r.seamGradient.in(local)));
        s.restore();
        // Inside the outline only (the glow reaches past the bottom edge).
        clearOutside(s, region, path);
    }
    img.setDevicePixelRatio(f.dpr);
    p.save();
    p.setOpacity(p.opacity() * r.seamOpacity);
    p.drawImage(region.topLeft(), img);
    p.restore();
}

void drawMaskedRim(QPainter& p, const Frame& f, const QPainterPath& path, const QRectF& band)
{
    const Parameters& r = f.r;
    if (r.rimGradientOpacity <= 0)
        return;
    const QRectF stroked = alignOut(path.boundingRect().adjusted(-1, -1, 1, 1), f.dpr).intersected(band);
    const QRectF region = falloffRegion(f, r.rimMask, stroked);
    if (region.isEmpty())
        return;
    // Within the corner's reach the outline runs down the leading side, round the corner and along the
    // bottom: only those two strips carry the stroke, so only they are masked and laid down.
    const double b = r.shape.effectiveRadii(f.rect).bottom;
    const double reachIn = b + r.rimGradientWidth + 1;
    const std::array<QRectF, 2> strips{
        alignOut(QRectF(f.rect.left() - reachIn, region.top(), 2 * reachIn, region.height()), f.dpr).intersected(region),
        alignOut(QRectF(region.left(), f.rect.bottom() - reachIn, region.width(), 2 * reachIn), f.dpr).intersected(region)};
    QImage img = tile(region, f.dpr);
    {
        QPainter s(&img);
        beginLogical(s, region, f.dpr);
        s.strokePath(path, strokePen(QBrush(r.rimGradient.in(f.rect)), r.rimGradientWidth));
        s.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        for (const QRectF& strip : strips)
            s.fillRect(strip, QBrush(r.rimMask.in(f.rect)));
    }
    img.setDevicePixelRatio(f.dpr);
    p.save();
    p.setOpacity(p.opacity() * r.rimGradientOpacity);
    const QRectF bottomStrip = strips[1];
    for (size_t i = 0; i < strips.size(); ++i) {
        QRectF part = strips[i];
        if (i == 0 && !bottomStrip.isEmpty() && part.bottom() > bottomStrip.top())
            part.setBottom(bottomStrip.top()); // the corner lies in both strips: lay it once
        if (part.isEmpty())
            continue;
        const QRectF source((part.topLeft() - region.topLeft()) * f.dpr, part.size() * f.dpr);
        p.drawImage(part, img, source);
    }
    p.restore();
}

// Paints the part of the frame inside `band` (logical coordinates of the image).
void paintBand(QPainter& p, const Frame& f, const QRectF& band)
{
    const Parameters& r = f.r;
    // Each band builds its own outline: a QPainterPath caches its rasterisation data lazily, so one path
    // must not be painted from two threads at once.
    const QPainterPath path = r.shape.path(f.rect);
    p.setClipRect(band);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    std::vector<Middle> middles;
    for (const auto& [shadow, pieces] : f.shadows) {
        if (auto m = drawShadow(p, f, shadow, *pieces))
            middles.push_back(*m);
    }
    if (!f.coveredInside)
        fillMiddles(p, middles, f.dpr);

    if (f.rect.height() > 0) {
        if (f.body.size() == 2 && f.body.first().second == f.body.last().second) {
            p.fillPath(path, f.body.first().second);
        } else {
            QLinearGradient body(f.rect.topLeft(), f.rect.bottomLeft());
            body.setStops(f.body);
            p.fillPath(path, body);
        }
        drawWash(p, f, path, band);
        drawSeam(p, f, path, band);
    }

    if (r.rimOpacity > 0) {
        p.save();
        p.setOpacity(r.rimOpacity);
        p.strokePath(path, strokePen(r.rimColor, r.rimWidth));
        p.restore();
    }
    drawMaskedRim(p, f, path, band);
    if (r.lipOpacity > 0) {
        p.save();
        p.setCompositionMode(modeFor(r.lipBlend));
        p.setOpacity(r.lipOpacity);
        p.strokePath(path, strokePen(QBrush(r.lipGradient.in(f.rect)), r.lipWidth));
        p.restore();
    }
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
    std::list<std::pair<QString, std::shared_ptr<const ShadowPieces>>> shadows;
    std::list<std::pair<QString, std::shared_ptr<const Blur::Result>>> glows;

    template <class T>
    static std::shared_ptr<const T> find(std::list<std::pair<QString, std::shared_ptr<const T>>>& list,
                                         const QString& key)
    {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->first == key) {
                list.splice(list.begin(), list, it);
                return list.front().second;
            }
        }
        return nullptr;
    }
    template <class T>
    static void keep(std::list<std::pair<QString, std::shared_ptr<const T>>>& list, const QString& key,
                     std::shared_ptr<const T> value)
    {
        list.emplace_front(key, std::move(value));
        if (list.size() > 24)
            list.pop_back();
    }

    // The blurs a frame needs that are not kept yet: made side by side, then kept.
    struct Pending {
        std::vector<std::function<void()>> jobs;
        std::vector<std::pair<QString, std::shared_ptr<ShadowPieces>>> shadows;
        std::vector<std::pair<QString, std::shared_ptr<Blur::Result>>> glows;
        std::vector<std::pair<Shadow, QString>> shadowKeys;
        std::array<QString, 2> glowKeys;
    };
    // What the frame's raw pointers point into, held until its bands are painted.
    struct Held {
        std::vector<std::shared_ptr<const ShadowPieces>> shadows;
        std::array<std::shared_ptr<const Blur::Result>, 2> glows;
    };

    void render(const NotchSurface& surface, const QRectF& rect, qreal dpr);
    void queueShadows(const Frame& f, Pending& pending);
    void queueGlows(const NotchSurface& surface, const Frame& f, Pending& pending);
    Held keepAndHold(Pending& pending, Frame& f);
    void paintBands(const Frame& f);
};

void NotchSurfacePainter::Cache::render(const NotchSurface& surface, const QRectF& rect, qreal dpr)
{
    Frame f;
    f.r = surface.parameters(rect.size());
    f.rect = rect;
    f.body = bodyStops(f.r);
    f.coveredInside = std::all_of(f.body.begin(), f.body.end(), [](const QGradientStop& s) { return s.second.alphaF() >= 0.95; });
    f.dpr = dpr;

    // The blurs this frame needs that are not kept yet are made side by side first.
    Pending pending;
    queueShadows(f, pending);
    queueGlows(surface, f, pending);
    forkJoin(pending.jobs);
    const Held held = keepAndHold(pending, f);
    paintBands(f);
}

void NotchSurfacePainter::Cache::queueShadows(const Frame& f, Pending& pending)
{
    const QRectF& rect = f.rect;
    const qreal dpr = f.dpr;
    const auto radii = f.r.shape.effectiveRadii(rect);
    for (auto it = f.r.shadows.rbegin(); it != f.r.shadows.rend(); ++it) { // the last shadow lies lowest
        const Shadow& s = *it;
        if (s.color.alphaF() <= 0.001 || rect.isEmpty())
            continue;
        // Blurs this wide hide half a pixel: steps of 0.5 in the blur let consecutive frames of an
        // animation share one.
        const double sigma = std::round(Blur::sigmaForRadius(s.radius) * 2) / 2;
        // The same for the corner radii under it, while they animate.
        const double b = std::round(radii.bottom * 2) / 2, t = std::round(radii.top * 2) / 2;
        // A small copy of the outline whose middle row and column lie as far from every corner as the blur
        // reaches: the full-size shadow is that copy with its middle stretched.
        const double spread = 3 * sigma + 2;
        const double wc = std::min(rect.width(), std::ceil(2 * (b + t + spread)));
        const double hc = std::min(rect.height(), std::ceil(2 * (std::max(b, t) + spread)));
        const QColor rgb = opaque(s.color);
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                .arg(b).arg(t).arg(wc).arg(hc).arg(sigma).arg(dpr).arg(rgb.rgba(), 0, 16);
        pending.shadowKeys.emplace_back(s, key);
        if (find(shadows, key))
            continue;
        auto slot = std::make_shared<ShadowPieces>();
        pending.shadows.emplace_back(key, slot);
        pending.jobs.push_back([slot, b, t, wc, hc, sigma, rgb, dpr] {
            const QPainterPath path = NotchShape{b, t}.path(QRectF(0, 0, wc, hc));
            const Blur::Result blur =
                Blur::blurred(path.boundingRect(), sigma, dpr, [&](QPainter& bp) { bp.fillPath(path, rgb); });
            *slot = cutShadow(blur, wc, hc, dpr);
        });
    }
}

void NotchSurfacePainter::Cache::queueGlows(const NotchSurface& surface, const Frame& f, Pending& pending)
{
    // The glows are made for the seam's width in whole pixels and stretched by the fraction left, so a
    // growing panel reuses them from frame to frame.
    const double seamWidth = std::round(seamRect(f).width());
    if (!(f.r.seamOpacity > 0 && seamWidth > 0))
        return;
    const qreal dpr = f.dpr;
    for (size_t i = 0; i < 2; ++i) {
        const Shadow& glow = f.r.seamGlows[i];
        const double sigma = Blur::sigmaForRadius(glow.radius);
        const QColor rgb = opaque(glow.color);
        QString& key = pending.glowKeys[i];
        key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                  .arg(seamWidth).arg(sigma).arg(dpr).arg(rgb.rgba(), 0, 16)
                  .arg(surface.theme.rawValue()).arg(static_cast<int>(surface.scheme));
        if (find(glows, key))
            continue;
        auto slot = std::make_shared<Blur::Result>();
        pending.glows.emplace_back(key, slot);
        LinearGradient tinted = f.r.seamGradient;
        for (auto& stop : tinted.stops) // the glow follows the seam's alpha, which fades at both ends
            stop.second = withOpacity(rgb, stop.second.alphaF());
        const QRectF local(0, 0, seamWidth, f.r.seamHeight);
        pending.jobs.push_back([slot, tinted, local, sigma, dpr] {
            const QPainterPath capsule = RoundedRect::capsule(local);
            *slot = Blur::blurred(local, sigma, dpr,
                                  [&](QPainter& bp) { bp.fillPath(capsule, QBrush(tinted.in(local))); });
        });
    }
}

NotchSurfacePainter::Cache::Held NotchSurfacePainter::Cache::keepAndHold(Pending& pending, Frame& f)
{
    for (auto& [key, value] : pending.shadows)
        keep<ShadowPieces>(shadows, key, value);
    for (auto& [key, value] : pending.glows)
        keep<Blur::Result>(glows, key, value);
    Held held;
    for (const auto& [shadow, key] : pending.shadowKeys) {
        held.shadows.push_back(find(shadows, key));
        if (held.shadows.back() && held.shadows.back()->columns > 0)
            f.shadows.emplace_back(shadow, held.shadows.back().get());
    }
    for (size_t i = 0; i < 2; ++i) {
        if (!pending.glowKeys[i].isEmpty()) {
            held.glows[i] = find(glows, pending.glowKeys[i]);
            f.seamGlows[i] = held.glows[i].get();
        }
    }
    return held;
}

void NotchSurfacePainter::Cache::paintBands(const Frame& f)
{
    // Bands of the image painted side by side, each through its own view of the pixels.
    const int rows = result.height();
    const int area = result.width() * rows;
    const int bandCount = std::clamp(area / 60000, 1, std::clamp(QThread::idealThreadCount() / 2, 1, 6));
    uchar* bits = result.bits();
    const qsizetype stride = result.bytesPerLine();
    std::vector<std::function<void()>> bands;
    for (int i = 0; i < bandCount; ++i) {
        const int y0 = rows * i / bandCount;
        const int y1 = rows * (i + 1) / bandCount;
        if (y1 <= y0)
            continue;
        bands.push_back([&f, bits, stride, y0, y1, this] {
            QImage view(bits + y0 * stride, result.width(), y1 - y0, stride, QImage::Format_ARGB32_Premultiplied);
            view.fill(Qt::transparent);
            view.setDevicePixelRatio(f.dpr);
            QPainter p(&view);
            p.translate(0, -y0 / f.dpr);
            paintBand(p, f, QRectF(0, y0 / f.dpr, result.width() / f.dpr, (y1 - y0) / f.dpr));
        });
    }
    forkJoin(bands);
}

NotchSurfacePainter::NotchSurfacePainter(bool cacheResult) : cacheResult_(cacheResult), cache_(std::make_unique<Cache>()) {}

NotchSurfacePainter::~NotchSurfacePainter() = default;

void NotchSurfacePainter::paint(QPainter& painter, const QRectF& rect, const NotchSurface& surface)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    Cache& c = *cache_;
    const bool reuse = cacheResult_ && c.valid && c.surface == surface && c.size == rect.size() && c.dpr == dpr;
    if (!reuse) {
        const QMarginsF m = surface.overhang(rect.size());
        const QRectF area(-m.left(), -m.top(), rect.width() + m.left() + m.right(), rect.height() + m.top() + m.bottom());
        const QSize pixels(static_cast<int>(std::lround(area.width() * dpr)), static_cast<int>(std::lround(area.height() * dpr)));
        if (c.result.size() != pixels)
            c.result = QImage(pixels, QImage::Format_ARGB32_Premultiplied); // the bands clear it
        c.result.setDevicePixelRatio(dpr);
        c.resultRect = QRectF(area.topLeft(), QSizeF(c.result.width() / dpr, c.result.height() / dpr));
        c.render(surface, QRectF(QPointF(m.left(), m.top()), rect.size()), dpr);
        c.valid = cacheResult_;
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
    QImage img = tile(all, devicePixelRatio);
    img.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&img);
    NotchSurfacePainter(false).paint(p, QRectF(QPointF(margins.left(), margins.top()), size), surface);
    return img;
}
